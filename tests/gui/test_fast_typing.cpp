// Typing into the navigate box as fast as dictation and auto-type tools do, with real keys
// through the X server, against a history whose addresses begin as the typed ones do: the
// box completes and drops its completions all along, and every address still reaches the
// server exactly as it was typed.
#include <gtkmm/entry.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "history/history.h"
#include "mainwindow/frm_main.h"
#include "options/internet_options.h"
#include "support/gui_test.h"
#include "support/loopback_server.h"
#include "support/panes.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::Idle;
using zlv_test::WaitUntil;

namespace {

// Runs xdotool while the main loop goes on, so the keys come while the program works, as
// a person's do (a blocking run would hand them all over at once afterwards).
bool XdoLive(const std::vector<std::string>& args, double seconds = 120) {
  std::vector<std::string> words = {"xdotool"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<gchar*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  GPid pid = 0;
  if (!g_spawn_async(nullptr, argv.data(), nullptr, GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                     nullptr, nullptr, &pid, nullptr))
    return false;
  int status = 0;
  const bool ended = WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, seconds);
  if (!ended) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Keeps every processor busy while it lives: the program then gets its turns late and
// keys pile up between them.
class CpuHog {
 public:
  CpuHog() {
    const unsigned n = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < n; ++i)
      threads_.emplace_back([this] {
        volatile unsigned long spin = 0;
        while (!stop_.load(std::memory_order_relaxed)) ++spin;
      });
  }
  ~CpuHog() {
    stop_ = true;
    for (std::thread& t : threads_) t.join();
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<std::thread> threads_;
};

// The paths served, each ending in ';' so that no typed address begins another one: what
// is typed can only be completed while it is typed, never after the last key.
struct Site {
  zlv_test::LoopbackServer server;
  std::vector<std::string> visited, typed;

  Site() {
    const char* words[] = {"os", "calendar", "tutorial", "appetite", "ocean", "calm", "tutor", "apple"};
    for (int i = 0; i < 100; ++i) {
      std::string path;
      switch (i % 4) {
        case 0: path = "/target" + std::to_string(i % 5) + ".html?d=" + std::to_string(i) + ";"; break;
        case 1: path = "/library/" + std::string(words[i % 8]) + ".html?v" + std::to_string(i / 8) + ";"; break;
        case 2: path = "/a.htm?" + std::to_string(i) + ";"; break;
        default: path = "/p" + std::to_string(i % 13) + ".html?d" + std::to_string(i) + ";"; break;
      }
      // Now and then the whole address, scheme and all; mostly as people type it.
      typed.push_back((i % 5 == 3 ? "http://127.0.0.1:" : "127.0.0.1:") + std::to_string(server.Port()) + path);
    }
    // The history holds an address of each family that the typed ones begin alike.
    for (const char* path : {"/target3.html?d=3;", "/library/os.html;", "/library/calendar.html;",
                             "/a.html;", "/a.htm?1;", "/p11.html?d5;", "/p1.html?d20;"})
      visited.push_back(server.URI(path));
    for (const char* page : {"/target0.html", "/target1.html", "/target2.html", "/target3.html", "/target4.html",
                             "/a.html", "/a.htm"})
      Serve(page);
    for (const char* w : words) Serve("/library/" + std::string(w) + ".html");
    Serve("/library/os.html;");
    Serve("/library/calendar.html;");
    for (int n = 0; n < 13; ++n) Serve("/p" + std::to_string(n) + ".html");
  }
  void Serve(const std::string& path) {
    server.Serve(path, {"<!DOCTYPE html><title>Page</title><p>" + path});
  }
};

// The target the server is sent for a typed address: its path and query.
std::string TargetOf(const std::string& typed) {
  const size_t host = typed.find("127.0.0.1:");
  return typed.substr(typed.find('/', host));
}

// Types each address into the top box at the given delay per key, Enter straight after
// the last key, and checks what reached the server.
// `completions` counts the completions the box made on the way.
void TypeEach(zlv_test::ShownMainWindow& w, Site& site, const std::vector<std::string>& typed,
              const std::function<int(size_t)>& delay, int& completions) {
  frmMain& f = w.f;
  size_t seen = site.server.Targets().size();
  int wrong = 0;
  // A selection that does not start at the beginning is a completed rest.
  sigc::connection watch = f.txtTNavigate.property_selection_bound().signal_changed().connect([&] {
    int a = 0, b = 0;
    if (f.txtTNavigate.get_selection_bounds(a, b) && a > 0) ++completions;
  });
  for (size_t i = 0; i < typed.size(); ++i) {
    SCOPED_TRACE(typed[i]);
    ASSERT_TRUE(XdoLive({"key", "--clearmodifiers", "ctrl+l"}));
    ASSERT_TRUE(WaitUntil([&] { return f.picTNavigateBox.get_visible() && zlv_test::FocusWithin(f, f.txtTNavigate); },
                          30));
    // A line end is typed as Enter, straight after the last key.
    ASSERT_TRUE(XdoLive({"type", "--delay", std::to_string(delay(i)), typed[i] + "\r"}));
    const std::string want = TargetOf(typed[i]);
    std::vector<std::string> arrived;
    // Whatever came for the page (the site's icon aside) since the last address.
    auto pages = [&] {
      arrived.clear();
      const std::vector<std::string> all = site.server.Targets();
      for (size_t k = seen; k < all.size(); ++k)
        if (all[k] != "/favicon.ico") arrived.push_back(all[k]);
      return !arrived.empty();
    };
    ASSERT_TRUE(WaitUntil(pages, 30)) << "nothing reached the server; the box holds " << f.txtTNavigate.get_text();
    ASSERT_TRUE(WaitUntil([&] { return Idle(f.WB1) && !f.picTNavigateBox.get_visible(); }, 30));
    pages();
    seen = site.server.Targets().size();
    if (arrived != std::vector<std::string>{want}) {
      ++wrong;
      ADD_FAILURE() << "typed " << want << ", the server was sent " << testing::PrintToString(arrived);
    }
    EXPECT_EQ(f.WB1.LocationURL(), "http://" + typed[i].substr(typed[i].find("127.0.0.1:")));
  }
  EXPECT_EQ(wrong, 0) << "of " << typed.size() << " addresses";
  watch.disconnect();
  testing::Test::RecordProperty("completions", completions);
}

struct FastTyping : testing::Test {
  Site site;
  zlv_test::ShownMainWindow w;
  int completions = 0;
  void SetUp() override {
    InternetOptions::Get().Change(EngineOptions{});
    for (const std::string& uri : site.visited) ASSERT_TRUE(zlv_test::Open(w.f.WB1, uri)) << uri;
    History::Get().Flush();
    ASSERT_TRUE(zlv_test::Xdo({"windowfocus", "--sync", std::to_string(zlv_test::XWindowOf(w.f))}));
    ASSERT_TRUE(w.FocusByClick(Pane::Top));
  }
};

}  // namespace

TEST_F(FastTyping, AtThreeToTenMillisecondsAKeyEveryAddressArrivesAsTyped) {
  TypeEach(w, site, site.typed, [](size_t i) { return int(3 + i % 8); }, completions);
}

TEST_F(FastTyping, AtFortyMillisecondsAKeyOnABusyMachineEveryAddressArrivesAsTyped) {
  CpuHog hog;
  // At this pace the box has time to complete as the keys come: that is what is tried.
  TypeEach(w, site, site.typed, [](size_t) { return 40; }, completions);
  EXPECT_GT(completions, 0);
}

ZLV_GUI_TEST_MAIN()
