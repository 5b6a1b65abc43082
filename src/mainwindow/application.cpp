#include "mainwindow/application.h"

#include <glib-unix.h>
#include <glibmm/main.h>
#include <gtkmm/application.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/memory_trim.h"
#include "mainwindow/command_line.h"
#include "mainwindow/frm_main.h"
#include "platform/hang_up.h"
#include "platform/renderer_choice.h"
#include "views/web_views.h"
#include "version.h"

namespace zlv {

namespace {

CommandLine ReadArguments(int argc, char* argv[]) {
  std::vector<std::string> args;
  for (int i = 1; i < argc && argv[i]; ++i) args.emplace_back(argv[i]);
  gchar* here = g_get_current_dir();
  CommandLine line = ReadCommandLine(args, here, [](const std::string& path) {
    return g_file_test(path.c_str(), G_FILE_TEST_EXISTS);
  });
  g_free(here);
  return line;
}

}  // namespace

int RunZelvane(int argc, char* argv[], const std::function<void(frmMain&)>& created) {
  // Answered before the toolkit starts: no display is needed for them.
  const CommandLine line = ReadArguments(argc, argv);
  switch (line.action) {
    case CommandLine::Action::Help:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case CommandLine::Action::Version:
      std::fputs(VersionText(ZLV_VERSION_MAJOR, ZLV_VERSION_MINOR).c_str(), stdout);
      return 0;
    case CommandLine::Action::Error:
      std::fprintf(stderr, "ZLV: %s\n", line.message.c_str());
      return 2;
    case CommandLine::Action::Run:
      if (!line.message.empty()) std::fprintf(stderr, "ZLV: %s\n", line.message.c_str());
      break;
  }
  KeepLargeBlocksOutOfTheHeap();
  ChooseRenderer();
  std::array<std::string, 2> addresses;
  for (size_t i = 0; i < line.addresses.size() && i < addresses.size(); ++i) addresses[i] = line.addresses[i];

  // Several copies may run at once, each with its own main window: a link opened from
  // another program starts a copy of its own, as New Window does.
  auto app = Gtk::Application::create("org.example.Zelvane", Gio::Application::Flags::NON_UNIQUE);
  InstallWebViews();
  std::unique_ptr<frmMain> window;

  app->signal_activate().connect([&] {
    if (window) return;
    window = std::make_unique<frmMain>();
    app->add_window(*window);
    // The settings are kept by now and every window is hidden: nothing that is left
    // needs doing before the process ends. Tearing down the widget tree, the web views
    // and the libraries' own state would only make the close slower; WebKit's
    // processes end by themselves when this one hangs up on them, which it does as it
    // ends. First among the pending work, once every handler of the signal has run.
    window->signal_unloaded().connect([] {
      Glib::signal_idle().connect_once(
          [] {
            std::fflush(nullptr);
            HangUpOnHelpers();
            _exit(0);
          },
          Glib::PRIORITY_HIGH);
      // A dialog running a loop of its own (one a page opened, say) would keep the
      // program from getting back to its main loop and ending: the settings are kept
      // by now, so the process ends regardless.
      g_timeout_add_seconds(3, [](gpointer) -> gboolean { _exit(0); }, nullptr);
    });
    if (created) created(*window);
    window->Form_Load(addresses);
    window->ShowAtStart();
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

  // The toolkit's own options are not offered: the arguments were read above.
  const int status = app->run(1, argv);
  for (guint s : sources) g_source_remove(s);
  return status;
}

}  // namespace zlv
