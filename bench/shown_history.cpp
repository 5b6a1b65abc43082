/*
 * Prepares a filled history and a window over it, waiting for both on the main loop. FilledHistory
 * has to run before ShownOverHistory, as it redirects the folders the history is found in;
 * PumpUntil then turns the loop until the window is mapped and the history answers.
 */
#include "shown_history.h"

#include <glib.h>
#include <glib/gstdio.h>
#include <gtkmm/application.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "history/history.h"
#include "history_fill.h"
#include "platform/renderer_choice.h"
#include "views/web_views.h"

namespace zlv_bench {

std::string FilledHistory(const std::string& name, size_t pages) {
  gchar* root = g_dir_make_tmp(("zlv-bench-" + name + "-XXXXXX").c_str(), nullptr);
  if (!root) return "";
  // Set before the path is asked for; GLib also remembers its user folders from the first time
  // they are read.
  for (const char* var : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
    const std::string dir = std::string(root) + "/" + var;
    g_mkdir_with_parents(dir.c_str(), 0700);
    g_setenv(var, dir.c_str(), TRUE);
  }
  g_free(root);
  const std::string path = zlv::History::FilePath();
  gchar* folder = g_path_get_dirname(path.c_str());
  g_mkdir_with_parents(folder, 0700);
  g_free(folder);
  return FillHistory(path, pages) ? path : "";
}

std::unique_ptr<zlv::frmMain> ShownOverHistory(const std::string& appId, const char* who) {
  static Glib::RefPtr<Gtk::Application> app;
  app = Gtk::Application::create(appId, Gio::Application::Flags::NON_UNIQUE);
  app->register_application();
  zlv::ChooseRenderer();
  gtk_init();
  zlv::InstallWebViews();
  auto none = [](zlv::frmMain&) {};
  auto window = std::make_unique<zlv::frmMain>(zlv::frmMain::Steps{none, none, none, none});
  window->set_default_size(1000, 700);
  window->present();
  if (!PumpUntil([&] { return window->get_mapped() && window->ClientWidth() > 0; }, 10)) {
    std::fprintf(stderr, "%s: the window was not shown\n", who);
    return nullptr;
  }
  // An empty answer counts as not open yet, so a history without visits waits out the 120 seconds
  // and gives nullptr.
  if (!PumpUntil([] { return !zlv::History::Get().Visits("", 1).empty(); }, 120)) {
    std::fprintf(stderr, "%s: the history did not open: %s\n", who, zlv::History::Get().WhyNot().c_str());
    return nullptr;
  }
  return window;
}

bool PumpUntil(const std::function<bool()>& done, double seconds) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  const guint ticker = g_timeout_add(5, +[](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  bool met = true;
  // The condition is asked before the clock, so one already met passes even with no time given.
  while (!done()) {
    if (Clock::now() > end) {
      met = false;
      break;
    }
    g_main_context_iteration(nullptr, TRUE);
  }
  g_source_remove(ticker);
  return met;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  // The copy is sorted, not the caller's list. Ten values with p 0.5 give index 5, the sixth
  // smallest; p 1 gives 10, held to 9.
  return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace zlv_bench
