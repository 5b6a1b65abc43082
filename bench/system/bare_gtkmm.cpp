// The toolkit's limit: the bare program's two WebKit views written with gtkmm, as the
// program is, in a paned under a menu bar of four titles and above a status bar of four
// labels, and nothing else. Whatever the program costs beyond this is its own.
#include <gtkmm.h>
#include <webkit/webkit.h>

#include "engine/web_session.h"
#include "options/engine_options.h"
#include "ready_report.h"

namespace {

Glib::RefPtr<Gio::Menu> BarModel() {
  auto bar = Gio::Menu::create();
  for (const char* title : {"_File", "F_avorites", "_Options", "_Help"}) {
    auto menu = Gio::Menu::create();
    menu->append("_About", "app.about");
    bar->append_submenu(title, menu);
  }
  return bar;
}

class BareWindow : public Gtk::Window {
 public:
  BareWindow() {
    zlv::PrepareWebContext();
    set_title("Bare gtkmm two-view browser");
    // The size the program's window opens at in the benchmark (bench/system/config.ini).
    set_default_size(704, 572);

    for (int i = 0; i < 2; ++i) {
      views_[i] = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", zlv::ProgramWebContext(), nullptr));
      g_signal_connect(views_[i], "load-changed", G_CALLBACK(OnLoadChanged), this);
    }
    paned_.set_orientation(Gtk::Orientation::VERTICAL);
    paned_.set_vexpand(true);
    paned_.set_start_child(*Glib::wrap(GTK_WIDGET(views_[0])));
    paned_.set_end_child(*Glib::wrap(GTK_WIDGET(views_[1])));
    paned_.set_position(250);

    const char* texts[4] = {"Done", "Top Browser:", "Bottom Browser:", "100%"};
    for (int i = 0; i < 4; ++i) {
      status_[i].set_text(texts[i]);
      status_[i].set_hexpand(i == 0);
      status_[i].set_xalign(0);
      statusBar_.append(status_[i]);
    }
    box_.append(menuBar_);
    box_.append(paned_);
    box_.append(statusBar_);
    set_child(box_);

    for (WebKitWebView* view : views_) webkit_web_view_load_uri(view, zlv::kHomeURI);
  }

 private:
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* w = static_cast<BareWindow*>(self);
    if (event != WEBKIT_LOAD_COMMITTED || g_object_get_data(G_OBJECT(view), "committed")) return;
    g_object_set_data(G_OBJECT(view), "committed", GINT_TO_POINTER(1));
    if (++w->committed_ == 2) zlv_bench::ReportReady();
  }

  Gtk::Box box_{Gtk::Orientation::VERTICAL};
  Gtk::PopoverMenuBar menuBar_{BarModel()};
  Gtk::Paned paned_;
  Gtk::Box statusBar_{Gtk::Orientation::HORIZONTAL, 6};
  Gtk::Label status_[4];
  WebKitWebView* views_[2] = {nullptr, nullptr};
  int committed_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
  auto app = Gtk::Application::create("org.example.ZelvaneBareGtkmm", Gio::Application::Flags::NON_UNIQUE);
  return app->make_window_and_run<BareWindow>(argc, argv);
}
