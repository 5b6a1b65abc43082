// A page's load with ad blocking on and off, on a real shown main window: a news page
// with 300 pictures, 200 of them from an ad server the list blocks. Prints
// "blocking_load_on_ms" and "blocking_load_off_ms" (medians of the runs).
#include <glib.h>
#include <gtkmm/application.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "blocking/content_filters.h"
#include "mainwindow/frm_main.h"
#include "options/internet_options.h"
#include "views/web_views.h"

namespace {

using Clock = std::chrono::steady_clock;

// Turns the main loop by hand until the condition holds, and returns false once the time is up.
// The condition is tested after each turn, so events already waiting are handled first. A
// condition that stays false makes this a pause during which GTK and WebKit keep working.
bool PumpUntil(const std::function<bool()>& done, double seconds) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    // Doesn't block when nothing is pending, so the time limit holds on an idle loop; the short
    // sleep below keeps the wait from taking a whole core.
    g_main_context_iteration(nullptr, FALSE);
    if (done()) return true;
    g_usleep(200);
  }
  return false;
}

// A 1x1 PNG.
const unsigned char kPixel[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                                0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
                                0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78,
                                0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05, 0x00, 0x01, 0xff, 0x89, 0x99,
                                0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  // Stops one short of the end so that the option has a value after it. Text that is no number
  // counts as 0 and is raised to 1, so the medians have at least one sample.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
  gchar* root = g_dir_make_tmp("zlv-bench-blocking-XXXXXX", nullptr);
  const std::string folder = root;
  g_free(root);
  // Set before GTK and WebKit start, because GLib remembers these folders once it has looked them
  // up.
  for (const char* var : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
    const std::string dir = folder + "/" + var;
    g_mkdir_with_parents(dir.c_str(), 0700);
    g_setenv(var, dir.c_str(), TRUE);
  }
  g_mkdir_with_parents((folder + "/ads").c_str(), 0700);
  g_mkdir_with_parents((folder + "/pictures").c_str(), 0700);
  std::string page = "<!DOCTYPE html><html><head><title>News</title></head><body><h1>Today</h1>\n";
  for (int n = 0; n < 300; ++n) {
    // Of each three pictures, the first is the page's own and two are ads: 0 is a photo, 1 and 2
    // are banners, which gives 100 and 200 in all.
    const bool ad = n % 3 != 0;
    const std::string name = std::string(ad ? "ads/banner" : "pictures/photo") + std::to_string(n) + ".png";
    std::ofstream(folder + "/" + name, std::ios::binary).write(reinterpret_cast<const char*>(kPixel), sizeof kPixel);
    page += "<p>Story " + std::to_string(n) + " <img src=\"" + name + "\" width=\"40\" height=\"40\"></p>\n";
  }
  std::ofstream(folder + "/news.html") << page << "</body></html>\n";
  // The pattern matches the folder in the resolved address, as in ".../ads/banner1.png", and
  // leaves ".../pictures/photo0.png" alone.
  std::ofstream(folder + "/list.json") << R"([{"trigger": {"url-filter": "/ads/"}, "action": {"type": "block"}}])";

  auto app = Gtk::Application::create("org.example.ZelvaneBenchBlocking", Gio::Application::Flags::NON_UNIQUE);
  app->register_application();
  gtk_init();
  zlv::InstallWebViews();
  zlv::EngineOptions options = zlv::InternetOptions::Get().Values();
  options.filterLists = {"file://" + folder + "/list.json"};
  zlv::InternetOptions::Get().Change(options);
  auto none = [](zlv::frmMain&) {};
  auto window = std::make_unique<zlv::frmMain>(zlv::frmMain::Steps{none, none, none, none});
  window->set_default_size(1000, 800);
  window->present();
  zlv::frmMain& f = *window;
  // Timing waits for the compiled list, since a load before that would not show what blocking
  // does.
  if (!PumpUntil([&] { return f.get_mapped() && zlv::ContentFilters::Get().Ready(); }, 30)) {
    std::fprintf(stderr, "bench_blocking: the list was not compiled\n");
    return 1;
  }
  auto load = [&](bool on) {
    zlv::EngineOptions o = zlv::InternetOptions::Get().Values();
    o.blockAds = on;
    zlv::InternetOptions::Get().Change(o);
    // Gives the changed option time to take effect, outside the measured span.
    PumpUntil([] { return false; }, 0.2);
    const auto start = Clock::now();
    f.WB1.Navigate("file://" + folder + "/news.html?" + std::to_string(g_random_int()));
    // Loading may not yet be reported when Navigate returns; without this wait the next one could
    // end at once.
    PumpUntil([&] { return webkit_web_view_is_loading(f.WB1.view()); }, 5);
    PumpUntil([&] { return !webkit_web_view_is_loading(f.WB1.view()); }, 60);
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  };
  std::vector<double> on, off;
  // Alternates the two settings so that a drift in the machine's speed falls on both.
  for (int run = 0; run < runs; ++run) {
    on.push_back(load(true));
    off.push_back(load(false));
  }
  std::sort(on.begin(), on.end());
  std::sort(off.begin(), off.end());
  std::printf("blocking_load_on_ms %.1f\nblocking_load_off_ms %.1f\n", on[on.size() / 2], off[off.size() / 2]);
  window->close();
  PumpUntil([] { return false; }, 0.05);
  return 0;
}
