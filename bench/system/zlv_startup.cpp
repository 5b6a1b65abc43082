// The program's real start-up and shut-down (the same code as ZLV), with a hook that
// reports the instant both panes have completed their first navigation, and how long the
// close spends from the close request to the end of the settings work.
#include <glib-object.h>
#include <gtk/gtk.h>

#include <chrono>
#include <cstdio>

#include "mainwindow/application.h"
#include "mainwindow/frm_main.h"
#include "ready_report.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Watch {
  GtkWindow* main = nullptr;
  bool top = false, bottom = false, reported = false;
  Clock::time_point close_requested{};
} g_watch;

void PaneCompleted(bool& pane) {
  pane = true;
  if (g_watch.top && g_watch.bottom && !g_watch.reported) {
    g_watch.reported = true;
    zlv_bench::ReportReady();
  }
}

// Runs before any handler of the signal, so before the window's own unload.
gboolean OnCloseRequest(GSignalInvocationHint*, guint n, const GValue* values, gpointer) {
  if (n > 0 && g_value_get_object(&values[0]) == G_OBJECT(g_watch.main) &&
      g_watch.close_requested == Clock::time_point{})
    g_watch.close_requested = Clock::now();
  return TRUE;
}

}  // namespace

int main(int argc, char* argv[]) {
  return zlv::RunZelvane(argc, argv, [](zlv::frmMain& window) {
    g_watch.main = window.gobj();
    window.WB1.signal_navigate_complete2().connect([] { PaneCompleted(g_watch.top); });
    window.WB2.signal_navigate_complete2().connect([] { PaneCompleted(g_watch.bottom); });
    g_signal_add_emission_hook(g_signal_lookup("close-request", GTK_TYPE_WINDOW), 0, OnCloseRequest, nullptr,
                               nullptr);
    window.signal_unloaded().connect([] {
      if (g_watch.close_requested == Clock::time_point{}) return;
      const std::chrono::duration<double, std::milli> spent = Clock::now() - g_watch.close_requested;
      printf("unload_ms %.3f\n", spent.count());
      fflush(stdout);
    });
  });
}
