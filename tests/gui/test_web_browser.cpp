// The web browser control against local pages: operations, events, source, new windows.
#include <gtkmm/window.h>

#include "engine/web_browser.h"
#include "support/gui_test.h"
#include "support/panes.h"

using namespace zlv;
using zlv_test::FixtureURI;
using zlv_test::WaitUntil;

namespace {

// One browser in a window of its own, with every event it raised.
struct Harness {
  // Declared before the browser, so it is destroyed after it; the destructor body runs ahead of
  // both and takes the widget out first.
  Gtk::Window window;
  WebBrowser wb;
  int completes = 0;
  // Each report as value and maximum, in order of arrival, so the last entry is how the load
  // ended.
  std::vector<std::pair<int, int>> progress;
  std::map<int, bool> command_state;  // last report per command
  int new_window_requests = 0;
  bool refuse = false;

  Harness() {
    window.set_default_size(400, 300);
    window.set_child(wb.widget());
    // The handlers are connected before any navigation, so the first load's events are counted
    // too. They hold this, so the harness has to stay at the address where it was built.
    wb.signal_navigate_complete2().connect([this] { ++completes; });
    wb.signal_progress_change().connect([this](int v, int m) { progress.push_back({v, m}); });
    wb.signal_command_state_change().connect([this](int c, bool e) { command_state[c] = e; });
    wb.signal_new_window2().connect([this](bool& cancel) {
      ++new_window_requests;
      // Set only to refuse; otherwise the flag goes back just as the browser passed it in.
      if (refuse) cancel = true;
    });
    window.present();
  }
  ~Harness() { window.unset_child(); }

  bool Load(const std::string& page, const std::string& title) { return zlv_test::Load(wb, page, title); }
};

int VisibleToplevels() {
  int n = 0;
  // Each visible window adds 1 and each hidden one 0. The harness's own window counts as well, so
  // tests compare with an earlier count, not with a fixed number.
  for (Gtk::Window* w : Gtk::Window::list_toplevels()) n += w->get_visible();
  return n;
}

bool AVisibleToplevelIsTitled(const std::string& title) {
  for (Gtk::Window* w : Gtk::Window::list_toplevels())
    if (w->get_visible() && std::string(w->get_title()) == title) return true;
  return false;
}

}  // namespace

TEST(WebBrowser, NavigateReportsAddressTitleAndEvents) {
  Harness h;
  EXPECT_EQ(h.wb.LocationURL(), "");
  EXPECT_EQ(h.wb.LocationName(), "");
  ASSERT_TRUE(h.Load("a.html", "Page A"));
  EXPECT_EQ(h.wb.LocationURL(), FixtureURI("a.html"));
  EXPECT_GE(h.completes, 1);
  ASSERT_FALSE(h.progress.empty());
  EXPECT_EQ(h.progress.back(), std::make_pair(100, 100));
  // Looking up a command that was never reported adds it as false, so this holds with no report at
  // all or with a last report of disabled.
  EXPECT_FALSE(h.command_state[WebBrowser::kCommandBack]);

  ASSERT_TRUE(h.Load("b.html", "Page B?"));
  // The title can change before the command report arrives, so the state is waited for, not read
  // at once.
  EXPECT_TRUE(WaitUntil([&] { return h.command_state[WebBrowser::kCommandBack]; }));
  EXPECT_FALSE(h.command_state[WebBrowser::kCommandForward]);

  h.wb.GoBack();
  EXPECT_TRUE(WaitUntil([&] { return h.wb.LocationName() == "Page A"; }));
  EXPECT_TRUE(WaitUntil([&] { return h.command_state[WebBrowser::kCommandForward]; }));
  EXPECT_FALSE(h.command_state[WebBrowser::kCommandBack]);
  h.wb.GoBack();  // nowhere to go: nothing happens
  // Page A is the first entry in the history, so the extra step back has to leave the position
  // alone for this one step to reach page B.
  h.wb.GoForward();
  EXPECT_TRUE(WaitUntil([&] { return h.wb.LocationName() == "Page B?"; }));
}

TEST(WebBrowser, TitleArrivingAfterTheCommitIsReportedAgain) {
  Harness h;
  ASSERT_TRUE(h.Load("untitled.html", ""));
  // Counted after the load has settled. The wait below asks for a higher count as well as the new
  // title, so a title that changed without another event would not pass.
  const int before = h.completes;
  webkit_web_view_evaluate_javascript(h.wb.view(), "document.title = 'Later'", -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
  EXPECT_TRUE(WaitUntil([&] { return h.completes > before && h.wb.LocationName() == "Later"; }));
}

TEST(WebBrowser, HomeIsTheBuiltInStartPage) {
  Harness h;
  h.wb.GoHome();
  EXPECT_TRUE(WaitUntil([&] { return h.wb.LocationName() == "Zelvane Start Page"; }, 5));
  EXPECT_EQ(h.wb.LocationURL(), "zelvane://start/");
}

TEST(WebBrowser, SourceIsTheRootElementsMarkupAndCannotBeFaked) {
  struct Case {
    const char* page;
    const char* title;
    const char* contains;
    const char* absent;
  };
  const Case cases[] = {
      {"a.html", "Page A", "<p id=\"a\">First page</p>", "<html"},
      {"fake-source.html", "Faked", "real body", "<html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.page);
    Harness h;
    ASSERT_TRUE(h.Load(c.page, c.title));
    std::optional<std::string> source;
    bool done = false;
    // The answer comes through a callback that writes to these locals, so nothing may read source
    // until done is set.
    h.wb.ReadSource([&](std::optional<std::string> s) {
      source = s;
      done = true;
    });
    ASSERT_TRUE(WaitUntil([&] { return done; }));
    ASSERT_TRUE(source.has_value());
    EXPECT_NE(source->find(c.contains), std::string::npos) << *source;
    // The root's own tag must be missing: the source is what lies inside the element.
    EXPECT_EQ(source->find(c.absent), std::string::npos) << *source;
    EXPECT_NE(*source, "FAKED");  // the page's own scripts cannot answer for it
  }
}

TEST(WebBrowser, SourceOfAnEmptyRootIsEmpty) {
  Harness h;
  h.wb.Navigate(FixtureURI("empty-root.html"));
  // A view that has not started yet is not loading either, so a completed navigation is required
  // too.
  ASSERT_TRUE(WaitUntil([&] { return !webkit_web_view_is_loading(h.wb.view()) && h.completes > 0; }));
  std::optional<std::string> source = std::string("unset");
  bool done = false;
  h.wb.ReadSource([&](std::optional<std::string> s) {
    source = s;
    done = true;
  });
  ASSERT_TRUE(WaitUntil([&] { return done; }));
  // An empty root must give an empty string, which is different from no value.
  EXPECT_EQ(source, std::optional<std::string>(""));
}

TEST(WebBrowser, NewWindowsAreRefusedOrOpenedAsTheHandlerSays) {
  for (bool refuse : {true, false}) {
    SCOPED_TRACE(refuse ? "refused" : "allowed");
    // A new harness each round starts the request count at zero and leaves no popup from the round
    // before.
    Harness h;
    h.refuse = refuse;
    // Taken once the harness's window is up. If that is the only one, the count is 1, rises to 2
    // when the popup is allowed, and returns to 1 when it closes.
    const int windows = VisibleToplevels();
    ASSERT_TRUE(h.Load("popup.html", "ready"));
    // The middle of the 400 by 300 window. The page is clicked only once its title says it is
    // ready, and its next title tells how the request ended.
    ASSERT_TRUE(zlv_test::ClickAt(h.window, h.wb.widget(), 200, 150));
    ASSERT_TRUE(WaitUntil([&] { return h.wb.LocationName() == (refuse ? "refused" : "opened"); }));
    EXPECT_EQ(h.new_window_requests, 1);
    if (refuse) {
      // A window that should not appear gives nothing to wait for, so the loop runs a while to let
      // a late one show itself.
      zlv_test::Pump(0.3);
      EXPECT_EQ(VisibleToplevels(), windows);
    } else {
      // Shown, and showing its page: a close asked while the window still holds its first,
      // empty document was lost when the page replaced it (on a loaded machine).
      EXPECT_TRUE(WaitUntil([&] { return VisibleToplevels() == windows + 1 && AVisibleToplevelIsTitled("Page A"); }));
      // The page closes the window it opened, and the window goes.
      webkit_web_view_evaluate_javascript(h.wb.view(), "w.close()", -1, nullptr, nullptr, nullptr, nullptr, nullptr);
      EXPECT_TRUE(WaitUntil([&] { return VisibleToplevels() == windows; }));
    }
  }
}

TEST(WebBrowser, AStoppedWebProcessShowsANoticeAndRefreshBringsThePageBack) {
  Harness h;
  ASSERT_TRUE(h.Load("a.html", "Page A"));
  webkit_web_view_terminate_web_process(h.wb.view());
  EXPECT_TRUE(WaitUntil([&] { return h.wb.LocationName() == "Page stopped"; }));
  // The notice changes the title but not the address, which still names the page that Refresh has
  // to bring back.
  EXPECT_EQ(h.wb.LocationURL(), FixtureURI("a.html"));
  h.wb.Refresh();
  EXPECT_TRUE(WaitUntil([&] { return h.wb.LocationName() == "Page A"; }));
}

ZLV_GUI_TEST_MAIN()
