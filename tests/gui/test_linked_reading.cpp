// Reading the two panes together: Link Scrolling, and a pane whose links open in the
// other, through real keys, clicks, the real wheel and scrollbar in the real main window,
// under a window manager.
#include <webkit/webkit.h>

#include <cmath>
#include <string>

#include "mainwindow/frm_main.h"
#include "support/gui_test.h"
#include "support/panes.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::FixtureURI;
using zlv_test::Pump;
using zlv_test::RunScript;
using zlv_test::WaitUntil;
using zlv_test::Xdo;

namespace {

struct Shown : zlv_test::ShownMainWindow {
  double Top(Pane p) { return std::stod("0" + RunScript(WB(p).view(), "String(window.scrollY)")); }
  double Share(Pane p) {
    const double scrollable = std::stod(
        "0" + RunScript(WB(p).view(), "String(document.documentElement.scrollHeight - window.innerHeight)"));
    return scrollable > 0 ? Top(p) / scrollable : 0;
  }
  // Waits until both panes' scroll positions have held still for a while.
  void Settle() {
    double a = -1, b = -1;
    for (int i = 0; i < 40; ++i) {
      Pump(0.15);
      const double na = Top(Pane::Top), nb = Top(Pane::Bottom);
      if (na == a && nb == b) return;
      a = na;
      b = nb;
    }
  }
};

}  // namespace

TEST(LinkScrolling, PageDownAndTheWheelInEitherPaneTakeTheOtherToTheSameShareAndOffLeavesBoth) {
  Shown w;
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "tall.html"));
  ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "half-tall.html"));
  ASSERT_TRUE(w.FocusByClick(Pane::Top));
  ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "ctrl+shift+k"}));
  ASSERT_TRUE(WaitUntil([&] { return w.f.mnuLinkScrolling->Checked(); }, 5));
  Gtk::Widget* mark = zlv_test::FindInTree(w.f, [](Gtk::Widget& x) { return x.get_name() == "linkMark"; });
  ASSERT_NE(mark, nullptr);
  EXPECT_TRUE(mark->get_visible());
  Pump(0.5);  // the pages take their reporters

  // The page's scrollbar thumb, pressed in its middle and dragged down by 40 pixels.
  auto dragScrollbar = [&](Pane p) {
    Gtk::Widget& page = w.WB(p).widget();
    auto number = [&](const char* script) { return std::stod("0" + RunScript(w.WB(p).view(), script)); };
    const double height = number("String(document.documentElement.scrollHeight)"),
                 view = number("String(window.innerHeight)");
    if (height <= view) return false;
    const double x = page.get_width() - 4, y = (w.Top(p) + view / 2) / height * view;
    if (!zlv_test::PointerTo(w.f, page, x, y)) return false;
    Pump(0.3);  // the scrollbar shows under the pointer
    Xdo({"mousedown", "1"});
    Pump(0.1);
    for (int d = 10; d <= 40; d += 10) {
      zlv_test::PointerTo(w.f, page, x, y + d);
      Pump(0.05);
    }
    return Xdo({"mouseup", "1"});
  };
  struct Step {
    const char* what;
    std::vector<std::string> input;  // none: the scrollbar drag
  };
  const Step steps[] = {
      {"Page Down", {"key", "--clearmodifiers", "Next"}},
      {"Page Down again", {"key", "--clearmodifiers", "Next"}},
      {"the wheel", {"click", "--repeat", "4", "--delay", "40", "5"}},
      {"the wheel back up", {"click", "--repeat", "2", "--delay", "40", "4"}},
      {"a drag of the scrollbar", {}},
  };
  for (Pane leader : kPanes) {
    ASSERT_TRUE(w.FocusByClick(leader));
    for (const Step& s : steps) {
      SCOPED_TRACE(std::string(zlv_test::Name(leader)) + " " + s.what);
      const double before = w.Top(leader);
      ASSERT_TRUE(s.input.empty() ? dragScrollbar(leader) : Xdo(s.input));
      ASSERT_TRUE(WaitUntil([&] { return w.Top(leader) != before; }, 5));
      w.Settle();
      const double leaderTop = w.Top(leader);
      EXPECT_NEAR(w.Share(frmMain::Other(leader)), w.Share(leader), 0.02);
      // The follower's own move is not answered by the leader.
      Pump(0.5);
      EXPECT_EQ(w.Top(leader), leaderTop);
    }
  }

  // Off: a scroll of one pane leaves the other where it is.
  ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "ctrl+shift+k"}));
  ASSERT_TRUE(WaitUntil([&] { return !w.f.mnuLinkScrolling->Checked(); }, 5));
  EXPECT_FALSE(mark->get_visible());
  const double topBefore = w.Top(Pane::Top), bottomBefore = w.Top(Pane::Bottom);
  Pump(0.3);
  EXPECT_EQ(w.Top(Pane::Top), topBefore);
  EXPECT_EQ(w.Top(Pane::Bottom), bottomBefore);
  ASSERT_TRUE(w.FocusByClick(Pane::Bottom));
  ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "Next"}));
  ASSERT_TRUE(WaitUntil([&] { return w.Top(Pane::Bottom) != bottomBefore; }, 5));
  w.Settle();
  EXPECT_EQ(w.Top(Pane::Top), topBefore);
}

// Both panes at one address: the same pixels, whatever moved the leader (here an in-page
// link); a pane with nothing to scroll is left alone.
TEST(LinkScrolling, OneAddressScrollsByThePixelAndAPageThatCannotScrollIsLeftAlone) {
  Shown w;
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "tall.html"));
  ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "tall.html"));
  w.f.mnuLinkScrolling->Activate();
  ASSERT_TRUE(w.f.mnuLinkScrolling->Checked());
  Pump(0.5);
  RunScript(w.WB(Pane::Top).view(), "window.scrollTo(0, 1234)");
  EXPECT_TRUE(WaitUntil([&] { return w.Top(Pane::Bottom) == 1234; }, 5));
  RunScript(w.WB(Pane::Bottom).view(), "document.getElementById('down').click()");
  EXPECT_TRUE(WaitUntil([&] { return w.Top(Pane::Top) == w.Top(Pane::Bottom) && w.Top(Pane::Top) > 1234; }, 5));

  ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "a.html"));
  Pump(0.5);
  RunScript(w.WB(Pane::Top).view(), "window.scrollTo(0, 100)");
  w.Settle();
  EXPECT_EQ(w.Top(Pane::Bottom), 0);
  EXPECT_EQ(w.Top(Pane::Top), 100);
  w.f.mnuLinkScrolling->Activate();
}

// One wheel step in the top pane: the top page stays exactly where the wheel put it. The
// other page can scroll so little that its follow, rounded to its whole pixels, stands
// for another place of the top page: were that move reported back, the top page would
// jump there.
TEST(LinkScrolling, TheFollowersMoveIsNotEchoedBackToTheLeader) {
  Shown w;
  WebBrowser &top = w.WB(Pane::Top), &bottom = w.WB(Pane::Bottom);
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "half-tall.html"));
  ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "short-scroll.html"));
  ASSERT_TRUE(w.FocusByClick(Pane::Top));
  auto scrollable = [&](Pane p) {
    return std::stod("0" + RunScript(w.WB(p).view(), "String(document.documentElement.scrollHeight - window.innerHeight)"));
  };

  // Where one wheel step puts the top page on its own.
  ASSERT_TRUE(Xdo({"click", "5"}));
  ASSERT_TRUE(WaitUntil([&] { return w.Top(Pane::Top) > 0; }, 5));
  w.Settle();
  const double step = w.Top(Pane::Top), leaderRange = scrollable(Pane::Top);
  ASSERT_GT(leaderRange, step * 4);
  // The other page's range chosen so that its follow is at least a pixel and, rounded,
  // stands for a place of the top page at least 5 pixels from the wheel's.
  int range = 0;
  for (int r = 20; r < 400 && !range; ++r) {
    const double follow = std::round(step * r / leaderRange);
    if (follow >= 1 && std::abs(follow * leaderRange / r - step) >= 5) range = r;
  }
  ASSERT_GT(range, 0);
  RunScript(bottom.view(), "document.getElementById('block').style.height = 'calc(100vh + " + std::to_string(range) + "px)'");
  ASSERT_TRUE(WaitUntil([&] { return scrollable(Pane::Bottom) == range; }, 5));
  RunScript(top.view(), "window.scrollTo(0, 0)");
  ASSERT_TRUE(WaitUntil([&] { return w.Top(Pane::Top) == 0; }, 5));

  ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "ctrl+shift+k"}));
  ASSERT_TRUE(WaitUntil([&] { return w.f.mnuLinkScrolling->Checked(); }, 5));
  // The reporters are in both pages once a scroll of the bottom one moves the top one
  // (each try scrolls elsewhere: a page already there reports nothing); then both go
  // back to the start.
  int tries = 0;
  ASSERT_TRUE(WaitUntil(
      [&] {
        const int to = ++tries % 2 ? range : range / 2;
        RunScript(bottom.view(), "window.scrollTo(0, " + std::to_string(to) + ")");
        return WaitUntil([&] { return w.Top(Pane::Top) > 0; }, 0.5);
      },
      20));
  RunScript(bottom.view(), "window.scrollTo(0, 0)");
  ASSERT_TRUE(WaitUntil([&] { return w.Top(Pane::Top) == 0 && w.Top(Pane::Bottom) == 0; }, 5));
  w.Settle();

  ASSERT_TRUE(zlv_test::PointerTo(w.f, top.widget(), top.widget().get_width() / 2.0, top.widget().get_height() / 2.0));
  ASSERT_TRUE(Xdo({"click", "5"}));
  ASSERT_TRUE(WaitUntil([&] { return w.Top(Pane::Bottom) > 0; }, 5));
  w.Settle();
  Pump(0.5);
  EXPECT_EQ(w.Top(Pane::Top), step);
  w.f.mnuLinkScrolling->Activate();
}

// A pane's Links Open in Other Pane is its "following" action's state.
bool Following(frmMain& f, Pane p) {
  bool on = false;
  f.View(p).Action("following")->get_state(on);
  return on;
}

// On follow.html: the link to page A, the link down the page, and beside the first one
// the link to page B.
constexpr double kLinkX = 100, kToAY = 50, kInPageY = 130, kToBX = 480;

TEST(LinksOpenInOtherPane, APlainClickInAFollowingPaneOpensThereAndOnlyThere) {
  Shown w;
  frmMain& f = w.f;
  WebBrowser &top = w.WB(Pane::Top), &bottom = w.WB(Pane::Bottom);
  ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "untitled.html"));
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "follow.html"));
  ASSERT_TRUE(w.FocusByClick(Pane::Top));
  ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "ctrl+shift+f"}));
  ASSERT_TRUE(WaitUntil([&] { return Following(f, Pane::Top); }, 5));
  EXPECT_FALSE(Following(f, Pane::Bottom));
  // The last item of the pane's menu.
  EXPECT_EQ(f.Controls(Pane::Top).popupMenu->Children().back().get(), f.mnuFollowing[0]);
  const std::string panel = f.StatusBar.Panels(f.Controls(Pane::Top).titlePanel)->Text();
  EXPECT_EQ(panel.rfind("\u21AA Follow", 0), 0u) << panel;
  EXPECT_EQ(panel.substr(panel.size() - f.Controls(Pane::Top).marker.size()), f.Controls(Pane::Top).marker);
  EXPECT_EQ(f.StatusBar.Panels(f.Controls(Pane::Bottom).titlePanel)->Text().find("\u21AA"), std::string::npos);

  // A link to another page: the other pane goes there, on top of its own history.
  ASSERT_TRUE(zlv_test::ClickAt(f, top.widget(), kLinkX, kToAY));
  EXPECT_TRUE(WaitUntil([&] { return bottom.LocationURL() == FixtureURI("a.html"); }));
  Pump(0.5);
  EXPECT_EQ(top.LocationURL(), FixtureURI("follow.html"));
  EXPECT_FALSE(webkit_web_view_can_go_back(top.view()));
  WebKitBackForwardListItem* back = webkit_back_forward_list_get_back_item(webkit_web_view_get_back_forward_list(bottom.view()));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(webkit_back_forward_list_item_get_uri(back), FixtureURI("untitled.html"));

  // A form stays in its pane.
  // Sent from the keyboard, on the form's button.
  RunScript(top.view(), "document.getElementById('send').focus()");
  ASSERT_TRUE(Xdo({"key", "--clearmodifiers", "Return"}));
  EXPECT_TRUE(WaitUntil([&] { return top.LocationURL() == FixtureURI("b.html") + "?q=1"; }));
  EXPECT_EQ(bottom.LocationURL(), FixtureURI("a.html"));

  // A link within the page stays in its pane, and so does a page's own navigation.
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "follow.html"));
  ASSERT_TRUE(zlv_test::ClickAt(f, top.widget(), kLinkX, kInPageY));
  EXPECT_TRUE(WaitUntil([&] { return top.LocationURL() == FixtureURI("follow.html") + "#place"; }));
  const guint bottomHistory = webkit_back_forward_list_get_length(webkit_web_view_get_back_forward_list(bottom.view()));
  top.Navigate(FixtureURI("follow.html") + "?script");
  EXPECT_TRUE(WaitUntil([&] { return top.LocationURL() == FixtureURI("a.html"); }));
  Pump(0.3);
  EXPECT_EQ(bottom.LocationURL(), FixtureURI("a.html"));
  EXPECT_EQ(webkit_back_forward_list_get_length(webkit_web_view_get_back_forward_list(bottom.view())), bottomHistory);

  // Off again: a click goes where it is made.
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "follow.html"));
  f.mnuFollowing[0]->Activate();
  ASSERT_FALSE(Following(f, Pane::Top));
  EXPECT_EQ(f.StatusBar.Panels(f.Controls(Pane::Top).titlePanel)->Text().find("\u21AA"), std::string::npos);
  const std::string bottomBefore = bottom.LocationURL();
  ASSERT_TRUE(zlv_test::ClickAt(f, top.widget(), kLinkX, kToAY));
  EXPECT_TRUE(WaitUntil([&] { return top.LocationURL() == FixtureURI("a.html"); }));
  EXPECT_EQ(bottom.LocationURL(), bottomBefore);
}

// Shift and Alt with a click are left to the engine, as in any pane: a pane whose links
// open in the other does not send those to the other pane. A plain click on another link
// after each shows that the other pane has taken only that one.
TEST(LinksOpenInOtherPane, ShiftAndAltClicksLeaveTheOtherPaneUnchanged) {
  Shown w;
  frmMain& f = w.f;
  WebBrowser &top = w.WB(Pane::Top), &bottom = w.WB(Pane::Bottom);
  ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "untitled.html"));
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "follow.html"));
  f.View(Pane::Top).SetFollowing(true);
  WebKitBackForwardList* history = webkit_web_view_get_back_forward_list(bottom.view());
  auto behindCount = [&] {
    GList* items = webkit_back_forward_list_get_back_list(history);
    const guint n = g_list_length(items);
    g_list_free(items);
    return n;
  };
  for (const char* modifier : {"shift", "alt"}) {
    SCOPED_TRACE(modifier);
    const guint behind = behindCount();
    ASSERT_TRUE(zlv_test::PointerTo(f, top.widget(), kLinkX, kToAY));
    ASSERT_TRUE(Xdo({"keydown", modifier}));
    ASSERT_TRUE(Xdo({"click", "1"}));
    ASSERT_TRUE(Xdo({"keyup", modifier}));
    // Whatever the engine made of it in this pane is let finish, and the pane set back.
    ASSERT_TRUE(WaitUntil([&] { return zlv_test::Idle(top); }));
    Pump(0.3);
    for (Gtk::Window* extra : Gtk::Window::list_toplevels())
      if (extra != &f && extra->get_visible()) extra->close();
    if (top.LocationURL() != FixtureURI("follow.html")) ASSERT_TRUE(w.OpenFixture(Pane::Top, "follow.html"));

    ASSERT_TRUE(zlv_test::ClickAt(f, top.widget(), kToBX, kToAY));
    ASSERT_TRUE(WaitUntil([&] { return bottom.LocationURL() == FixtureURI("b.html") && zlv_test::Idle(bottom); }));
    EXPECT_EQ(behindCount(), behind + 1);
    WebKitBackForwardListItem* back = webkit_back_forward_list_get_back_item(history);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(webkit_back_forward_list_item_get_uri(back), FixtureURI("untitled.html"));
    bottom.GoBack();
    ASSERT_TRUE(WaitUntil([&] { return bottom.LocationURL() == FixtureURI("untitled.html") && zlv_test::Idle(bottom); }));
  }
}

ZLV_GUI_TEST_MAIN()
