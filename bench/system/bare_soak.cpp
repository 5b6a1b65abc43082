// The bare program (bare_browser.cpp, unchanged in what it does) driven through the same
// navigations as the program by bench/system/soak_driver.h. It has nothing else to drive.
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include "engine/web_session.h"
#include "options/engine_options.h"
#include "soak_driver.h"

extern "C" void zlv_bare_created(GtkWidget* window, WebKitWebView* top, WebKitWebView* bottom) {
  if (!zlv_bench::DriveRequested()) return;
  // Driven, its two views are as large as the program's two panes (262 and 261 px under
  // the program's menu and status bars): a page loads at a speed that depends on its
  // view's height, and the drives compare the same pages on the same views.
  gtk_window_set_default_size(GTK_WINDOW(window), 704, 523);
  zlv_bench::DriveSide side;
  side.window = window;
  side.views[0] = top;
  side.views[1] = bottom;
  side.navigate = [top, bottom](int p, const std::string& uri) {
    webkit_web_view_load_uri(p == 0 ? top : bottom, uri.c_str());
  };
  side.goHome = [top, bottom](int p) { webkit_web_view_load_uri(p == 0 ? top : bottom, zlv::kHomeURI); };
  side.finish = [window] { gtk_window_destroy(GTK_WINDOW(window)); };
  zlv_bench::StartDrive(std::move(side));
}
