// The History window on a real, shown main window with 1,000,000 stored pages. Prints
// "history_window_open_ms" (from the command to the first frame with its rows, a new
// window each time), "history_window_search_ms" (from the search's text set to its
// frame, median over words common and rare) with its 90th percentile, and
// "history_window_change_ms" (from the history's change signal for a new visit to the
// frame that shows it, with the window open) with the longest. A search's frame is the
// first with a screenful of its visits, or all of them, or the words that none matches.
//
//   bench_history_window [--pages N]
//     --pages N  the pages stored (default 1000000)
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "history/frm_history.h"
#include "history/history.h"
#include "history_fill.h"
#include "shown_history.h"
#include "mainwindow/frm_main.h"

namespace {

using Clock = std::chrono::steady_clock;
using zlv_bench::Percentile;
using zlv_bench::PumpUntil;

// The rows a search's first frame shows, at the window's size.
constexpr guint kScreenful = 12;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// When the first frame painted once `ready` holds ended; nullopt when none came in time.
std::optional<Clock::time_point> FrameAfter(Gtk::Window& window, const std::function<bool()>& ready) {
  struct Paint {
    const std::function<bool()>* ready;
    bool done = false;
    Clock::time_point at;
  } paint{&ready};
  GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()));
  if (!clock) {
    if (!PumpUntil([&] { return window.get_mapped(); }, 10)) return std::nullopt;
    clock = gtk_widget_get_frame_clock(GTK_WIDGET(window.gobj()));
  }
  auto painted = +[](GdkFrameClock*, gpointer data) {
    auto* p = static_cast<Paint*>(data);
    if (!p->done && (*p->ready)()) *p = {p->ready, true, Clock::now()};
  };
  const gulong handler = g_signal_connect(clock, "after-paint", G_CALLBACK(painted), &paint);
  const bool met = PumpUntil([&] { return paint.done; }, 30);
  g_signal_handler_disconnect(clock, handler);
  if (!met) return std::nullopt;
  return paint.at;
}

}  // namespace

int main(int argc, char** argv) {
  size_t pages = 1000000;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string(argv[i]) == "--pages") pages = std::stoul(argv[i + 1]);

  const std::string path = zlv_bench::FilledHistory("history-window", pages);
  if (path.empty()) return 1;
  auto window = zlv_bench::ShownOverHistory("org.example.ZelvaneBenchHistory", "bench_history_window");
  if (!window) return 1;
  PumpUntil([] { return false; }, 1.0);  // the start-up trim's change said
  zlv::frmMain& f = *window;
  // Before the window's own, which the signal calls in the order they came.
  Clock::time_point said{};
  auto noted = zlv::History::Get().signal_changed().connect([&] { said = Clock::now(); });

  // Opened anew each time: the window made, read and drawn.
  std::vector<double> open;
  for (int round = 0; round < 5; ++round) {
    f.historyWindow.reset();
    PumpUntil([] { return false; }, 0.2);
    const Clock::time_point start = Clock::now();
    f.mnuHistory_Click();
    const auto shown = FrameAfter(*f.historyWindow, [&] {
      Gtk::Widget* first = f.historyWindow->RowWidget(0);
      return first && first->get_mapped();
    });
    if (!shown) {
      std::fprintf(stderr, "bench_history_window: the window showed no rows\n");
      return 1;
    }
    open.push_back(Ms(*shown - start));
  }
  zlv::frmHistory& h = *f.historyWindow;

  // Searches for whole words and sites, common and rare, each from the full list.
  std::set<std::string> seen;
  std::vector<std::string> words;
  const std::vector<std::string> typed = zlv_bench::TypedPrefixes();
  for (size_t i = 0; i < typed.size(); ++i)
    if ((i + 1 == typed.size() || typed[i + 1].size() <= typed[i].size()) && seen.insert(typed[i]).second)
      words.push_back(typed[i]);
  words.push_back("no such page anywhere");
  std::vector<double> search;
  for (const std::string& word : words) {
    h.txtSearch.set_text("");
    PumpUntil([&] { return h.Settled() && h.RowWidget(0); }, 30);
    PumpUntil([] { return false; }, 0.05);
    const Clock::time_point start = Clock::now();
    h.txtSearch.set_text(word);
    // A screenful of visits, or as many as there are, or the words that there are none.
    const auto shown = FrameAfter(h, [&] {
      const bool screenful = h.Model()->get_n_items() >= kScreenful;
      return (screenful || h.Settled()) && (h.RowWidget(0) ? h.RowWidget(0)->get_mapped() : h.lblEmpty.get_mapped());
    });
    if (!shown) {
      std::fprintf(stderr, "bench_history_window: no frame for the search \"%s\"\n", word.c_str());
      continue;
    }
    search.push_back(Ms(*shown - start));
  }

  // New visits with the window open, one a batch: from the change said to the frame.
  h.txtSearch.set_text("");
  PumpUntil([&] { return h.Settled() && h.RowWidget(0); }, 30);
  std::vector<double> change;
  for (int i = 0; i < 20; ++i) {
    const std::string url = "https://new" + std::to_string(i) + ".example/";
    said = {};
    zlv::History::Get().AddVisit(url, "New page " + std::to_string(i));
    const auto shown = FrameAfter(h, [&] {
      auto first = h.Model()->get_n_items() ? h.Listed().front() : zlv::HistoryVisit{};
      return first.url == url && h.RowWidget(0) && h.RowWidget(0)->get_mapped();
    });
    if (!shown || said == Clock::time_point{}) {
      std::fprintf(stderr, "bench_history_window: visit %d was not shown\n", i);
      continue;
    }
    // Counted from the change said, not from the writer's wait for its batch.
    change.push_back(Ms(*shown - said));
  }
  noted.disconnect();

  f.historyWindow.reset();
  window->close();
  PumpUntil([] { return false; }, 0.1);
  std::printf("history_window_open_ms %.2f\n", Percentile(open, 0.5));
  if (!search.empty()) {
    std::printf("history_window_search_ms %.2f\n", Percentile(search, 0.5));
    std::printf("history_window_search_p90_ms %.2f\n", Percentile(search, 0.9));
  }
  if (!change.empty()) {
    std::printf("history_window_change_ms %.2f\n", Percentile(change, 0.5));
    std::printf("history_window_change_max_ms %.2f\n", Percentile(change, 1.0));
  }
  zlv::History::Reset();
  std::string why;
  zlv::HistoryStore::Remove(path, &why);
  return 0;
}
