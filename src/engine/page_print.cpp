#include "engine/page_print.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

namespace zlv {
namespace {

// What the user chose at the last print of this run.
GtkPrintSettings* last_settings = nullptr;
GtkPageSetup* last_page_setup = nullptr;

// Takes copies, so later changes to the caller's objects do not reach the kept choice. A null page
// setup leaves the earlier one standing.
void Keep(GtkPrintSettings* settings, GtkPageSetup* page_setup) {
  if (last_settings) g_object_unref(last_settings);
  last_settings = gtk_print_settings_copy(settings);
  if (page_setup) {
    if (last_page_setup) g_object_unref(last_page_setup);
    last_page_setup = gtk_page_setup_copy(page_setup);
  }
}

// The dialog belongs to the page it prints: another page in the view, the page's process
// ending or the view going cancel it, and nothing of the old page is printed.
struct Followed {
  GtkDialog* dialog;
  WebKitWebView* view;  // null once the view is gone
};

void CancelDialog(Followed* f) { gtk_dialog_response(f->dialog, GTK_RESPONSE_CANCEL); }

constexpr const char kFollowedKey[] = "zelvane-followed";

void ViewGone(gpointer data, GObject*) {
  auto* f = static_cast<Followed*>(data);
  f->view = nullptr;
  // Not while the view is being finalized, which the print operation still refers to.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer dialog) -> gboolean {
        if (auto* still = static_cast<Followed*>(g_object_get_data(G_OBJECT(dialog), kFollowedKey)))
          CancelDialog(still);
        return G_SOURCE_REMOVE;
      },
      g_object_ref(f->dialog), g_object_unref);
}

void Unfollow(Followed* f) {
  if (!f->view) return;
  g_signal_handlers_disconnect_by_data(f->view, f);
  g_object_weak_unref(G_OBJECT(f->view), ViewGone, f);
  f->view = nullptr;
}

void OnResponse(GtkDialog* d, int response, gpointer data) {
  auto* op = static_cast<WebKitPrintOperation*>(data);
  auto* dialog = GTK_PRINT_UNIX_DIALOG(d);
  // One answer only: the close below must not answer again.
  g_signal_handlers_disconnect_by_data(d, op);
  // Answered once: whatever its page does from now on is nothing to it.
  if (auto* f = static_cast<Followed*>(g_object_steal_data(G_OBJECT(d), kFollowedKey))) {
    Unfollow(f);
    delete f;
  }
  if (response == GTK_RESPONSE_OK) {
    GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
    if (GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog))
      gtk_print_settings_set_printer(settings, gtk_printer_get_name(printer));
    GtkPageSetup* page_setup = gtk_print_unix_dialog_get_page_setup(dialog);
    Keep(settings, page_setup);
    webkit_print_operation_set_print_settings(op, settings);
    if (page_setup) webkit_print_operation_set_page_setup(op, page_setup);
    webkit_print_operation_print(op);
    g_object_unref(settings);
  }
  g_object_unref(op);
  gtk_window_destroy(GTK_WINDOW(d));
}

}  // namespace

// A dialog that leaves the program's own loop running: it never holds the program
// open, and it goes with the main window like every other window.
void RunPrintDialog(WebKitWebView* view, WebKitPrintOperation* operation) {
  auto* root = GTK_WINDOW(gtk_widget_get_root(GTK_WIDGET(view)));
  GtkWidget* dialog = gtk_print_unix_dialog_new("Print", root);
  gtk_widget_set_name(dialog, "PrintDialog");
  auto* print_dialog = GTK_PRINT_UNIX_DIALOG(dialog);
  gtk_print_unix_dialog_set_embed_page_setup(print_dialog, TRUE);
  gtk_print_unix_dialog_set_manual_capabilities(
      print_dialog, static_cast<GtkPrintCapabilities>(GTK_PRINT_CAPABILITY_PAGE_SET | GTK_PRINT_CAPABILITY_COPIES |
                                                      GTK_PRINT_CAPABILITY_COLLATE | GTK_PRINT_CAPABILITY_REVERSE |
                                                      GTK_PRINT_CAPABILITY_SCALE | GTK_PRINT_CAPABILITY_GENERATE_PDF |
                                                      GTK_PRINT_CAPABILITY_NUMBER_UP));
  if (last_settings)
    gtk_print_unix_dialog_set_settings(print_dialog, last_settings);
  else if (GtkPrintSettings* s = webkit_print_operation_get_print_settings(operation))
    gtk_print_unix_dialog_set_settings(print_dialog, s);
  if (last_page_setup)
    gtk_print_unix_dialog_set_page_setup(print_dialog, last_page_setup);
  else if (GtkPageSetup* p = webkit_print_operation_get_page_setup(operation))
    gtk_print_unix_dialog_set_page_setup(print_dialog, p);
  gtk_window_set_hide_on_close(GTK_WINDOW(dialog), TRUE);
  g_object_ref(operation);
  g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), operation);
  auto* followed = new Followed{GTK_DIALOG(dialog), view};
  g_object_set_data(G_OBJECT(dialog), kFollowedKey, followed);
  g_signal_connect_swapped(view, "load-changed", G_CALLBACK(+[](Followed* f, WebKitLoadEvent event) {
                             if (event == WEBKIT_LOAD_COMMITTED) CancelDialog(f);
                           }),
                           followed);
  g_signal_connect_swapped(view, "web-process-terminated", G_CALLBACK(CancelDialog), followed);
  g_object_weak_ref(G_OBJECT(view), ViewGone, followed);
  // Hidden with the main window: answered as a cancel.
  g_signal_connect(dialog, "notify::visible", G_CALLBACK(+[](GObject* d, GParamSpec*, gpointer) {
                     if (!gtk_widget_get_visible(GTK_WIDGET(d))) gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_CANCEL);
                   }),
                   operation);
  gtk_window_present(GTK_WINDOW(dialog));
}

void PrintPageToPdf(WebKitWebView* view, const std::string& path, std::function<void(const std::string&)> done) {
  WebKitPrintOperation* op = webkit_print_operation_new(view);
  GtkPrintSettings* settings = last_settings ? gtk_print_settings_copy(last_settings) : gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, "Print to File");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  gchar* uri = g_filename_to_uri(path.c_str(), nullptr, nullptr);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  g_free(uri);
  // One copy of every page, as the preview shows what a page of paper holds.
  gtk_print_settings_set_n_copies(settings, 1);
  gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_ALL);
  webkit_print_operation_set_print_settings(op, settings);
  g_object_unref(settings);
  if (last_page_setup) webkit_print_operation_set_page_setup(op, last_page_setup);
  struct Waiting {
    std::function<void(const std::string&)> done;
    std::string failure;
  };
  auto* waiting = new Waiting{std::move(done), ""};
  g_signal_connect(op, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer data) {
                     static_cast<Waiting*>(data)->failure = error && error->message ? error->message : "printing failed";
                   }),
                   waiting);
  g_signal_connect_data(op, "finished", G_CALLBACK(+[](WebKitPrintOperation*, gpointer data) {
                          auto* w = static_cast<Waiting*>(data);
                          if (w->done) w->done(w->failure);
                          w->done = nullptr;
                        }),
                        waiting, +[](gpointer data, GClosure*) { delete static_cast<Waiting*>(data); },
                        G_CONNECT_DEFAULT);
  webkit_print_operation_print(op);
  g_object_unref(op);
}

void PrintPage(WebKitWebView* view) {
  WebKitPrintOperation* op = webkit_print_operation_new(view);
  g_signal_connect(op, "failed", G_CALLBACK(+[](WebKitPrintOperation*, GError* error, gpointer) {
                     g_warning("page_print: printing failed: %s", error ? error->message : "no reason given");
                   }),
                   nullptr);
  RunPrintDialog(view, op);
  g_object_unref(op);
}

}  // namespace zlv
