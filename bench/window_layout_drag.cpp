// One separator drag step and one resize layout on a real, shown main window: the
// writes to the controls only. The toolkit lays out and paints later, once per frame.
#include <benchmark/benchmark.h>
#include <glib.h>
#include <gtkmm/application.h>

#include <chrono>
#include <memory>
#include <string>

#include "mainwindow/drag.h"
#include "mainwindow/frm_main.h"
#include "views/web_views.h"

namespace {

zlv::frmMain* g_window = nullptr;

void Pump(double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(1000);
  }
}

// A left-button move that carries the separator 300 twips down, then back up, so
// every step moves it (and the panes and navigate boxes with it).
void BM_ApplyDrag(benchmark::State& state) {
  zlv::frmMain& f = *g_window;
  f.DragStartY = 15;
  float dy = 300;
  for (auto _ : state) {
    f.ApplyDrag(zlv::kLeftButton, 15 + dy);
    dy = -dy;
  }
  Pump(0.1);  // let the toolkit catch up before the next benchmark
}
BENCHMARK(BM_ApplyDrag);

// A move with the right button held: measured, compared, nothing written.
void BM_ApplyDragRightButton(benchmark::State& state) {
  zlv::frmMain& f = *g_window;
  for (auto _ : state) f.ApplyDrag(zlv::kRightButton, 315);
}
BENCHMARK(BM_ApplyDragRightButton);

// What a drag step spends on asking for the window's outer height: its frame comes
// from the X server each time.
void BM_OuterHeight(benchmark::State& state) {
  zlv::frmMain& f = *g_window;
  for (auto _ : state) benchmark::DoNotOptimize(f.Height());
}
BENCHMARK(BM_OuterHeight);

// The sixteen layout steps, as one resize notification runs them.
void BM_ApplyLayout(benchmark::State& state) {
  zlv::frmMain& f = *g_window;
  for (auto _ : state) f.ApplyLayout();
  Pump(0.1);
}
BENCHMARK(BM_ApplyLayout);

}  // namespace

int main(int argc, char** argv) {
  // The browser panes keep their data under the user's folders: use throwaway ones.
  gchar* root = g_dir_make_tmp("zlv-bench-XXXXXX", nullptr);
  for (const char* var : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"}) {
    const std::string dir = std::string(root) + "/" + var;
    g_mkdir_with_parents(dir.c_str(), 0700);
    g_setenv(var, dir.c_str(), TRUE);
  }
  g_free(root);

  // The toolkit starts as in the window tests: registered, never run; the loop is ours.
  auto app = Gtk::Application::create("org.example.ZelvaneBench", Gio::Application::Flags::NON_UNIQUE);
  app->register_application();
  gtk_init();
  zlv::InstallWebViews();

  // No settings are read or written.
  auto none = [](zlv::frmMain&) {};
  auto window = std::make_unique<zlv::frmMain>(zlv::frmMain::Steps{none, none, none, none});
  g_window = window.get();
  window->set_default_size(800, 600);
  window->present();
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!(window->get_mapped() && window->ClientWidth() > 0) && std::chrono::steady_clock::now() < end)
    g_main_context_iteration(nullptr, FALSE);
  if (!window->get_mapped()) return 1;
  Pump(0.3);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  window->close();
  Pump(0.05);
  return 0;
}
