// A pane that is not shown, while the other has the whole window, gets nothing: not the
// keyboard, not a find bar, not a command or a link; whatever is meant for it shows it
// first. Driven by real keys and clicks, with the toolkit's complaints read from standard
// error.
#include <webkit/webkit.h>

#include <functional>
#include <string>
#include <vector>

#include "mainwindow/frm_main.h"
#include "support/gui_test.h"
#include "support/panes.h"
#include "support/shown_main_window.h"
#include "support/stderr_lines.h"

using namespace zlv;
using zlv_test::FixtureURI;
using zlv_test::Pump;
using zlv_test::WaitUntil;
using zlv_test::Xdo;

namespace {

// On follow.html: the link to page A.
constexpr double kLinkX = 100, kToAY = 50;

// Whether the window shows the pane: not while the other pane has the whole window.
bool Shows(frmMain& f, Pane p) { return !f.FullHeightPane() || *f.FullHeightPane() == p; }

struct Shown : zlv_test::ShownMainWindow {
  bool Key(const std::string& keys) { return zlv_test::Key(keys); }
  bool TopHasTheWindow() {
    return f.FullHeightPane() == Pane::Top && !WB(Pane::Bottom).widget().get_visible() &&
           WB(Pane::Top).widget().get_height() > f.client.get_height() / 2;
  }
  bool Hidden(Pane p) { return !Shows(f, p) && !WB(p).widget().get_mapped(); }
};

// Every load the pane starts, and whether the pane was on screen then.
struct LoadWatch {
  std::vector<bool> shownAtStart;
  frmMain* f;
  Pane pane;
  gulong handler = 0;
  WebKitWebView* view;
  LoadWatch(frmMain& window, Pane p) : f(&window), pane(p), view(window.Controls(p).WB->view()) {
    handler = g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer self) {
                                 auto* w = static_cast<LoadWatch*>(self);
                                 if (e == WEBKIT_LOAD_STARTED) w->shownAtStart.push_back(Shows(*w->f, w->pane));
                               }),
                               this);
  }
  ~LoadWatch() { g_signal_handler_disconnect(view, handler); }
};

}  // namespace

// The top pane full height, its links opening in the other pane: F6 and Ctrl+F stay with
// the top pane, a find bar open in the bottom pane goes out of sight with it, and every
// way of sending the bottom pane a page brings it back before it loads anything.
TEST(HiddenPane, GetsNoKeyboardNoFindBarAndNoPageWhileTheOtherHasTheWindow) {
  zlv_test::StderrCapture capture;
  {
    Shown w;
    frmMain& f = w.f;
    WebBrowser &top = w.WB(Pane::Top), &bottom = w.WB(Pane::Bottom);
    ASSERT_TRUE(w.OpenFixture(Pane::Top, "follow.html"));
    ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "untitled.html"));

    // A find bar left open in the bottom pane.
    ASSERT_TRUE(w.FocusByClick(Pane::Bottom));
    ASSERT_TRUE(w.Key("ctrl+f"));
    ASSERT_TRUE(WaitUntil([&] { return f.View(Pane::Bottom).findBar && f.View(Pane::Bottom).findBar->get_mapped(); }));
    ASSERT_TRUE(w.FocusByClick(Pane::Top));
    ASSERT_TRUE(w.Key("ctrl+shift+f"));
    ASSERT_TRUE(WaitUntil([&] { return top.Following(); }));

    LoadWatch loads(f, Pane::Bottom);
    struct Way {
      const char* what;
      std::function<bool()> send;
      std::string lands;  // where the bottom pane ends up
    };
    const Way ways[] = {
        {"a plain click in the following pane",
         [&] { return zlv_test::ClickAt(f, top.widget(), kLinkX, kToAY); }, FixtureURI("a.html")},
        {"Back in the hidden pane's own menu", [&] { return f.activate_action("bottom.back"); },
         FixtureURI("untitled.html")},
        {"a middle click",
         [&] { return zlv_test::PointerTo(f, top.widget(), kLinkX, kToAY) && Xdo({"click", "2"}); },
         FixtureURI("a.html")},
    };
    for (const Way& way : ways) {
      SCOPED_TRACE(way.what);
      ASSERT_TRUE(w.FocusByClick(Pane::Top));
      ASSERT_TRUE(w.Key("ctrl+shift+Up"));
      ASSERT_TRUE(WaitUntil([&] { return w.TopHasTheWindow(); }));
      EXPECT_TRUE(w.Hidden(Pane::Bottom));
      EXPECT_FALSE(f.View(Pane::Bottom).findBar->get_mapped());

      // F6 from the navigate box: back to the page shown, not to the hidden one.
      ASSERT_TRUE(w.Key("ctrl+l"));
      ASSERT_TRUE(WaitUntil([&] { return zlv_test::FocusWithin(f, f.txtTNavigate); }));
      ASSERT_TRUE(w.Key("F6"));
      ASSERT_TRUE(WaitUntil([&] { return top.widget().has_focus(); }));
      EXPECT_EQ(f.FocusedPane(), Pane::Top);
      EXPECT_FALSE(f.View(Pane::Bottom).FocusMarkShown());
      ASSERT_TRUE(w.Key("F6"));
      Pump(0.3);  // a second F6 has nowhere else to go
      EXPECT_TRUE(top.widget().has_focus());
      EXPECT_EQ(f.FocusedPane(), Pane::Top);

      // Ctrl+F finds in the page shown.
      ASSERT_TRUE(w.Key("ctrl+f"));
      ASSERT_TRUE(WaitUntil([&] { return f.View(Pane::Top).findBar && f.View(Pane::Top).findBar->get_mapped(); }));
      EXPECT_TRUE(zlv_test::FocusWithin(f, f.View(Pane::Top).findBar->Entry()));
      EXPECT_FALSE(f.View(Pane::Bottom).findBar->get_mapped());
      ASSERT_TRUE(w.Key("Escape"));
      ASSERT_TRUE(WaitUntil([&] { return !f.View(Pane::Top).findBar->get_visible(); }));
      EXPECT_TRUE(w.Hidden(Pane::Bottom));

      // The page for the hidden pane shows it, and opens there.
      const size_t before = loads.shownAtStart.size();
      ASSERT_TRUE(way.send());
      ASSERT_TRUE(WaitUntil([&] { return bottom.LocationURL() == way.lands && zlv_test::Idle(bottom); }));
      EXPECT_FALSE(f.FullHeightPane().has_value());
      EXPECT_TRUE(bottom.widget().get_mapped());
      // Its find bar is back as it was left.
      EXPECT_TRUE(f.View(Pane::Bottom).findBar->get_mapped());
      EXPECT_EQ(top.LocationURL(), FixtureURI("follow.html"));
      ASSERT_GT(loads.shownAtStart.size(), before);
      for (size_t i = before; i < loads.shownAtStart.size(); ++i) EXPECT_TRUE(loads.shownAtStart[i]) << i;
    }

    // The pages trade panes while the top one has the window: it keeps the window, now
    // showing the page it took, with the keyboard on it; Ctrl+F finds there.
    SCOPED_TRACE("Swap Panes");
    ASSERT_TRUE(w.FocusByClick(Pane::Top));
    ASSERT_TRUE(w.Key("ctrl+shift+Up"));
    ASSERT_TRUE(WaitUntil([&] { return w.TopHasTheWindow(); }));
    const std::string took = bottom.LocationURL();
    ASSERT_TRUE(w.Key("ctrl+shift+s"));
    ASSERT_TRUE(WaitUntil([&] { return top.LocationURL() == took && top.widget().get_mapped() && w.TopHasTheWindow(); }));
    EXPECT_TRUE(w.Hidden(Pane::Bottom));
    EXPECT_TRUE(WaitUntil([&] { return top.widget().has_focus(); }));
    ASSERT_TRUE(w.Key("ctrl+f"));
    ASSERT_TRUE(WaitUntil([&] { return f.View(Pane::Top).findBar->get_mapped(); }));
    EXPECT_TRUE(zlv_test::FocusWithin(f, f.View(Pane::Top).findBar->Entry()));
    ASSERT_TRUE(w.Key("Escape"));
    ASSERT_TRUE(w.Key("ctrl+shift+Up"));
    ASSERT_TRUE(WaitUntil([&] { return !f.FullHeightPane() && bottom.widget().get_mapped() && top.widget().get_mapped(); }));
  }
  const std::vector<std::string> complaints = zlv_test::ToolkitComplaints(capture.Stop());
  EXPECT_TRUE(complaints.empty()) << zlv_test::Joined(complaints);
}

ZLV_GUI_TEST_MAIN()
