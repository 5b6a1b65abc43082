// What a reader of two panes uses beside navigation, in the real main window and with
// real input: a link opened in the other pane, find in page, zoom, where a link leads,
// and the pages' own new windows.
#include <gtkmm/label.h>

#include <cmath>
#include <functional>

#include <string>
#include <vector>

#include "mainwindow/frm_main.h"
#include "support/gui_test.h"
#include "support/loopback_server.h"
#include "support/panes.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::FixtureURI;
using zlv_test::Key;
using zlv_test::Load;
using zlv_test::Name;
using zlv_test::Other;
using zlv_test::PointerTo;
using zlv_test::Pump;
using zlv_test::WaitForFrame;
using zlv_test::WaitUntil;
using zlv_test::Xdo;

namespace {

struct Shown : zlv_test::ShownMainWindow {
  PaneView& View(Pane p) { return f.View(p); }
  unsigned History(Pane p) { return webkit_back_forward_list_get_length(webkit_web_view_get_back_forward_list(WB(p).view())); }
};

// On links.html: the block link to page B, the one that opens the page again in a new
// window, and a bare spot beside them.
constexpr double kLinkX = 100, kLinkY = 50, kNewWindowLinkY = 130, kLongLinkY = 200;
constexpr double kBareX = 500, kBareY = 60;

TwipsRect RectOf(frmMain& f, const Gtk::Widget& w) { return f.client.Rect(w).value_or(TwipsRect{-1, -1, -1, -1}); }

// The pages' new windows now on screen.
// The page of a page's own window.
Gtk::Widget* PageIn(Gtk::Window& window) {
  return zlv_test::FindInTree(window, [](Gtk::Widget& w) { return WEBKIT_IS_WEB_VIEW(w.gobj()); });
}

std::vector<Gtk::Window*> OtherWindows(const Gtk::Window& main) {
  std::vector<Gtk::Window*> found;
  for (Gtk::Window* w : Gtk::Window::list_toplevels())
    if (w != &main && w->get_visible() && PageIn(*w)) found.push_back(w);
  return found;
}

// A shown widget below the root that passes the test, depth first.
Gtk::Widget* FindWidget(Gtk::Widget& root, const std::function<bool(Gtk::Widget&)>& test) {
  for (Gtk::Widget* w = root.get_first_child(); w; w = w->get_next_sibling()) {
    if (!w->get_visible()) continue;
    if (test(*w)) return w;
    if (Gtk::Widget* found = FindWidget(*w, test)) return found;
  }
  return nullptr;
}

// Opens the page's context menu on the point with a right click and clicks the entry.
bool ChooseFromContextMenu(Gtk::Window& window, Gtk::Widget& view, double x, double y, const std::string& entry) {
  if (!PointerTo(window, view, x, y) || !Xdo({"click", "3"})) return false;
  Gtk::Widget* item = nullptr;
  Gtk::Widget* popover = nullptr;
  WaitUntil([&] {
    popover = FindWidget(view, [](Gtk::Widget& w) { return GTK_IS_POPOVER(w.gobj()) && w.get_mapped(); });
    item = popover ? FindWidget(*popover, [&](Gtk::Widget& w) {
      auto* label = dynamic_cast<Gtk::Label*>(&w);
      return label && label->get_text().raw() == entry;
    }) : nullptr;
    return item != nullptr;
  }, 5);
  if (!item) return false;
  WaitForFrame(*popover);  // placed on screen
  // The entry's middle, in the menu's own surface.
  double sx = 0, sy = 0;
  gtk_native_get_surface_transform(GTK_NATIVE(popover->gobj()), &sx, &sy);
  graphene_point_t in = GRAPHENE_POINT_INIT(item->get_width() / 2.0f, item->get_height() / 2.0f), out{};
  if (!gtk_widget_compute_point(item->gobj(), popover->gobj(), &in, &out)) return false;
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(popover->gobj()));
  return Xdo({"mousemove", "--window", std::to_string(zlv_test::XWindowOf(surface)),
                        std::to_string(static_cast<int>(out.x + sx)), std::to_string(static_cast<int>(out.y + sy)),
                        "click", "1"});
}

}  // namespace

TEST(OpenLinkInOtherPane, MiddleClickCtrlClickAndMenuEntryOpenTheLinkThereAndLeaveThisPaneAlone) {
  struct Case {
    Pane from;
    std::vector<std::string> click;  // empty: the context menu's entry
  };
  const Case cases[] = {
      {Pane::Top, {"click", "2"}},
      {Pane::Bottom, {"click", "2"}},
      {Pane::Top, {"keydown", "ctrl", "click", "1", "keyup", "ctrl"}},
      {Pane::Top, {}},
      {Pane::Bottom, {}},
  };
  Shown s;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(Name(c.from)) + " " + (c.click.empty() ? "menu" : c.click[1]));
    const Pane to = Other(c.from);
    ASSERT_TRUE(Load(s.f, c.from, "links.html", "Links"));
    ASSERT_TRUE(Load(s.f, to, "a.html", "Page A"));
    const unsigned fromHistory = s.History(c.from), toHistory = s.History(to);
    if (c.click.empty())
      ASSERT_TRUE(ChooseFromContextMenu(s.f, s.WB(c.from).widget(), kLinkX, kLinkY, "Open Link in Other Pane"));
    else
      ASSERT_TRUE(PointerTo(s.f, s.WB(c.from).widget(), kLinkX, kLinkY) && Xdo(c.click));
    EXPECT_TRUE(WaitUntil([&] { return s.WB(to).LocationName() == "Page B?"; }));
    EXPECT_EQ(s.WB(to).LocationURL(), FixtureURI("b.html"));
    EXPECT_EQ(s.History(to), toHistory + 1);  // the other pane's own history goes on
    Pump(0.3);
    EXPECT_EQ(s.WB(c.from).LocationURL(), FixtureURI("links.html"));
    EXPECT_EQ(s.History(c.from), fromHistory);
  }
}

// After Swap Panes a page's "other pane" is the other one of the pane it is now in.
TEST(OpenLinkInOtherPane, AfterASwapOpensInThePaneOtherThanTheOneThePageIsNowIn) {
  Shown s;
  for (bool menu : {false, true}) {
    SCOPED_TRACE(menu ? "menu" : "middle click");
    ASSERT_TRUE(Load(s.f, Pane::Top, "links.html", "Links"));
    ASSERT_TRUE(Load(s.f, Pane::Bottom, "a.html", "Page A"));
    s.f.menus.Actions()->activate_action("swap-panes");
    ASSERT_TRUE(WaitUntil([&] { return s.WB(Pane::Bottom).LocationName() == "Links"; }));
    Gtk::Widget& links = s.WB(Pane::Bottom).widget();
    if (menu)
      ASSERT_TRUE(ChooseFromContextMenu(s.f, links, kLinkX, kLinkY, "Open Link in Other Pane"));
    else
      ASSERT_TRUE(PointerTo(s.f, links, kLinkX, kLinkY) && Xdo({"click", "2"}));
    EXPECT_TRUE(WaitUntil([&] { return s.WB(Pane::Top).LocationName() == "Page B?"; }));
    Pump(0.3);
    EXPECT_EQ(s.WB(Pane::Bottom).LocationURL(), FixtureURI("links.html"));
  }
}

// The find bar and the navigate box are their pane's: swapped, the bar stays where it
// was and finds in the page the pane took, and a box shows that page's address unless
// the user typed another. The zoom is the page's and goes with it.
TEST(SwapPanes, FindBarAndNavigateBoxStayWithTheirPaneAndTheZoomGoesWithThePage) {
  zlv_test::LoopbackServer server;
  server.Serve("/plain", {"<!DOCTYPE html><title>Plain</title><p>No fruit here."});
  Shown s;
  ASSERT_TRUE(Load(s.f, Pane::Top, "links.html", "Links"));
  s.WB(Pane::Bottom).Navigate(server.URI("/plain"));
  ASSERT_TRUE(WaitUntil([&] { return s.WB(Pane::Bottom).LocationName() == "Plain"; }));
  s.WB(Pane::Top).SetFocus();
  ASSERT_TRUE(PointerTo(s.f, s.WB(Pane::Top).widget(), kBareX, kBareY));
  ASSERT_TRUE(Key("ctrl+plus"));
  ASSERT_TRUE(WaitUntil([&] { return std::abs(s.WB(Pane::Top).Zoom() - 1.1) < 1e-6; }));
  ASSERT_TRUE(Key("ctrl+f"));
  ASSERT_TRUE(WaitUntil([&] { return s.View(Pane::Top).findBar && s.View(Pane::Top).findBar->get_visible(); }));
  FindBar& bar = *s.View(Pane::Top).findBar;
  ASSERT_TRUE(Xdo({"type", "--delay", "30", "kiwi"}));
  ASSERT_TRUE(WaitUntil([&] { return bar.CountText() == "1 of 3"; })) << bar.CountText();
  s.f.View(Pane::Top).OpenNavigateBox();
  s.f.View(Pane::Bottom).OpenNavigateBox();
  s.f.txtBNavigate.set_text("typed");
  auto marked = [&](Gtk::Entry& box) { return box.get_icon_paintable(Gtk::Entry::IconPosition::PRIMARY) != nullptr; };
  ASSERT_FALSE(marked(s.f.txtTNavigate));

  struct Case {
    const char* topPage;
    const char* count;
    double topZoom, bottomZoom;
    std::string topBox;
    bool topMarked;
  };
  for (const Case& c : {Case{"Plain", "Not found", 1.0, 1.1, server.URI("/plain"), true},
                        Case{"Links", "1 of 3", 1.1, 1.0, FixtureURI("links.html"), false}}) {
    SCOPED_TRACE(c.topPage);
    s.f.menus.Actions()->activate_action("swap-panes");
    ASSERT_TRUE(WaitUntil([&] { return s.WB(Pane::Top).LocationName() == c.topPage; }));
    EXPECT_TRUE(WaitUntil([&] { return bar.CountText() == c.count; })) << bar.CountText();
    EXPECT_TRUE(bar.get_visible());
    EXPECT_FALSE(s.View(Pane::Bottom).findBar);
    WaitForFrame(s.f);  // laid out
    const TwipsRect page = RectOf(s.f, s.WB(Pane::Top).widget()), at = RectOf(s.f, bar);
    EXPECT_FLOAT_EQ(at.top, page.top);
    EXPECT_NEAR(s.WB(Pane::Top).Zoom(), c.topZoom, 1e-6);
    EXPECT_NEAR(s.WB(Pane::Bottom).Zoom(), c.bottomZoom, 1e-6);
    EXPECT_EQ(std::string(s.f.txtTNavigate.get_text()), c.topBox);
    EXPECT_EQ(marked(s.f.txtTNavigate), c.topMarked);
    EXPECT_EQ(std::string(s.f.txtBNavigate.get_text()), "typed");
  }
}

TEST(FindInPage, CountsTheMatchesStepsRoundThemAndSaysWhenThereAreNone) {
  Shown s;
  // Built at the first Ctrl+F, not before.
  for (Pane p : kPanes) EXPECT_FALSE(s.View(p).findBar) << Name(p);
  for (Pane p : kPanes) {
    SCOPED_TRACE(Name(p));
    ASSERT_TRUE(Load(s.f, p, "links.html", "Links"));
    s.WB(p).SetFocus();
    // The pointer over the pane, so the keys go to this window.
    ASSERT_TRUE(PointerTo(s.f, s.WB(p).widget(), kBareX, kBareY));
    ASSERT_TRUE(Key("ctrl+f"));
    ASSERT_TRUE(WaitUntil([&] { return s.View(p).findBar && s.View(p).findBar->get_visible(); }));
    FindBar& bar = *s.View(p).findBar;
    EXPECT_TRUE(WaitUntil([&] {
      Gtk::Widget* focus = s.f.get_focus();
      return focus && (focus == &bar.Entry() || focus->is_ancestor(bar.Entry()));
    }));

    // At the pane's edge away from the separator.
    WaitForFrame(s.f);  // laid out
    const TwipsRect page = RectOf(s.f, s.WB(p).widget()), at = RectOf(s.f, bar);
    if (p == Pane::Top)
      EXPECT_FLOAT_EQ(at.top, page.top);
    else
      EXPECT_FLOAT_EQ(at.top + at.height, page.top + page.height);
    EXPECT_GT(at.width, 0);
    EXPECT_LE(at.left + at.width, page.left + page.width);

    ASSERT_TRUE(Xdo({"type", "--delay", "30", "kiwi"}));
    EXPECT_TRUE(WaitUntil([&] { return bar.CountText() == "1 of 3"; })) << bar.CountText();
    const std::pair<const char*, const char*> steps[] = {
        {"Return", "2 of 3"}, {"Return", "3 of 3"}, {"Return", "1 of 3"}, {"shift+Return", "3 of 3"}};
    for (auto [key, count] : steps) {
      ASSERT_TRUE(Key(key));
      EXPECT_TRUE(WaitUntil([&] { return bar.CountText() == count; })) << key << ": " << bar.CountText();
    }

    ASSERT_TRUE(Key("ctrl+a"));
    ASSERT_TRUE(Xdo({"type", "--delay", "30", "durian"}));
    EXPECT_TRUE(WaitUntil([&] { return bar.CountText() == "Not found"; })) << bar.CountText();

    ASSERT_TRUE(Key("Escape"));
    EXPECT_TRUE(WaitUntil([&] { return !bar.get_visible() && s.WB(p).widget().has_focus(); }));
    EXPECT_EQ(s.f.FocusedPane(), p);
    // The other pane got no bar of its own.
    EXPECT_FALSE(s.View(Other(p)).findBar && s.View(Other(p)).findBar->get_visible());
    EXPECT_EQ(s.WB(p).LocationURL(), FixtureURI("links.html"));
  }
}

TEST(Zoom, KeysAndCtrlScrollZoomOnePaneAndEachSiteKeepsItsLevel) {
  Shown s;
  ASSERT_TRUE(Load(s.f, Pane::Top, "links.html", "Links"));
  ASSERT_TRUE(Load(s.f, Pane::Bottom, "links.html", "Links"));
  auto zoomIs = [&](Pane p, double level) {
    return WaitUntil([&] { return std::abs(s.WB(p).Zoom() - level) < 1e-6; }, 5);
  };

  // Keys act on the focused pane only.
  s.WB(Pane::Bottom).SetFocus();
  ASSERT_TRUE(PointerTo(s.f, s.WB(Pane::Bottom).widget(), kBareX, kBareY));
  ASSERT_TRUE(Key("ctrl+plus"));
  ASSERT_TRUE(Key("ctrl+equal"));
  EXPECT_TRUE(zoomIs(Pane::Bottom, 1.25));
  EXPECT_TRUE(zoomIs(Pane::Top, 1.0));

  // The wheel with Ctrl acts on the pane under the pointer, focused or not.
  ASSERT_TRUE(PointerTo(s.f, s.WB(Pane::Top).widget(), kBareX, kBareY) &&
              Xdo({"keydown", "ctrl", "click", "4", "keyup", "ctrl"}));
  EXPECT_TRUE(zoomIs(Pane::Top, 1.1));
  EXPECT_TRUE(zoomIs(Pane::Bottom, 1.25));
  ASSERT_TRUE(PointerTo(s.f, s.WB(Pane::Top).widget(), kBareX, kBareY) &&
              Xdo({"keydown", "ctrl", "click", "5", "click", "5", "keyup", "ctrl"}));
  EXPECT_TRUE(zoomIs(Pane::Top, 0.9));

  ASSERT_TRUE(Key("ctrl+minus"));
  EXPECT_TRUE(zoomIs(Pane::Bottom, 1.1));
  ASSERT_TRUE(Key("ctrl+0"));
  EXPECT_TRUE(zoomIs(Pane::Bottom, 1.0));
  EXPECT_TRUE(zoomIs(Pane::Top, 0.9));

  // The level goes with the site: another site opens at its own size, and a page of
  // the zoomed site opens at that site's level, in either pane.
  s.WB(Pane::Top).SetFocus();
  ASSERT_TRUE(Key("ctrl+plus"));  // local pages: 1.0
  ASSERT_TRUE(Key("ctrl+plus"));  // 1.1
  EXPECT_TRUE(zoomIs(Pane::Top, 1.1));
  s.WB(Pane::Top).GoHome();
  EXPECT_TRUE(WaitUntil([&] { return s.WB(Pane::Top).LocationURL() == "zelvane://start/"; }));
  EXPECT_TRUE(zoomIs(Pane::Top, 1.0));
  ASSERT_TRUE(Load(s.f, Pane::Top, "b.html", "Page B?"));
  EXPECT_TRUE(zoomIs(Pane::Top, 1.1));
  ASSERT_TRUE(Load(s.f, Pane::Bottom, "a.html", "Page A"));
  EXPECT_TRUE(zoomIs(Pane::Bottom, 1.1));
}

TEST(LinkHover, ShowsWhereTheLinkLeadsInThePanesBottomLeftCornerUntilThePointerLeaves) {
  Shown s;
  // Built at the first link pointed at, not before.
  for (Pane p : kPanes) EXPECT_FALSE(s.View(p).linkHover) << Name(p);
  for (Pane p : kPanes) {
    SCOPED_TRACE(Name(p));
    ASSERT_TRUE(Load(s.f, p, "links.html", "Links"));
    ASSERT_TRUE(PointerTo(s.f, s.WB(p).widget(), kLinkX, kLinkY));
    ASSERT_TRUE(WaitUntil([&] { return s.View(p).linkHover && s.View(p).linkHover->get_visible(); }));
    LinkLabel& label = *s.View(p).linkHover;
    EXPECT_EQ(label.get_text().raw(), FixtureURI("b.html"));
    WaitForFrame(s.f);  // laid out
    const TwipsRect page = RectOf(s.f, s.WB(p).widget()), at = RectOf(s.f, label);
    EXPECT_FLOAT_EQ(at.left, page.left);
    EXPECT_FLOAT_EQ(at.top + at.height, page.top + page.height);
    EXPECT_LT(at.width, page.width);

    ASSERT_TRUE(PointerTo(s.f, s.WB(p).widget(), kBareX, kBareY));
    EXPECT_TRUE(WaitUntil([&] { return !label.get_visible(); }));
    // Back over the link, then off the page altogether.
    ASSERT_TRUE(PointerTo(s.f, s.WB(p).widget(), kLinkX, kLinkY));
    ASSERT_TRUE(WaitUntil([&] { return label.get_visible(); }));
    ASSERT_TRUE(Xdo({"mousemove", "1590", "1190"}));
    EXPECT_TRUE(WaitUntil([&] { return !label.get_visible(); }));

    // A link of 200,000 characters shows its start, cut short.
    ASSERT_TRUE(PointerTo(s.f, s.WB(p).widget(), kLinkX, kLongLinkY));
    ASSERT_TRUE(WaitUntil([&] { return label.get_visible(); }));
    const std::string shown = label.get_text();
    EXPECT_EQ(shown.rfind("https://example.org/xxxx", 0), 0u) << shown.substr(0, 40);
    EXPECT_LT(shown.size(), 4096u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
  }
}

TEST(PagesNewWindow, HasThePagesTitleOpensItsLinksInAPaneAndClosesWithCtrlW) {
  Shown s;
  ASSERT_TRUE(Load(s.f, Pane::Top, "links.html", "Links"));
  ASSERT_TRUE(Load(s.f, Pane::Bottom, "a.html", "Page A"));
  ASSERT_TRUE(PointerTo(s.f, s.WB(Pane::Top).widget(), kLinkX, kNewWindowLinkY) && Xdo({"click", "1"}));
  ASSERT_TRUE(WaitUntil([&] { return OtherWindows(s.f).size() == 1; }));
  Gtk::Window& popup = *OtherWindows(s.f).front();
  EXPECT_TRUE(WaitUntil([&] { return popup.get_title() == "Links"; })) << popup.get_title();
  Gtk::Widget& view = *PageIn(popup);
  ASSERT_TRUE(WaitUntil([&] { return !webkit_web_view_is_loading(WEBKIT_WEB_VIEW(view.gobj())); }));

  ASSERT_TRUE(ChooseFromContextMenu(popup, view, kLinkX, kLinkY, "Open Link in Bottom Pane"));
  EXPECT_TRUE(WaitUntil([&] { return s.WB(Pane::Bottom).LocationURL() == FixtureURI("b.html"); }));
  EXPECT_EQ(s.WB(Pane::Top).LocationURL(), FixtureURI("links.html"));
  EXPECT_STREQ(webkit_web_view_get_uri(WEBKIT_WEB_VIEW(view.gobj())), FixtureURI("links.html").c_str());

  ASSERT_TRUE(PointerTo(popup, view, kBareX, kBareY));
  ASSERT_TRUE(Key("ctrl+w"));
  EXPECT_TRUE(WaitUntil([&] { return OtherWindows(s.f).empty(); }));
}

ZLV_GUI_TEST_MAIN()
