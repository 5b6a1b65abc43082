// A page that takes ever more memory ends in the pane's notice, under a small limit the
// test sets before the first view is made, and is ended soon after it passes it.
#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/web_session.h"
#include "support/browser_window.h"

using zlv_test::BrowserWindow;

namespace {

constexpr unsigned kLimitMiB = 500;

struct ProcessStatus {
  std::string name;
  long parent = 0, rssKiB = 0;  // anonymous memory: what the page takes, not the libraries
};

ProcessStatus StatusOf(long pid) {
  ProcessStatus st;
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    std::istringstream in(line);
    std::string key;
    in >> key;
    if (key == "Name:") in >> st.name;
    if (key == "PPid:") in >> st.parent;
    if (key == "RssAnon:") in >> st.rssKiB;
  }
  return st;
}

// The most anonymous memory held by any of this test's web processes (started through the
// engine's sandbox, so further down than its children), in MiB.
long LargestWebProcessMiB() {
  long largest = 0;
  DIR* proc = opendir("/proc");
  if (!proc) return 0;
  while (dirent* e = readdir(proc)) {
    const long pid = std::atol(e->d_name);
    if (pid <= 0) continue;
    const ProcessStatus st = StatusOf(pid);
    if (st.name.rfind("WebKitWebProces", 0) != 0) continue;
    for (long up = st.parent; up > 1; up = StatusOf(up).parent)
      if (up == getpid()) {
        largest = std::max(largest, st.rssKiB / 1024);
        break;
      }
  }
  closedir(proc);
  return largest;
}

}  // namespace

TEST(MemoryLimit, ARunawayPageIsEndedSoonAfterTheLimitAndThePaneGoesOn) {
  BrowserWindow b;
  // Up to a little below the limit at once, then on slowly enough to be caught.
  b.wb.Navigate(zlv_test::FixtureURI("runaway.html") + "?burst=" + std::to_string(kLimitMiB * 3 / 4));
  ASSERT_TRUE(b.WaitForTitle("growing"));
  long largest = 0;
  gint64 measured = 0;
  ASSERT_TRUE(zlv_test::WaitUntil(
      [&] {
        if (g_get_monotonic_time() - measured > 20000) {  // every 20 ms
          measured = g_get_monotonic_time();
          largest = std::max(largest, LargestWebProcessMiB());
        }
        return b.wb.LocationName() == "Page stopped";
      },
      60));
  EXPECT_LE(largest, kLimitMiB * 11 / 10) << "the page went that far past the limit";
  EXPECT_GT(largest, kLimitMiB / 2) << "the page was not measured while it grew";
  EXPECT_NE(b.Eval("document.body.innerText").find("used too much memory"), std::string::npos);
  b.wb.Navigate(zlv_test::FixtureURI("a.html"));
  EXPECT_TRUE(b.WaitForTitle("Page A"));
}

int main(int argc, char** argv) {
  zlv_test::InitGuiTests(argc, argv);
  zlv::SetWebProcessMemoryLimit(kLimitMiB);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
