// The history's upkeep with a large history, through the program's own History on a
// main loop that stands for the window's: the start-up trim of old visits, Delete
// browsing data, and a close while the weekly read-through runs. Prints, for each, how
// long it took, the file's and its log's size after (and the log's largest meanwhile),
// and the main loop's longest stall while it ran (reading the suggestions as a user
// types meanwhile, every 50 ms). Needs a display: the history asks the web session
// whether this copy browses privately.
//
//   bench_history_upkeep [--pages N] [--keep-days D] [--session N]
//     --pages N      the pages stored (default 100000)
//     --keep-days D  the days kept (default 28: some seven in ten visits are older)
//     --session N    instead, N visits of new pages from an empty history, as the long
//                    session makes them, the suggestions read at every fifth: what
//                    malloc holds more at the end than after the first tenth
//                    ("history_session_heap_growth_mb")
//     --fill PATH    instead, only fills a history of --pages pages at PATH
#include <glib.h>
#include <glib/gstdio.h>
#include <gtk/gtk.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <sqlite3.h>

#include "history/history.h"
#include "history/history_store.h"
#include "history_fill.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

double Mb(const std::string& path) {
  GStatBuf st{};
  return g_stat(path.c_str(), &st) == 0 ? st.st_size / 1048576.0 : 0;
}

struct Phase {
  double seconds = 0, stallMs = 0, peakLogMb = 0;
  double readMs = 0, openMs = 0;  // the longest key's suggestions, the longest read ahead
};

// Runs the main loop until `done`, ticking every millisecond to find its longest stall.
// Meanwhile a user types a word of three keys, 150 ms apart, every five seconds, the
// box reading ahead as it opens.
Phase Watch(const std::function<bool()>& done, const std::string& log) {
  Phase p;
  const auto start = Clock::now();
  auto last = start, lastRead = start, lastLog = start;
  int key = 0;
  static const char* typed[] = {"", "k", "ka", "kal", "", "m", "mi", "min", "", "t", "tu", "tur"};
  const guint ticker = g_timeout_add(1, +[](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  while (!done()) {
    g_main_context_iteration(nullptr, TRUE);
    const auto now = Clock::now();
    p.stallMs = std::max(p.stallMs, std::chrono::duration<double, std::milli>(now - last).count());
    last = now;
    const char* next = typed[key % G_N_ELEMENTS(typed)];
    if (now - lastRead > std::chrono::milliseconds(*next ? 150 : 5000)) {
      ++key;
      if (*next) {
        zlv::History::Get().PagesWith({next}, 20);
        p.readMs = std::max(p.readMs, std::chrono::duration<double, std::milli>(Clock::now() - now).count());
      } else {
        zlv::History::Get().PrepareSuggestions();
        p.openMs = std::max(p.openMs, std::chrono::duration<double, std::milli>(Clock::now() - now).count());
      }
      lastRead = Clock::now();
    }
    if (now - lastLog > std::chrono::milliseconds(20)) {
      p.peakLogMb = std::max(p.peakLogMb, Mb(log));
      lastLog = now;
    }
  }
  g_source_remove(ticker);
  p.seconds = Seconds(start);
  return p;
}

void Say(const char* name, double value) { std::printf("%s %.3f\n", name, value); }

double HeapMb() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd) / 1048576.0;
}

void Settle() {
  zlv::History::Get().Flush();
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
}

int Session(int visits) {
  zlv::History& history = zlv::History::Get();
  double warm = 0;
  for (int i = 0; i < visits; ++i) {
    const int page = (i / 2) % 20;
    history.AddVisit("http://127.0.0.1:8080/page/" + std::to_string(page) + "?n=" + std::to_string(i),
                     "Soak page " + std::to_string(page));
    if (i % 5 == 4) {
      Settle();
      history.PrepareSuggestions();
      history.PagesWith({"soak"}, 20);
    }
    if (i + 1 == visits / 10) {
      Settle();
      warm = HeapMb();
    }
  }
  Settle();
  history.PagesWith({"soak"}, 20);
  Say("history_session_heap_growth_mb", HeapMb() - warm);
  history.Close();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  size_t pages = 100000;
  int keepDays = 28, session = 0;
  std::string fillOnly;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i];
    if (a == "--pages") pages = std::stoul(argv[i + 1]);
    if (a == "--keep-days") keepDays = std::stoi(argv[i + 1]);
    if (a == "--session") session = std::stoi(argv[i + 1]);
    if (a == "--fill") fillOnly = argv[i + 1];
  }
  if (!fillOnly.empty()) return zlv_bench::FillHistory(fillOnly, pages) ? 0 : 1;
  setvbuf(stdout, nullptr, _IOLBF, 0);
  // A user of the bench's own.
  gchar* home = g_dir_make_tmp("zlv-upkeep-XXXXXX", nullptr);
  for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
    const std::string dir = std::string(home) + "/" + v;
    g_mkdir_with_parents((dir + "/zelvane").c_str(), 0700);
    g_setenv(v, dir.c_str(), TRUE);
  }
  const std::string options = std::string(home) + "/XDG_CONFIG_HOME/zelvane/internet-options.ini";
  g_file_set_contents(options.c_str(), ("[History]\nDays=" + std::to_string(keepDays) + "\n").c_str(), -1, nullptr);
  gtk_init();
  const std::string path = zlv::History::FilePath(), log = path + "-wal";
  if (session > 0) {
    const int status = Session(session);
    std::filesystem::remove_all(home);
    g_free(home);
    return status;
  }

  auto fill = Clock::now();
  if (!zlv_bench::FillHistory(path, pages)) return 1;
  std::printf("history_upkeep_pages %zu\n", pages);
  Say("history_fill_s", Seconds(fill));
  Say("history_full_mb", Mb(path));
  // Read through at this start, as a week after the last time.
  {
    std::string why;
    auto store = zlv::HistoryStore::Open(path, zlv::HistoryStore::Access::ReadWrite, &why);
    if (!store) return 1;
    auto check = Clock::now();
    if (store->CheckWhole(g_get_real_time()) != zlv::HistoryStore::Check::Whole) return 1;
    Say("history_check_s", Seconds(check));
  }

  // The trim at the start, and the space it frees given back.
  zlv::History& history = zlv::History::Get();
  const Phase trim = Watch([&] { return !history.Upkeeping(); }, log);
  Say("history_trim_s", trim.seconds);
  Say("history_trim_stall_ms", trim.stallMs);
  Say("history_trim_key_ms", trim.readMs);
  Say("history_trim_box_open_ms", trim.openMs);
  Say("history_trim_peak_log_mb", trim.peakLogMb);
  Say("history_trim_log_mb", Mb(log));
  auto close = Clock::now();
  history.Close();
  Say("history_trim_close_ms", Seconds(close) * 1000);
  Say("history_trim_file_mb", Mb(path));
  Say("history_trim_log_closed_mb", Mb(log));

  // Delete browsing data: the call returns once the rows are gone; the space follows.
  history.Visits("", 1);  // opened again
  Watch([&] { return !history.Upkeeping(); }, log);
  Phase clear;
  const Phase cleared = Watch(
      [&, asked = false]() mutable {
        if (!asked) {
          asked = true;
          auto call = Clock::now();
          history.Clear();
          clear.seconds = Seconds(call);
        }
        return !history.Upkeeping();
      },
      log);
  Say("history_clear_call_ms", clear.seconds * 1000);
  Say("history_clear_s", cleared.seconds);
  Say("history_clear_stall_ms", cleared.stallMs);
  Say("history_clear_key_ms", cleared.readMs);
  Say("history_clear_box_open_ms", cleared.openMs);
  Say("history_clear_peak_log_mb", cleared.peakLogMb);
  close = Clock::now();
  history.Close();
  Say("history_clear_close_ms", Seconds(close) * 1000);
  Say("history_clear_file_mb", Mb(path));
  Say("history_clear_log_closed_mb", Mb(log));

  // A start a week after the last read-through, and a close right after it.
  if (!zlv_bench::FillHistory(path, pages)) return 1;
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK ||
      sqlite3_exec(db, "DELETE FROM store_notes", nullptr, nullptr, nullptr) != SQLITE_OK)
    return 1;
  sqlite3_close(db);
  const auto open = Clock::now();
  Watch([&] { return !history.Visits("", 1).empty(); }, log);
  Say("history_open_ms", Seconds(open) * 1000);
  Watch([&] { return Seconds(open) > 0.3; }, log);
  close = Clock::now();
  history.Close();
  Say("history_close_in_check_ms", Seconds(close) * 1000);
  Say("history_close_in_check_log_mb", Mb(log));
  // The bench's user goes, a large file with it.
  std::filesystem::remove_all(home);
  g_free(home);
  return 0;
}
