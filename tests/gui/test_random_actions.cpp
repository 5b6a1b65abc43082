// A seeded run of random real keys and clicks over the real program, as an impatient
// user would give them: both panes and their pages, the separator, menus and title
// panels, full height, swap, side by side, find, the navigate box, over pages of a
// loopback server. It fails on a crash, on a window that stops answering, and on any
// toolkit critical or warning the program writes. The seed is printed; ZLV_RANDOM_SEED
// replays a run, ZLV_RANDOM_SECONDS makes it longer or shorter, and ZLV_RANDOM_DUMP names
// a file for the program's whole standard error and every action given.
#include <glib.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "support/gui_test.h"
#include "support/loopback_server.h"
#include "support/program_copy.h"
#include "support/stderr_lines.h"
#include "support/window_ping.h"

namespace {

// What a window manager or a user would wait for, at the most, on a loaded machine.
constexpr double kAnswerSeconds = 30;

std::string Page(const std::string& title, const std::string& body) {
  return "<!DOCTYPE html><html><head><meta charset='utf-8'><title>" + title +
         "</title><style>body{font:16px sans-serif} .tall{height:3000px;background:linear-gradient(#fff,#abc)}"
         " a{display:inline-block;margin:8px;padding:8px;background:#dde}</style></head><body>" +
         body + "</body></html>";
}

std::string Links() {
  std::string out;
  for (int i = 1; i <= 5; ++i) out += "<a href='/p" + std::to_string(i) + "'>Page " + std::to_string(i) + "</a>";
  return out + "<a href='#end'>Down</a><a href='/p3?q=x#top'>Three</a>";
}

unsigned long ParseOr(const char* text, unsigned long fallback) {
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const unsigned long v = std::strtoul(text, &end, 10);
  return end && *end == '\0' ? v : fallback;
}

struct Size {
  int width = 800, height = 600;
};

}  // namespace

TEST(RandomActions, NoCrashNoHangAndNoToolkitComplaint) {
  const unsigned long seed = ParseOr(g_getenv("ZLV_RANDOM_SEED"), std::random_device{}());
  const double seconds = static_cast<double>(ParseOr(g_getenv("ZLV_RANDOM_SECONDS"), 75));
  std::printf("random actions: seed %lu (ZLV_RANDOM_SEED=%lu replays this run)\n", seed, seed);
  std::fflush(stdout);
  RecordProperty("seed", std::to_string(seed));

  zlv_test::FramedDisplay x("1600x1200x24");
  ASSERT_TRUE(x.ready());
  zlv_test::LoopbackServer server;
  server.Serve("/p1", {Page("One", "<p>First</p>" + Links() + "<input id=t><textarea></textarea><div class=tall></div><p id=end>End</p>")});
  server.Serve("/p2", {Page("Two \u05E9\u05DC\u05D5\u05DD", "<p>Second</p>" + Links() + "<form action='/p4'><input name=q><button>Send</button></form>")});
  server.Serve("/p3", {Page("zeta \u202Egpj.exe RTL", "<p id=top>Third</p>" + Links() + "<div class=tall></div><p id=end>End</p>")});
  server.Serve("/p4", {Page("Four", "<p>Fourth, with a word to find: zelvane, zelvane.</p>" + Links())});
  server.Serve("/p5", {Page("A long title that does not fit in its panel at all, however wide the window is made",
                            Links() + "<div class=tall></div>")});
  const std::vector<std::string> pages = {server.URI("/p1"), server.URI("/p2"), server.URI("/p3"), server.URI("/p4"),
                                          server.URI("/p5")};

  const std::string folder = zlv_test::ProgramFolderWith("[Options]\nWidth=12000\nHeight=9000\n");
  zlv_test::CopyLaunch launch;
  launch.stderrFile = zlv_test::MakeTempFolder("random actions") + "/stderr.txt";
  launch.args = {pages[0], pages[2]};
  zlv_test::ProgramCopy zlv(folder, x.name(), launch);
  const std::string window = zlv.Window();
  ASSERT_FALSE(window.empty());
  const unsigned long xid = std::stoul(window);
  zlv_test::WindowPing ping(x.name());
  ASSERT_TRUE(ping.ready());
  ASSERT_TRUE(ping.Answers(xid, kAnswerSeconds));

  std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto between = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // One xdotool run; one that waits for something that never comes (a window that cannot
  // be activated) is ended, and the run goes on.
  auto xdo = [&](std::vector<std::string> args, std::string* out = nullptr) {
    args.insert(args.begin(), {"env", "DISPLAY=" + x.name(), "timeout", "10", "xdotool"});
    zlv_test::RunProgram(args, out);
  };
  Size size;
  auto measure = [&] {
    std::string geometry;
    xdo({"getwindowgeometry", "--shell", window}, &geometry);
    size.width = std::max(200, std::atoi(zlv_test::EntryValue(geometry, "WIDTH").c_str()));
    size.height = std::max(200, std::atoi(zlv_test::EntryValue(geometry, "HEIGHT").c_str()));
  };
  // A point of the window, in its own pixels; the pane area leaves out the menu bar and
  // the status bar.
  auto at = [&](int px, int py) {
    return std::vector<std::string>{"mousemove", "--window", window, std::to_string(px), std::to_string(py)};
  };
  auto inPanes = [&] { return at(between(5, size.width - 5), between(40, size.height - 40)); };
  auto then = [](std::vector<std::string> a, std::initializer_list<std::string> more) {
    a.insert(a.end(), more);
    return a;
  };
  // Closes whatever menu or list the last action may have opened, so that no letter or
  // Enter that follows can choose one of its entries.
  auto closeMenus = [&] { xdo({"key", "--clearmodifiers", "Escape", "Escape"}); };
  auto letters = [&](int n) {
    static const char kSafe[] = "qwzjkyuv";  // letters no menu entry is reached by
    std::string s;
    for (int i = 0; i < n; ++i) s += kSafe[pick(sizeof kSafe - 1)];
    return s;
  };
  const char* const kKeys[] = {
      "F6", "ctrl+shift+Up", "ctrl+shift+Down", "ctrl+shift+s", "ctrl+shift+o", "ctrl+shift+k", "ctrl+shift+f",
      "F5", "ctrl+r", "alt+Left", "alt+Right", "alt+Home", "ctrl+plus", "ctrl+minus", "ctrl+0", "Page_Down",
      "Page_Up", "Home", "End", "Tab", "shift+Tab", "ctrl+Tab", "Escape", "Down", "Up", "F11"};

  struct Action {
    const char* name;
    int weight;
    std::function<std::string()> run;  // what it did, for the log
  };
  const std::vector<Action> actions = {
      {"click", 20, [&] { auto a = then(inPanes(), {"click", "1"}); xdo(a); return a[3] + "," + a[4]; }},
      {"double click", 2, [&] { auto a = then(inPanes(), {"click", "--repeat", "2", "1"}); xdo(a); return a[3] + "," + a[4]; }},
      {"middle click", 4, [&] { auto a = then(inPanes(), {"click", "2"}); xdo(a); return a[3] + "," + a[4]; }},
      {"right click", 3,
       [&] {
         auto a = then(inPanes(), {"click", "3", "sleep", "0.2", "key", "Escape"});
         xdo(a);
         return a[3] + "," + a[4];
       }},
      {"wheel", 8,
       [&] {
         const std::string button = pick(2) ? "4" : "5", times = std::to_string(between(1, 4));
         xdo(then(inPanes(), {"click", "--repeat", times, "--delay", "30", button}));
         return button + " x" + times;
       }},
      {"drag", 5,
       [&] {
         // Mostly across the middle of the window, where the separator is.
         const int x0 = between(5, size.width - 5), y0 = between(size.height * 2 / 5, size.height * 3 / 5);
         const int x1 = between(5, size.width - 5), y1 = between(40, size.height - 40);
         xdo(then(at(x0, y0), {"mousedown", "1"}));
         for (int s = 1; s <= 4; ++s) xdo(at(x0 + (x1 - x0) * s / 4, y0 + (y1 - y0) * s / 4));
         xdo({"mouseup", "1"});
         return std::to_string(x0) + "," + std::to_string(y0) + " to " + std::to_string(x1) + "," + std::to_string(y1);
       }},
      {"key", 30,
       [&] {
         const std::string key = kKeys[pick(static_cast<int>(std::size(kKeys)))];
         xdo({"key", "--clearmodifiers", key});
         if (key == "F11") measure();
         return key;
       }},
      {"address", 6,
       [&] {
         closeMenus();
         const std::string uri = pages[pick(static_cast<int>(pages.size()))];
         xdo({"key", "--clearmodifiers", "ctrl+l"});
         xdo({"type", "--delay", std::to_string(between(5, 40)), uri});
         xdo({"key", "Return"});
         return uri;
       }},
      {"find", 5,
       [&] {
         closeMenus();
         const std::string word = pick(2) ? "zelvane" : letters(3);
         xdo({"key", "--clearmodifiers", "ctrl+f"});
         xdo({"type", "--delay", "20", word});
         xdo({"key", "Return"});
         if (pick(2)) xdo({"key", "Escape"});
         return word;
       }},
      {"type", 4,
       [&] {
         closeMenus();
         const std::string s = letters(between(1, 6));
         xdo({"type", "--delay", "15", s});
         return s;
       }},
      {"menu bar", 3,
       [&] {
         const int px = between(5, 200);
         xdo(then(at(px, 10), {"click", "1", "sleep", "0.2"}));
         if (pick(2)) xdo({"key", "Right", "Down"});
         closeMenus();
         return std::to_string(px);
       }},
      {"title panel", 3,
       [&] {
         const int px = between(5, size.width / 2);
         xdo(then(at(px, size.height - 8), {"click", "1", "sleep", "0.2"}));
         closeMenus();
         return std::to_string(px);
       }},
      {"F10", 1,
       [&] {
         xdo({"key", "--clearmodifiers", "F10", "Down", "Right"});
         closeMenus();
         return std::string();
       }},
  };
  int total = 0;
  for (const Action& a : actions) total += a.weight;

  // Every action with the time it was given, as the toolkit stamps its messages.
  std::vector<std::string> done_log;
  auto now = [] {
    GDateTime* t = g_date_time_new_now_local();
    gchar* text = g_date_time_format(t, "%H:%M:%S.%f");
    std::string out(text);
    g_free(text);
    g_date_time_unref(t);
    return out.substr(0, 12);
  };
  // The last `most` actions given up to a time (to the end when empty), for a failure's
  // message.
  auto log = [&](const std::string& until = "", size_t most = 30) {
    size_t end = done_log.size();
    if (!until.empty())
      while (end > 0 && done_log[end - 1].substr(0, 12) > until) --end;
    std::string out;
    for (size_t i = end > most ? end - most : 0; i < end; ++i) out += "  " + done_log[i] + "\n";
    return out;
  };
  auto ended = [&] { return zlv_test::WaitForExit(zlv.pid(), 0.05); };
  const auto start = std::chrono::steady_clock::now();
  int done = 0;
  while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
    if (done % 10 == 0) {
      xdo({"windowactivate", "--sync", window});
      measure();
    }
    int r = pick(total);
    const Action* a = &actions.front();
    for (const Action& c : actions) {
      if (r < c.weight) {
        a = &c;
        break;
      }
      r -= c.weight;
    }
    const std::string when = now();
    done_log.push_back(when + " " + std::to_string(done) + " " + a->name + " " + a->run());
    g_usleep(static_cast<gulong>(between(10, 120)) * 1000);
    ++done;
    if (done % 15 == 0) {
      const int status = ended();
      ASSERT_EQ(status, -1) << "the program ended (status " << status << ") after:\n" << log();
      ASSERT_TRUE(ping.Answers(xid, kAnswerSeconds)) << "the window stopped answering after:\n" << log();
    }
  }
  std::printf("random actions: %d actions in %.0f s\n", done, seconds);
  closeMenus();
  ASSERT_EQ(ended(), -1) << "the program ended after:\n" << log();
  ASSERT_TRUE(ping.Answers(xid, kAnswerSeconds)) << "the window stopped answering after:\n" << log();
  zlv.Signal(SIGTERM);
  EXPECT_EQ(zlv.Wait(kAnswerSeconds), 0);

  const std::vector<std::string> complaints = zlv_test::ToolkitComplaints(zlv_test::ReadFile(launch.stderrFile));
  // For a closer look: the program's whole standard error, then every action.
  if (const char* dump = g_getenv("ZLV_RANDOM_DUMP"))
    zlv_test::WriteFile(dump, zlv_test::ReadFile(launch.stderrFile) + "\n----\n" + log("", done_log.size()));
  // The first complaint's time ("(ZLV:123): Gtk-WARNING **: 17:37:13.834: ...").
  std::string first;
  if (!complaints.empty()) {
    const size_t stars = complaints.front().find("**: ");
    if (stars != std::string::npos) first = complaints.front().substr(stars + 4, 12);
  }
  EXPECT_TRUE(complaints.empty()) << "seed " << seed << ":\n"
                                  << zlv_test::Joined(complaints) << "the actions up to the first:\n" << log(first);
}

ZLV_GUI_TEST_MAIN()
