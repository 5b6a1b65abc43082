#include "soak_driver.h"

#include <malloc.h>
#include <time.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

namespace zlv_bench {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

[[noreturn]] void Fail(const std::string& why) {
  fprintf(stderr, "drive: %s\n", why.c_str());
  fflush(stdout);
  _exit(1);
}

std::string Env(const char* name, const char* fallback = "") {
  const char* v = getenv(name);
  return v && *v ? v : fallback;
}

// CPU time of the whole process (every thread), in milliseconds.
double CpuMs() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Bytes the program holds from malloc, to tell a leak from memory mapped for other ends.
long HeapInUseKb() {
  const struct mallinfo2 m = mallinfo2();
  return long((m.uordblks + m.hblkhd) / 1024);
}

// Resident kB by what is mapped: a file, a named region, or anonymous memory.
std::map<std::string, long> RssByMapping() {
  std::map<std::string, long> out;
  std::ifstream smaps("/proc/self/smaps");
  std::string line, name;
  while (std::getline(smaps, line)) {
    if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 16) {
      // "start-end perms offset dev inode [name]"
      size_t at = 0;
      for (int field = 0; field < 5 && at != std::string::npos; ++field) at = line.find_first_of(' ', line.find_first_not_of(' ', at));
      name = at == std::string::npos ? "" : line.substr(line.find_first_not_of(' ', at) == std::string::npos ? line.size() : line.find_first_not_of(' ', at));
      if (name.empty()) name = "[anonymous]";
    } else if (line.rfind("Rss:", 0) == 0) {
      out[name] += atol(line.c_str() + 4);
    }
  }
  return out;
}

long RssKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// What each view's loads have come to, as WebKit reports them.
struct LoadWatch {
  int finished = 0;
  bool failed = false;
  Clock::time_point at[WEBKIT_LOAD_FINISHED + 1];  // when each load event last came
};

void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  static_cast<LoadWatch*>(data)->at[event] = Clock::now();
  if (event == WEBKIT_LOAD_FINISHED) ++static_cast<LoadWatch*>(data)->finished;
}

gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
  fprintf(stderr, "drive: %s: %s\n", uri, error->message);
  static_cast<LoadWatch*>(data)->failed = true;
  return FALSE;
}

// A page's process that ends during the drive is reported: the pane then shows a notice
// of its own, which the next navigation cancels.
void OnProcessEnded(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer) {
  const char* uri = webkit_web_view_get_uri(view);
  fprintf(stderr, "drive: the web process of %s ended (%s)\n", uri ? uri : "a view with no page",
          reason == WEBKIT_WEB_PROCESS_CRASHED                 ? "crashed"
          : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "over the memory limit"
                                                               : "ended by the program");
}

struct Drive {
  DriveSide side;
  LoadWatch watch[2];
  std::string origin;
  double navCpuMs = 0;  // the process's CPU time spent during the timed navigations
  int navFrames = 0;     // the window's frames drawn during them
  double lastCpuMs = 0;  // those of the last navigation alone, for the trace
  int lastFrames = 0;
  Clock::time_point lastStart;  // when the last navigation began

  // Starts the navigation and returns the milliseconds to its load having finished.
  double TimedNavigation(int pane, const std::string& uri, bool byBox) {
    LoadWatch& w = watch[pane];
    const int before = w.finished;
    w.failed = false;
    const double cpu0 = CpuMs();
    GdkFrameClock* clock = gtk_widget_get_frame_clock(side.window);
    const gint64 frames0 = clock ? gdk_frame_clock_get_frame_counter(clock) : 0;
    const Clock::time_point t0 = lastStart = Clock::now();
    (byBox ? side.navigateByBox : side.navigate)(pane, uri);
    WaitFor([&] { return w.finished > before; }, ("the load of " + uri).c_str());
    const double ms = MsSince(t0);
    lastCpuMs = CpuMs() - cpu0;
    lastFrames = clock ? int(gdk_frame_clock_get_frame_counter(clock) - frames0) : 0;
    navCpuMs += lastCpuMs;
    navFrames += lastFrames;
    const char* now = webkit_web_view_get_uri(side.views[pane]);
    if (w.failed || !now || uri != now)
      Fail("the load of " + uri + (w.failed ? " failed" : " ended at " + std::string(now ? now : "nothing")));
    return ms;
  }

  void Settle() {
    // What the last step set off (a redraw, a window going) is done before memory is read.
    WaitFrames(side.window, 3);
    const Clock::time_point t0 = Clock::now();
    while (MsSince(t0) < 300) g_main_context_iteration(nullptr, FALSE), g_usleep(1000);
  }

  // Where the last navigation's time went: the page arriving and its load, and the UI's share.
  void TraceLoad(int p) {
    auto at = [&](WebKitLoadEvent e) { return std::chrono::duration<double, std::milli>(watch[p].at[e] - lastStart).count(); };
    fprintf(stderr, "pane %d (%dx%d px) started %.1f committed %.1f finished %.1f ms cpu_ms %.1f frames %d\n", p,
            gtk_widget_get_width(GTK_WIDGET(side.views[p])), gtk_widget_get_height(GTK_WIDGET(side.views[p])),
            at(WEBKIT_LOAD_STARTED), at(WEBKIT_LOAD_COMMITTED), at(WEBKIT_LOAD_FINISHED), lastCpuMs, lastFrames);
  }

  void Soak();
  void BigPage();
  void RealPage();
};

// How many of `total` fall on step i of n, spread evenly over the steps.
int Share(int total, int i, int n) {
  return int(int64_t(i + 1) * total / n - int64_t(i) * total / n);
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

double Mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return v.empty() ? 0 : s / double(v.size());
}

void Drive::Soak() {
  const double scale = std::clamp(atof(Env("ZLV_SOAK_SCALE", "1").c_str()), 0.001, 100.0);
  auto count = [scale](int full) { return std::max(1, int(std::lround(full * scale))); };
  // The full session: 1,000 navigations alternating between the panes (every 25th to the
  // big page), 200 of them typed into a navigate box; 200 source windows; 1,000 favorite
  // captions; 100 shows and hides of the strips. Each kind is spread evenly over the
  // navigations.
  const int navigations = std::max(10, count(1000));
  const int byBox = count(200), sources = count(200), captions = count(1000), strips = count(100);
  const int warmup = navigations / 10;
  // The program's other steps, all of them or those ZLV_SOAK_OPS names (box, src, cap,
  // strip; "none" for navigations alone), to find which one costs.
  const std::string ops = Env("ZLV_SOAK_OPS");
  auto runs = [&](const char* step) {
    return side.navigateByBox && (ops.empty() || ops.find(step) != std::string::npos);
  };
  const bool trace = !Env("ZLV_SOAK_TRACE").empty();

  std::vector<double> small_ms, big_ms, all_ms;
  long warm_kb = 0, warm_heap_kb = 0;
  const bool maps = !Env("ZLV_SOAK_MAPS").empty();
  std::map<std::string, long> warm_maps;
  int caption_no = 0;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < navigations; ++i) {
    const int pane = i % 2;
    const bool big = i % 25 == 12;
    const std::string uri = origin + (big ? std::string("/big") : "/page/" + std::to_string((i / 2) % 20)) +
                            "?n=" + std::to_string(i);
    const bool viaBox = runs("box") && Share(byBox, i, navigations) > 0;
    if (viaBox) side.openBox(pane);
    const double ms = TimedNavigation(pane, uri, viaBox);
    all_ms.push_back(ms);
    (big ? big_ms : small_ms).push_back(ms);
    if (trace)
      fprintf(stderr, "nav %d pane %d big %d box %d ms %.3f cpu_ms %.3f frames %d\n", i, pane, big, viaBox, ms,
              lastCpuMs, lastFrames);

    // The source of a small page: the pane just loaded, or the other one after a big page.
    if (runs("src"))
      for (int k = Share(sources, i, navigations); k > 0; --k) side.viewSourceOpenClose(big ? 1 - pane : pane);
    if (runs("cap"))
      for (int k = Share(captions, i, navigations); k > 0; --k) side.setFavoriteCaption(caption_no++);
    if (runs("strip"))
      for (int k = Share(strips, i, navigations); k > 0; --k) {
        side.showStrips(true);
        WaitFrames(side.window, 2);
        side.showStrips(false);
        WaitFrames(side.window, 1);
      }
    if (i + 1 == warmup) {
      Settle();
      warm_kb = RssKb();
      warm_heap_kb = HeapInUseKb();
      if (maps) warm_maps = RssByMapping();
    }
  }
  Settle();
  const long end_kb = RssKb();
  const long end_heap_kb = HeapInUseKb();
  if (maps) {
    // Where the growth is, largest first, on stderr.
    std::vector<std::pair<long, std::string>> grown;
    for (const auto& [name, kb] : RssByMapping()) grown.push_back({kb - warm_maps[name], name});
    std::sort(grown.rbegin(), grown.rend());
    for (size_t k = 0; k < grown.size() && k < 12; ++k)
      fprintf(stderr, "grown %ld kB: %s\n", grown[k].first, grown[k].second.c_str());
  }
  printf("soak_navigations %d\n", navigations);
  printf("soak_nav_mean_ms %.3f\n", Mean(all_ms));
  printf("soak_nav_median_ms %.3f\n", Median(small_ms));
  printf("soak_big_median_ms %.3f\n", Median(big_ms));
  printf("soak_nav_ui_cpu_ms %.3f\n", navCpuMs / navigations);
  printf("soak_nav_frames %.2f\n", double(navFrames) / navigations);
  printf("soak_rss_warm_kb %ld\n", warm_kb);
  printf("soak_rss_end_kb %ld\n", end_kb);
  printf("soak_rss_growth_kb %ld\n", end_kb - warm_kb);
  printf("soak_heap_growth_kb %ld\n", end_heap_kb - warm_heap_kb);
  printf("soak_seconds %.1f\n", MsSince(start) / 1000);
  fflush(stdout);
}

void Drive::BigPage() {
  const int repeats = std::clamp(atoi(Env("ZLV_BIG_REPEATS", "3").c_str()), 1, 100);
  for (int r = 0; r < repeats; ++r) {
    if (r > 0) {
      const int before = watch[0].finished;
      side.goHome(0);
      WaitFor([&] { return watch[0].finished > before; }, "the start page again");
    }
    Settle();
    printf("big_page_ms %.3f\n", TimedNavigation(0, origin + "/big?n=" + std::to_string(r), false));
    if (!Env("ZLV_SOAK_TRACE").empty()) TraceLoad(0);
  }
  fflush(stdout);
}

// Both panes open the documentation page at once, as a user opening the same reference
// in each would; then the program stays as it is for launch_probe to read its memory and
// close it.
void Drive::RealPage() {
  Settle();
  const int before[2] = {watch[0].finished, watch[1].finished};
  const Clock::time_point t0 = Clock::now();
  for (int p = 0; p < 2; ++p) {
    watch[p].failed = false;
    side.navigate(p, origin + "/docs?pane=" + std::to_string(p));
  }
  WaitFor([&] { return watch[0].finished > before[0] && watch[1].finished > before[1]; }, "the documentation page");
  const double ms = MsSince(t0);
  if (watch[0].failed || watch[1].failed) Fail("the documentation page failed to load");
  printf("real_page_ms %.3f\n", ms);
  // Where each pane's time went: the new page's process starting, the page arriving, its load.
  lastStart = t0;
  if (!Env("ZLV_SOAK_TRACE").empty())
    for (int p = 0; p < 2; ++p) TraceLoad(p);
  fflush(stdout);
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  printf("ready %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  fflush(stdout);
}

}  // namespace

bool DriveRequested() { return !Env("ZLV_DRIVE").empty(); }

void WaitFor(const std::function<bool()>& condition, const char* what, double seconds) {
  const Clock::time_point t0 = Clock::now();
  // Wakes the loop now and then, so the time limit holds when nothing else happens.
  const guint wake = g_timeout_add(250, [](gpointer) { return gboolean(G_SOURCE_CONTINUE); }, nullptr);
  while (!condition()) {
    if (MsSince(t0) > seconds * 1000) Fail(std::string("timed out waiting for ") + what);
    g_main_context_iteration(nullptr, TRUE);
  }
  g_source_remove(wake);
}

void WaitFrames(GtkWidget* widget, int frames) {
  int ticks = 0;
  const guint id = gtk_widget_add_tick_callback(
      widget,
      [](GtkWidget*, GdkFrameClock*, gpointer n) -> gboolean {
        ++*static_cast<int*>(n);
        return G_SOURCE_CONTINUE;
      },
      &ticks, nullptr);
  WaitFor([&] { return ticks >= frames; }, "frames", 10);
  gtk_widget_remove_tick_callback(widget, id);
}

void StartDrive(DriveSide side) {
  const std::string mode = Env("ZLV_DRIVE");
  auto drive = std::make_shared<Drive>();
  drive->side = std::move(side);
  drive->origin = Env("ZLV_SOAK_ORIGIN");
  if (mode != "soak" && mode != "big" && mode != "real") Fail("ZLV_DRIVE is soak, big or real, not " + mode);
  if (drive->origin.empty()) Fail("ZLV_SOAK_ORIGIN names no server");
  for (int p = 0; p < 2; ++p) {
    g_signal_connect(drive->side.views[p], "load-changed", G_CALLBACK(OnLoadChanged), &drive->watch[p]);
    g_signal_connect(drive->side.views[p], "load-failed", G_CALLBACK(OnLoadFailed), &drive->watch[p]);
    g_signal_connect(drive->side.views[p], "web-process-terminated", G_CALLBACK(OnProcessEnded), &drive->watch[p]);
  }
  // The drive runs from the main loop, in loops of its own, once the program is up.
  auto* held = new std::shared_ptr<Drive>(drive);
  g_idle_add_once(
      [](gpointer data) {
        std::unique_ptr<std::shared_ptr<Drive>> d(static_cast<std::shared_ptr<Drive>*>(data));
        Drive& drive = **d;
        WaitFor([&] { return drive.watch[0].finished > 0 && drive.watch[1].finished > 0; }, "the start pages");
        WaitFor([&] { return gtk_widget_get_mapped(drive.side.window); }, "the window");
        const std::string mode = Env("ZLV_DRIVE");
        if (mode == "real") {
          drive.RealPage();
          return;  // launch_probe closes the window
        }
        if (mode == "soak")
          drive.Soak();
        else
          drive.BigPage();
        for (int p = 0; p < 2; ++p) g_signal_handlers_disconnect_by_data(drive.side.views[p], &drive.watch[p]);
        drive.side.finish();
      },
      held);
}

}  // namespace zlv_bench
