#include "mainwindow/application.h"

#include <glib-unix.h>
#include <glibmm/main.h>
#include <gtkmm/application.h>

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "mainwindow/frm_main.h"

namespace zlv {

int RunZelvane(int argc, char* argv[], const std::function<void(frmMain&)>& created) {
  (void)argc;
  // Several copies may run at once, each with its own main window.
  auto app = Gtk::Application::create("org.example.Zelvane", Gio::Application::Flags::NON_UNIQUE);
  std::unique_ptr<frmMain> window;

  app->signal_activate().connect([&] {
    if (window) return;
    window = std::make_unique<frmMain>();
    app->add_window(*window);
    // The settings are kept by now and every window is hidden: nothing that is left
    // needs doing before the process ends. Tearing down the widget tree, the web views
    // and the libraries' own state would only make the close slower; WebKit's
    // processes end by themselves when this one has gone. First among the pending
    // work, once every handler of the signal has run.
    window->signal_unloaded().connect([] {
      Glib::signal_idle().connect_once(
          [] {
            std::fflush(nullptr);
            _exit(0);
          },
          Glib::PRIORITY_HIGH);
      // A dialog running a loop of its own (one a page opened, say) would keep the
      // program from getting back to its main loop and ending: the settings are kept
      // by now, so the process ends regardless.
      g_timeout_add_seconds(3, [](gpointer) -> gboolean { _exit(0); }, nullptr);
    });
    if (created) created(*window);
    window->Form_Load();
    window->present();
  });

  // The system ending the program closes the main window as a user would, so the
  // settings are kept.
  auto close_main = +[](gpointer data) -> gboolean {
    auto* w = static_cast<std::unique_ptr<frmMain>*>(data);
    if (*w) (*w)->close();
    return G_SOURCE_CONTINUE;
  };
  guint sources[3];
  int n = 0;
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) sources[n++] = g_unix_signal_add(sig, close_main, &window);
  app->property_register_session() = true;
  app->signal_query_end().connect([&] {
    if (window) window->close();
  });

  // The program takes no command-line options.
  const int status = app->run(1, argv);
  for (guint s : sources) g_source_remove(s);
  return status;
}

}  // namespace zlv
