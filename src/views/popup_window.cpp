/*
 * Builds a top-level window round a new WebBrowser related to its opener and hands back only the
 * bare view; window and browser then live until a close request deletes both. The engine's signals
 * drive the rest: ready-to-show sizes and presents the window, a title change sets the caption,
 * and a page's own close takes the same path as Ctrl+W.
 */
#include "views/popup_window.h"

#include <glibmm/main.h>
#include <gtkmm/overlay.h>
#include <gtkmm/shortcutcontroller.h>
#include <gtkmm/window.h>

#include "engine/web_browser.h"
#include "reading/caret_browsing.h"
#include "safety/not_responding_bar.h"

namespace zlv {
namespace {

void OnReadyToShow(WebKitWebView* view, gpointer data) {
  auto* window = static_cast<Gtk::Window*>(data);
  WebKitWindowProperties* props = webkit_web_view_get_window_properties(view);
  GdkRectangle g{0, 0, 0, 0};
  webkit_window_properties_get_geometry(props, &g);
  // Both sides are needed: a geometry of 300 by 0 fails the test and the window keeps its 640 by
  // 480.
  if (g.width > 0 && g.height > 0) window->set_default_size(g.width, g.height);
  window->present();
}

void OnClose(WebKitWebView*, gpointer data) { static_cast<Gtk::Window*>(data)->close(); }

void OnTitle(GObject* view, GParamSpec*, gpointer data) {
  const char* t = webkit_web_view_get_title(WEBKIT_WEB_VIEW(view));
  static_cast<Gtk::Window*>(data)->set_title(t && *t ? t : "Zelvane");
}

}  // namespace

WebKitWebView* OpenPopupWindow(WebKitWebView* opener, const std::vector<LinkCommand>& linkCommands) {
  auto* browser = new WebBrowser(opener);
  WebKitWebView* view = browser->view();
  browser->signal_new_window2().connect([](bool& cancel) { cancel = true; });
  if (!linkCommands.empty()) AddLinkCommands(view, linkCommands, LinkCommandsIn::PageWindow);
  auto* window = new Gtk::Window();
  window->set_default_size(640, 480);
  window->set_icon_name("zelvane");
  window->set_title("Zelvane");
  // A close then hides the window instead of destroying it, so the pointer stays valid for the
  // idle call that deletes it.
  window->set_hide_on_close(true);
  auto* page = Gtk::make_managed<Gtk::Overlay>();
  page->set_child(browser->widget());
  page->add_overlay(*Gtk::make_managed<NotRespondingBar>(*browser));
  window->set_child(*page);
  // Ahead of the page, so no page keeps its window from closing by key, nor sees F7.
  auto keys = Gtk::ShortcutController::create();
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  keys->add_shortcut(Gtk::Shortcut::create(Gtk::ShortcutTrigger::parse_string("<Control>w"),
                                           Gtk::CallbackAction::create([window](Gtk::Widget&, const Glib::VariantBase&) {
                                             window->close();
                                             return true;
                                           })));
  keys->add_shortcut(CaretBrowsingShortcut(*window));
  window->add_controller(keys);
  window->signal_close_request().connect(
      [window, browser, closing = false]() mutable {
        // A second close before the window is gone (a page's own and Ctrl+W) is the same close.
        if (!closing)
          Glib::signal_idle().connect_once([window, browser] {
            // Deletion waits for idle because the close may come from inside a signal of this very
            // view or window. The view's handlers go first, as they carry the raw window pointer,
            // then the overlay with the bar built on the browser, then the browser and the window.
            g_signal_handlers_disconnect_by_data(browser->view(), window);
            window->unset_child();
            delete browser;
            delete window;
          });
        closing = true;
        // False lets the default handler run on and hide the window.
        return false;
      },
      false);
  g_signal_connect(view, "ready-to-show", G_CALLBACK(OnReadyToShow), window);
  g_signal_connect(view, "close", G_CALLBACK(OnClose), window);
  g_signal_connect(view, "notify::title", G_CALLBACK(OnTitle), window);
  return view;
}

}  // namespace zlv
