// The engine's limit: one window, two WebKit views in a box, both loading the program's
// built-in start page, and nothing else. Only the program's resources and its page scheme
// are shared with it, so the two serve the very same page the same way.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "engine/web_session.h"
#include "options/engine_options.h"
#include "ready_report.h"

// A driver linked in (bench/system/bare_soak.cpp) takes the window once it is built; the
// bare program alone has none, and does nothing more.
extern "C" void zlv_bare_created(GtkWidget* window, WebKitWebView* top, WebKitWebView* bottom) __attribute__((weak));

namespace {

int g_committed = 0;

void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_COMMITTED || g_object_get_data(G_OBJECT(view), "committed")) return;
  g_object_set_data(G_OBJECT(view), "committed", GINT_TO_POINTER(1));
  // A driven program reports its own moments; its start pages are not one of them.
  if (++g_committed == 2 && !zlv_bare_created) zlv_bench::ReportReady();
}

void OnActivate(GtkApplication* app, gpointer) {
  zlv::PrepareWebContext();
  GtkWidget* window = gtk_window_new();
  gtk_application_add_window(app, GTK_WINDOW(window));
  gtk_window_set_title(GTK_WINDOW(window), "Bare two-view browser");
  // The size the program's window opens at in the benchmark (bench/system/config.ini),
  // so both draw the same area.
  gtk_window_set_default_size(GTK_WINDOW(window), 704, 572);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  // Two halves always: left to itself the box splits by what each view asks for, which
  // varies from run to run, and a page loads at a speed that depends on its view's height.
  gtk_box_set_homogeneous(GTK_BOX(box), TRUE);
  GtkWidget* views[2];
  for (int i = 0; i < 2; ++i) {
    GtkWidget* view = views[i] = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", zlv::ProgramWebContext(), nullptr));
    gtk_widget_set_vexpand(view, TRUE);
    g_signal_connect(view, "load-changed", G_CALLBACK(OnLoadChanged), nullptr);
    gtk_box_append(GTK_BOX(box), view);
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), zlv::kHomeURI);
  }
  gtk_window_set_child(GTK_WINDOW(window), box);
  if (zlv_bare_created) zlv_bare_created(window, WEBKIT_WEB_VIEW(views[0]), WEBKIT_WEB_VIEW(views[1]));
  gtk_window_present(GTK_WINDOW(window));
}

}  // namespace

int main(int argc, char* argv[]) {
  GtkApplication* app = gtk_application_new("org.example.ZelvaneBare", G_APPLICATION_NON_UNIQUE);
  g_signal_connect(app, "activate", G_CALLBACK(OnActivate), nullptr);
  const int status = g_application_run(G_APPLICATION(app), argc, argv);
  g_object_unref(app);
  return status;
}
