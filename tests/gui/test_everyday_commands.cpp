// The everyday commands through real keys in the real main window under a window
// manager (openbox): print, save a page, downloads, full screen, the inspector and the
// keyboard shortcuts window. Run with openbox on the display.
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <gtkmm/filechooserdialog.h>
#include <webkit/webkit.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "mainwindow/frm_main.h"
#include "mainwindow/key_table.h"
#include "downloads/downloads.h"
#include "downloads/downloads_window.h"
#include "options/internet_options.h"
#include "support/gui_test.h"
#include "support/loopback_server.h"
#include "support/panes.h"
#include "support/shown_main_window.h"

// X last: its macros clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>

using namespace zlv;
using zlv_test::Key;
using zlv_test::Name;
using zlv_test::PointerTo;
using zlv_test::Pump;
using zlv_test::WaitUntil;
using zlv_test::Xdo;

namespace {

::Display* Dpy() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

bool HasAtom(::Window w, const char* property, const char* atom) {
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  bool found = false;
  const Atom wanted = XInternAtom(Dpy(), atom, False);
  if (XGetWindowProperty(Dpy(), w, XInternAtom(Dpy(), property, False), 0, 64, False, XA_ATOM, &type, &format, &n,
                         &after, &data) == Success && data) {
    for (unsigned long i = 0; i < n; ++i) found = found || reinterpret_cast<Atom*>(data)[i] == wanted;
  }
  if (data) XFree(data);
  return found;
}

bool FullScreenState(::Window w) { return HasAtom(w, "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN"); }

// The screen as a PNG in the folder ZLV_TEST_SHOTS names, for a person to look at.
void Shot(const std::string& name) {
  const char* folder = std::getenv("ZLV_TEST_SHOTS");
  if (!folder) return;
  ::Window root = DefaultRootWindow(Dpy());
  XWindowAttributes a{};
  XGetWindowAttributes(Dpy(), root, &a);
  XImage* img = XGetImage(Dpy(), root, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (!img) return;
  GdkPixbuf* pb = gdk_pixbuf_new(GDK_COLORSPACE_RGB, FALSE, 8, a.width, a.height);
  guchar* px = gdk_pixbuf_get_pixels(pb);
  const int stride = gdk_pixbuf_get_rowstride(pb);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const unsigned long p = XGetPixel(img, x, y);
      guchar* o = px + y * stride + x * 3;
      o[0] = (p >> 16) & 0xff;
      o[1] = (p >> 8) & 0xff;
      o[2] = p & 0xff;
    }
  XDestroyImage(img);
  gdk_pixbuf_save(pb, (std::string(folder) + "/" + name + ".png").c_str(), "png", nullptr, nullptr);
  g_object_unref(pb);
}

// The PDF's text; "" while it is still being written.
std::string Text(const std::string& pdf) {
  std::string out;
  if (zlv_test::RunProgram({"pdftotext", "-q", pdf, "-"}, &out) != 0) return "";
  return out;
}

// Answers the chooser as a user would who picked the path, once it shows that folder.
void Choose(Gtk::FileChooserDialog& chooser, const std::string& path) {
  const auto file = Gio::File::create_for_path(path);
  chooser.set_current_folder(file->get_parent());
  WaitUntil([&] {
    auto folder = chooser.get_current_folder();
    return folder && folder->get_path() == file->get_parent()->get_path();
  }, 5);
  chooser.set_current_name(file->get_basename());
  Pump(0.2);
  chooser.response(Gtk::ResponseType::ACCEPT);
}

// The main window shown and framed by the window manager, driven through the X server.
struct Shown : zlv_test::ShownMainWindow {
  ::Window xid = 0;
  zlv_test::LoopbackServer server;
  Shown() {
    xid = zlv_test::XWindowOf(f);
    EXPECT_TRUE(WaitUntil([&] { return HasAtom(xid, "_NET_WM_STATE", "_NET_WM_STATE_FOCUSED") || f.is_active(); }, 10));
    Xdo({"windowactivate", "--sync", std::to_string(xid)});
    Pump(0.3);
  }
  bool Open(Pane p, const std::string& path) { return zlv_test::Open(WB(p), server.URI(path)); }
  template <typename T = Gtk::Window>
  T* Wait(const std::string& name) {
    T* out = nullptr;
    WaitUntil([&] { return (out = dynamic_cast<T*>(zlv_test::ShownWindowNamed(name))) != nullptr; }, 10);
    return out;
  }
};

std::string PageWith(const std::string& title, const std::string& words) {
  return "<!DOCTYPE html><html><head><title>" + title + "</title></head><body><p>" + words + "</p></body></html>";
}

}  // namespace

// Ctrl+P opens the print dialog for the focused pane's page; printing to a file there
// makes a PDF with that page's text, and the next dialog offers the same settings again.
TEST(EverydayCommands, CtrlPPrintsTheFocusedPanesPageThroughTheDialog) {
  Shown w;
  frmMain& f = w.f;
  const std::string folder = zlv_test::MakeTempFolder("print");
  w.server.Serve("/top", {PageWith("Top", "Zebras graze on the upper page")});
  w.server.Serve("/bottom", {PageWith("Bottom", "Walruses bask on the lower page")});
  ASSERT_TRUE(w.Open(Pane::Top, "/top"));
  ASSERT_TRUE(w.Open(Pane::Bottom, "/bottom"));
  const std::string pdf = folder + "/printed.pdf";
  gchar* uri = g_filename_to_uri(pdf.c_str(), nullptr, nullptr);
  const std::string pdfUri = uri;
  g_free(uri);
  for (Pane p : kPanes) {
    SCOPED_TRACE(Name(p));
    ASSERT_TRUE(w.FocusByClick(p));
    ASSERT_TRUE(Key("ctrl+p"));
    Gtk::Window* shown = w.Wait("PrintDialog");
    ASSERT_NE(shown, nullptr) << "no print dialog";
    auto* dialog = GTK_PRINT_UNIX_DIALOG(shown->gobj());
    Pump(0.5);
    Shot(std::string("print-dialog-") + Name(p));
    if (p == Pane::Top) {
      // The user picks "Print to File" and a file name, as the dialog's own controls would.
      GtkPrintSettings* settings = gtk_print_settings_new();
      gtk_print_settings_set_printer(settings, "Print to File");
      gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, pdfUri.c_str());
      gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
      gtk_print_unix_dialog_set_settings(dialog, settings);
      g_object_unref(settings);
    } else {
      // The second print offers what the first chose; the old file goes, so the dialog
      // has no question about replacing it.
      GtkPrintSettings* offered = gtk_print_unix_dialog_get_settings(dialog);
      EXPECT_STREQ(gtk_print_settings_get(offered, GTK_PRINT_SETTINGS_OUTPUT_URI), pdfUri.c_str())
          << "the settings of the last print are offered again";
      g_object_unref(offered);
      g_unlink(pdf.c_str());
    }
    ASSERT_TRUE(WaitUntil([&] {
      GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(dialog);
      return printer && std::string(gtk_printer_get_name(printer)) == "Print to File";
    })) << "the file printer is offered on a machine without printers";
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    // The file is complete once its text can be read.
    EXPECT_TRUE(WaitUntil([&] { return zlv_test::FileExists(pdf) && !Text(pdf).empty(); }, 20));
    const std::string text = Text(pdf);
    EXPECT_NE(text.find(p == Pane::Top ? "Zebras graze" : "Walruses bask"), std::string::npos) << text;
    EXPECT_EQ(text.find(p == Pane::Top ? "Walruses" : "Zebras"), std::string::npos) << "the other pane's page";
    EXPECT_TRUE(WaitUntil([] { return !zlv_test::ShownWindowNamed("PrintDialog"); }));
  }
  (void)f;
}

// Ctrl+S asks where, starting in the download folder with the page's title as the
// name, and saves a single web archive or the HTML alone, as the chooser says.
TEST(EverydayCommands, CtrlSSavesTheFocusedPanesPageWhereTheUserChooses) {
  Shown w;
  const std::string body = PageWith("Field notes", "Otters hold hands while sleeping");
  w.server.Serve("/notes", {body});
  const std::string folder = zlv_test::MakeTempFolder("saved");
  struct Case {
    Pane pane;
    size_t filter;  // 0: web archive, 1: HTML only
    const char* name;
  };
  for (const Case& c : {Case{Pane::Top, 0, "Field notes.mhtml"}, Case{Pane::Bottom, 1, "Field notes.html"}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(w.Open(c.pane, "/notes"));
    ASSERT_TRUE(w.FocusByClick(c.pane));
    ASSERT_TRUE(Key("ctrl+s"));
    auto* chooser = w.Wait<Gtk::FileChooserDialog>("SaveDialog");
    ASSERT_NE(chooser, nullptr) << "no file chooser";
    ASSERT_TRUE(WaitUntil([&] { return chooser->get_current_folder() != nullptr; }, 5));
    EXPECT_EQ(chooser->get_current_folder()->get_path(), DownloadFolderPath());
    EXPECT_EQ(chooser->get_current_name(), "Field notes.mhtml");
    GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser->gobj());
    GListModel* filters = gtk_file_chooser_get_filters(fc);
    ASSERT_EQ(g_list_model_get_n_items(filters), 2u);
    auto* filter = GTK_FILE_FILTER(g_list_model_get_item(filters, c.filter));
    gtk_file_chooser_set_filter(fc, filter);
    g_object_unref(filter);
    g_object_unref(filters);
    EXPECT_EQ(chooser->get_current_name(), c.name) << "the name follows the format";
    const std::string path = folder + "/" + Name(c.pane) + " " + c.name;
    Choose(*chooser, path);
    ASSERT_TRUE(WaitUntil([&] { return zlv_test::FileExists(path) && !zlv_test::ReadFile(path).empty(); }, 10));
    Pump(0.3);
    const std::string saved = zlv_test::ReadFile(path);
    if (c.filter == 0) {
      EXPECT_NE(saved.find("multipart/related"), std::string::npos) << saved.substr(0, 400);
      EXPECT_NE(saved.find("Otters hold hands"), std::string::npos);
    } else {
      EXPECT_EQ(saved, body) << "the page's own HTML, as it came";
    }
    EXPECT_FALSE(zlv_test::ShownWindowNamed("SaveDialog"));
  }
  // Cancelled: nothing is written.
  ASSERT_TRUE(Key("ctrl+s"));
  auto* chooser = w.Wait<Gtk::FileChooserDialog>("SaveDialog");
  ASSERT_NE(chooser, nullptr);
  chooser->response(Gtk::ResponseType::CANCEL);
  Pump(0.5);
  EXPECT_EQ(zlv_test::FileNames(folder).size(), 2u);
}

// "Save Image As" from the page's menu asks where, not whether: the user chose it.
TEST(EverydayCommands, SaveImageAsAsksWhereAndSavesThere) {
  Shown w;
  static const char kGif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,"
                             "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
  const std::string gif(kGif, sizeof kGif - 1);
  w.server.Serve("/img.gif", {gif, "image/gif"});
  w.server.Serve("/pic", {"<!DOCTYPE html><title>Pic</title><body style=margin:0>"
                          "<img src=/img.gif style=width:100vw;height:100vh>"});
  ASSERT_TRUE(w.Open(Pane::Top, "/pic"));
  // The entry the menu offers for the image, found as the menu opens.
  struct Seen {
    GAction* action = nullptr;
    std::string label;
  } seen;
  WebKitWebView* view = w.WB(Pane::Top).view();
  const gulong id = g_signal_connect_after(
      view, "context-menu", G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult*, gpointer s) {
        auto* seen = static_cast<Seen*>(s);
        for (guint i = 0; i < webkit_context_menu_get_n_items(menu); ++i) {
          WebKitContextMenuItem* item = webkit_context_menu_get_item_at_position(menu, i);
          GAction* a = webkit_context_menu_item_get_gaction(item);
          if (a && std::string(g_action_get_name(a)) == "save-as" && !seen->action) seen->action = G_ACTION(g_object_ref(a));
          if (webkit_context_menu_item_get_stock_action(item) == WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK)
            seen->label = "the engine's own entry is still there";
        }
        return FALSE;
      }),
      &seen);
  Gtk::Widget& page = w.WB(Pane::Top).widget();
  ASSERT_TRUE(PointerTo(w.f, page, page.get_width() / 2.0, page.get_height() / 2.0));
  ASSERT_TRUE(Xdo({"click", "3"}));
  ASSERT_TRUE(WaitUntil([&] { return seen.action != nullptr; }, 10)) << "no Save Image As entry of ours";
  g_signal_handler_disconnect(view, id);
  EXPECT_EQ(seen.label, "");
  ASSERT_TRUE(Key("Escape"));
  Pump(0.3);
  g_action_activate(seen.action, g_variant_new_string(w.server.URI("/img.gif").c_str()));
  g_object_unref(seen.action);
  auto* chooser = w.Wait<Gtk::FileChooserDialog>("SaveDialog");
  ASSERT_NE(chooser, nullptr) << "the user is asked where";
  EXPECT_FALSE(zlv_test::ShownWindowNamed("PagePrompt")) << "not whether";
  EXPECT_EQ(chooser->get_current_name(), "img.gif");
  EXPECT_TRUE(WaitUntil([&] {
    auto folder = chooser->get_current_folder();
    return folder && folder->get_path() == DownloadFolderPath();
  }, 5)) << "it starts in the download folder";
  const std::string path = zlv_test::MakeTempFolder("image") + "/kept.gif";
  Choose(*chooser, path);
  EXPECT_TRUE(WaitUntil([&] { return zlv_test::FileExists(path) && zlv_test::ReadFile(path) == gif; }, 10))
      << [] {
           std::string all;
           for (const auto& [d, row] : DownloadsWindow::Get().Rows()) all += DownloadsWindow::Get().StatusOf(d) + "; ";
           return all;
         }();
  EXPECT_FALSE(zlv_test::FileExists(DownloadFolderPath() + "/img.gif"));
}

// F11 makes the window full screen without menus and status bar, both panes and the
// separator kept and laid out for the whole screen; F11 again brings all back.
TEST(EverydayCommands, F11TogglesFullScreenWithTheLayoutRightInBothStates) {
  Shown w;
  frmMain& f = w.f;
  w.server.Serve("/a", {PageWith("A", "Upper")});
  w.server.Serve("/b", {PageWith("B", "Lower")});
  ASSERT_TRUE(w.Open(Pane::Top, "/a"));
  ASSERT_TRUE(w.Open(Pane::Bottom, "/b"));
  ASSERT_TRUE(w.FocusByClick(Pane::Top));
  f.CentreSeparator();  // the panes beside it, as after start-up's settings or a drag
  zlv_test::WaitForFrame(f);
  const TwipsRect sepBefore = f.client.Rect(f.picSeperator).value_or(TwipsRect{});
  // The panes and the separator as they stand: the bottom pane ends where `bottom` says.
  auto check = [&](float bottom) {
    const TwipsRect sep = f.client.Rect(f.picSeperator).value_or(TwipsRect{});
    const TwipsRect top = f.client.Rect(f.WB1.widget()).value_or(TwipsRect{});
    const TwipsRect low = f.client.Rect(f.WB2.widget()).value_or(TwipsRect{});
    EXPECT_EQ(sep.top, sepBefore.top) << "the separator stays where it was";
    EXPECT_EQ(sep.width, f.ClientWidth());
    EXPECT_TRUE(f.picSeperator.get_visible());
    EXPECT_EQ(top.top, 0);
    EXPECT_EQ(top.height, sep.top);
    EXPECT_EQ(top.width, f.ClientWidth());
    EXPECT_EQ(low.top, sep.top + sep.height);
    EXPECT_EQ(low.top + low.height, bottom);
    EXPECT_EQ(low.width, f.ClientWidth());
    EXPECT_NEAR(f.WB2.widget().get_height() * 15, low.height, 15) << "drawn as laid out";
  };
  ASSERT_TRUE(Key("F11"));
  ASSERT_TRUE(WaitUntil([&] { return FullScreenState(w.xid); })) << "_NET_WM_STATE_FULLSCREEN";
  GdkRectangle screen{};
  GdkMonitor* m = GDK_MONITOR(g_list_model_get_item(gdk_display_get_monitors(gdk_display_get_default()), 0));
  gdk_monitor_get_geometry(m, &screen);
  g_object_unref(m);
  ASSERT_TRUE(WaitUntil([&] { return f.get_width() == screen.width && f.get_height() == screen.height; }))
      << f.get_width() << "x" << f.get_height();
  Pump(0.5);
  EXPECT_TRUE(f.FullScreenShown());
  EXPECT_FALSE(f.menuBar->get_visible());
  EXPECT_FALSE(f.StatusBar.widget().get_visible());
  EXPECT_EQ(f.ClientHeight(), screen.height * 15.0f) << "the client area is the whole screen";
  EXPECT_TRUE(f.FullScreenHint().get_visible()) << "the hint says how to leave";
  EXPECT_NE(dynamic_cast<Gtk::Label&>(f.FullScreenHint()).get_text().raw().find("F11"), std::string::npos);
  bool checked = false;
  f.menus.Actions()->lookup_action("full-screen")->get_state(checked);
  EXPECT_TRUE(checked) << "Options, Full Screen carries the check mark";
  check(f.ClientHeight());
  Shot("full-screen");

  // Leaving it, from the Options menu's entry this time.
  ASSERT_TRUE(Key("F11"));
  ASSERT_TRUE(WaitUntil([&] { return !FullScreenState(w.xid) && f.get_height() < screen.height; }));
  Pump(0.5);
  EXPECT_FALSE(f.FullScreenShown());
  EXPECT_TRUE(f.menuBar->get_visible());
  EXPECT_TRUE(f.StatusBar.widget().get_visible());
  EXPECT_FALSE(f.FullScreenHint().get_visible());
  f.menus.Actions()->lookup_action("full-screen")->get_state(checked);
  EXPECT_FALSE(checked);
  check(f.ClientHeight() - f.StatusBar.Height());
  Shot("windowed");

  // Options, Full Screen does what F11 does.
  f.menus.Actions()->activate_action("full-screen");
  EXPECT_TRUE(WaitUntil([&] { return FullScreenState(w.xid); }));
  f.menus.Actions()->activate_action("full-screen");
  EXPECT_TRUE(WaitUntil([&] { return !FullScreenState(w.xid); }));
}

// A page's own full screen (a video's button) gives its pane the whole screen; Escape
// takes it back and the panes return beside the separator.
TEST(EverydayCommands, APagesFullScreenFillsTheScreenAndEscapeLeavesIt) {
  Shown w;
  frmMain& f = w.f;
  w.server.Serve("/video", {"<!DOCTYPE html><title>Video</title><body style=margin:0>"
                            "<div id=v style='width:100vw;height:100vh;background:#204080' "
                            "onclick='this.requestFullscreen()'></div>"});
  w.server.Serve("/other", {PageWith("Other", "Other")});
  ASSERT_TRUE(w.Open(Pane::Top, "/other"));
  ASSERT_TRUE(w.Open(Pane::Bottom, "/video"));
  const TwipsRect sep = f.client.Rect(f.picSeperator).value_or(TwipsRect{});
  ASSERT_TRUE(w.FocusByClick(Pane::Bottom));  // the click is the page's: it asks for full screen
  ASSERT_TRUE(WaitUntil([&] { return f.PageFullScreen() == Pane::Bottom && FullScreenState(w.xid); }));
  Pump(0.8);
  const TwipsRect page = f.client.Rect(f.WB2.widget()).value_or(TwipsRect{});
  EXPECT_EQ(page.top, 0);
  EXPECT_EQ(page.left, 0);
  EXPECT_EQ(page.width, f.ClientWidth());
  EXPECT_EQ(page.height, f.ClientHeight());
  EXPECT_FALSE(f.WB1.widget().get_visible());
  EXPECT_FALSE(f.picSeperator.get_visible());
  EXPECT_FALSE(f.menuBar->get_visible());
  EXPECT_FALSE(f.StatusBar.widget().get_visible());
  Shot("page-full-screen");
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(WaitUntil([&] { return !f.PageFullScreen() && !FullScreenState(w.xid); }));
  Pump(0.5);
  EXPECT_TRUE(f.WB1.widget().get_visible());
  EXPECT_TRUE(f.picSeperator.get_visible());
  EXPECT_TRUE(f.menuBar->get_visible());
  EXPECT_TRUE(f.StatusBar.widget().get_visible());
  const TwipsRect low = f.client.Rect(f.WB2.widget()).value_or(TwipsRect{});
  EXPECT_EQ(f.client.Rect(f.WB1.widget())->height, sep.top);
  EXPECT_EQ(low.top, sep.top + sep.height);
  EXPECT_EQ(low.top + low.height, f.ClientHeight() - f.StatusBar.Height());
}

// Ctrl+Shift+I opens the engine's inspector for the focused pane in a window of its own;
// the page's menu offers "Inspect Element".
TEST(EverydayCommands, CtrlShiftIOpensTheInspectorWindow) {
  Shown w;
  w.server.Serve("/page", {PageWith("Inspected", "Look inside")});
  ASSERT_TRUE(w.Open(Pane::Bottom, "/page"));
  ASSERT_TRUE(w.FocusByClick(Pane::Bottom));
  bool offered = false;
  WebKitWebView* view = w.WB(Pane::Bottom).view();
  const gulong id = g_signal_connect_after(
      view, "context-menu", G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu* menu, WebKitHitTestResult*, gpointer o) {
        for (guint i = 0; i < webkit_context_menu_get_n_items(menu); ++i)
          if (webkit_context_menu_item_get_stock_action(webkit_context_menu_get_item_at_position(menu, i)) ==
              WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT)
            *static_cast<bool*>(o) = true;
        return FALSE;
      }),
      &offered);
  Gtk::Widget& page = w.WB(Pane::Bottom).widget();
  ASSERT_TRUE(PointerTo(w.f, page, page.get_width() / 2.0, page.get_height() / 2.0));
  ASSERT_TRUE(Xdo({"click", "3"}));
  EXPECT_TRUE(WaitUntil([&] { return offered; }, 10)) << "Inspect Element in the page's menu";
  g_signal_handler_disconnect(view, id);
  Key("Escape");
  Pump(0.3);
  ASSERT_TRUE(Key("ctrl+shift+i"));
  Gtk::Window* inspector = nullptr;
  EXPECT_TRUE(WaitUntil([&] {
    for (Gtk::Window* t : Gtk::Window::list_toplevels())
      if (t != &w.f && t->get_visible() && t->get_mapped()) inspector = t;
    return inspector != nullptr;
  }, 15)) << "no inspector window";
  EXPECT_TRUE(w.WB(Pane::Bottom).InspectorShown());
  EXPECT_FALSE(w.WB(Pane::Top).InspectorShown());
  if (inspector) zlv_test::WaitForFrame(*inspector);
  Shot("inspector");
  if (inspector) std::printf("inspector window: %s\n", inspector->get_title().c_str());

}

// File, Downloads and Ctrl+Shift+Y show the Downloads window at any time.
TEST(EverydayCommands, DownloadsShowsTheDownloadsWindow) {
  Shown w;
  DownloadsWindow::Get().hide();
  ASSERT_TRUE(Key("ctrl+shift+y"));
  EXPECT_TRUE(WaitUntil([] { return DownloadsWindow::Get().get_visible(); })) << "Ctrl+Shift+Y";
  DownloadsWindow::Get().hide();
  Pump(0.2);
  // The File menu's entry, as the menu holds it.
  MenuItem* item = w.f.menus.Find("mnuDownloads");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Caption(), "&Downloads");
  GMenuModel* file = G_MENU_MODEL(w.f.mnuFile->Model()->gobj());
  bool listed = false;
  for (int s = 0; s < g_menu_model_get_n_items(file); ++s) {
    GMenuModel* section = g_menu_model_get_item_link(file, s, G_MENU_LINK_SECTION);
    for (int i = 0; section && i < g_menu_model_get_n_items(section); ++i) {
      gchar *action = nullptr, *accel = nullptr;
      g_menu_model_get_item_attribute(section, i, G_MENU_ATTRIBUTE_ACTION, "s", &action);
      g_menu_model_get_item_attribute(section, i, "accel", "s", &accel);
      if (action && std::string(action) == "win.downloads") {
        listed = true;
        EXPECT_STREQ(accel, "<Control><Shift>y") << "the menu shows the key";
      }
      g_free(action);
      g_free(accel);
    }
    if (section) g_object_unref(section);
  }
  EXPECT_TRUE(listed) << "File, Downloads";
  w.f.menus.Actions()->activate_action("downloads");
  EXPECT_TRUE(WaitUntil([] { return DownloadsWindow::Get().get_visible(); })) << "File, Downloads";
  DownloadsWindow::Get().hide();
}

// Ctrl+? shows every key of the key table in the keyboard shortcuts window; Help,
// Contents opens the same window.
TEST(EverydayCommands, TheShortcutsWindowListsEveryKey) {
  Shown w;
  ASSERT_TRUE(Key("ctrl+question"));
  Gtk::Window* shortcuts = w.Wait("KeyboardShortcuts");
  ASSERT_NE(shortcuts, nullptr) << "Ctrl+?";
  zlv_test::WaitForFrame(*shortcuts);
  Shot("shortcuts");
  std::vector<std::string> listed;
  zlv_test::FindInTree(*shortcuts, [&](Gtk::Widget& widget) {
    if (const auto* keys = static_cast<const char*>(g_object_get_data(G_OBJECT(widget.gobj()), "zelvane-accelerators")))
      listed.push_back(keys);
    return false;
  });
  for (const KeyOfCommand& k : KeyTable())
    EXPECT_NE(std::find(listed.begin(), listed.end(), k.keys), listed.end()) << k.action << " " << k.keys;
  for (const char* menuKey : {"<Control>n", "<Control>t", "<Control>b"})
    EXPECT_NE(std::find(listed.begin(), listed.end(), menuKey), listed.end()) << menuKey;
  shortcuts->close();
  Pump(0.3);
  ASSERT_TRUE(w.f.mnuContents->Enabled());
  w.f.mnuContents->Activate();
  EXPECT_NE(w.Wait("KeyboardShortcuts"), nullptr) << "Help, Contents";
}

ZLV_GUI_TEST_MAIN()
