/*
 * Checks how the main window's two panes are laid out, in twips, stacked by ComputeLayout or next
 * to each other by ComputeSideBySideLayout. Each test fills an input with the client size and the
 * old separator place, calls the function and compares the returned geometry field by field, so no
 * window is opened. Tables drive both resize tests, and a field that a case leaves out takes the
 * default of the input type. Size corrections come back as optionals, where nullopt asks for no
 * correction, and a minimized window gives a result whose acts is false.
 */
#include "mainwindow/layout.h"

#include <gtest/gtest.h>

namespace zlv {
namespace {

// Compares the four values exactly, with no tolerance, and goes on after a mismatch, so one run
// shows every edge that is off. The trace adds the caller's label to a failure, which otherwise
// would point only at these shared lines.
void ExpectRect(const TwipsRect& got, const TwipsRect& want, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
}

// One row of the stacked table. Designated initializers name only what matters to the case, so a
// changed default in LayoutInput or LayoutResult also changes what the rows mean.
struct LayoutCase {
  const char* name;
  LayoutInput in;
  LayoutResult want;
};

// Every case starts from a separator that is off-size and off-origin, so a
// result that reuses the old separator geometry shows up.
constexpr float kOldSepLeft = 120, kOldSepWidth = 5000;

// The resize rules of the stacked layout. The minimum is 10560 by 5670, tested on the client size,
// and each axis is corrected on its own: a client of 10440 by 8220 gets an outer width of 10560
// and no outer height. The panes still follow the client size as it is now, not the corrected one.
TEST(ComputeLayout, ResizeTable) {
  // The bottom pane gets what is left below the separator and above the status bar: 8220 - 330 -
  // 3285 = 4605, where 330 is the default status bar and 3285 the separator's default top plus
  // height. In full screen the 330 is not taken off, so 5400 leaves 2115. A progress bar sits
  // inside its status panel: left + 30, width - 35, and the bar's height - 65, so a panel at 100,
  // 900 wide, in a bar of 400 gives {130, 50, 865, 335}.
  const LayoutCase cases[] = {
      {"default window: too narrow, tall enough, 4605 bottom pane",
       {.clientWidth = 10440, .clientHeight = 8220, .separatorLeft = kOldSepLeft,
        .separatorWidth = kOldSepWidth},
       {.acts = true, .outerWidth = 10560, .outerHeight = std::nullopt,
        .topPaneWidth = 10440, .bottomPaneWidth = 10440, .bottomPaneHeight = 4605,
        .separatorWidth = 10440, .separatorLeft = 0,
        .topProgress = {2030, 50, 1565, 265}, .bottomProgress = {5630, 50, 1565, 265},
        .bottomStripLeft = 10440 - 2355}},
      {"one pixel under both minimums",
       {.clientWidth = 10545, .clientHeight = 5655, .separatorLeft = kOldSepLeft,
        .separatorWidth = kOldSepWidth},
       {.acts = true, .outerWidth = 10560, .outerHeight = 5670,
        .topPaneWidth = 10545, .bottomPaneWidth = 10545, .bottomPaneHeight = 5655 - 3615,
        .separatorWidth = 10545, .separatorLeft = 0,
        .topProgress = {2030, 50, 1565, 265}, .bottomProgress = {5630, 50, 1565, 265},
        .bottomStripLeft = 10545 - 2355}},
      {"exactly at both minimums: no correction",
       {.clientWidth = 10560, .clientHeight = 5670, .separatorLeft = kOldSepLeft,
        .separatorWidth = kOldSepWidth},
       {.acts = true, .outerWidth = std::nullopt, .outerHeight = std::nullopt,
        .topPaneWidth = 10560, .bottomPaneWidth = 10560, .bottomPaneHeight = 5670 - 3615,
        .separatorWidth = 10560, .separatorLeft = 0,
        .topProgress = {2030, 50, 1565, 265}, .bottomProgress = {5630, 50, 1565, 265},
        .bottomStripLeft = 10560 - 2355}},
      {"maximized still reports the corrections",
       {.windowState = WindowState::Maximized, .clientWidth = 10545, .clientHeight = 5655,
        .separatorLeft = kOldSepLeft, .separatorWidth = kOldSepWidth},
       {.acts = true, .outerWidth = 10560, .outerHeight = 5670,
        .topPaneWidth = 10545, .bottomPaneWidth = 10545, .bottomPaneHeight = 5655 - 3615,
        .separatorWidth = 10545, .separatorLeft = 0,
        .topProgress = {2030, 50, 1565, 265}, .bottomProgress = {5630, 50, 1565, 265},
        .bottomStripLeft = 10545 - 2355}},
      {"short window: negative bottom height passed through, own panels and status bar",
       {.clientWidth = 15000, .clientHeight = 3000, .separatorLeft = kOldSepLeft,
        .separatorWidth = kOldSepWidth, .statusBarHeight = 400, .panel2Left = 100,
        .panel2Width = 900, .panel4Left = 7000, .panel4Width = 3000, .bottomStripWidth = 1000},
       {.acts = true, .outerWidth = std::nullopt, .outerHeight = 5670,
        .topPaneWidth = 15000, .bottomPaneWidth = 15000, .bottomPaneHeight = -685,
        .separatorWidth = 15000, .separatorLeft = 0,
        .topProgress = {130, 50, 865, 335}, .bottomProgress = {7030, 50, 2965, 335},
        .bottomStripLeft = 14000}},
      // Left to right, ((8220.1 - 330) - 3240.01) - 45.3 would give 4604.79004.
      {"fractional twips keep the grouping of the bottom height",
       {.clientWidth = 10560, .clientHeight = 8220.1f, .separatorTop = 3240.01f,
        .separatorHeight = 45.3f, .separatorLeft = kOldSepLeft, .separatorWidth = kOldSepWidth},
       {.acts = true, .outerWidth = std::nullopt, .outerHeight = std::nullopt,
        .topPaneWidth = 10560, .bottomPaneWidth = 10560, .bottomPaneHeight = 4604.78955f,
        .separatorWidth = 10560, .separatorLeft = 0,
        .topProgress = {2030, 50, 1565, 265}, .bottomProgress = {5630, 50, 1565, 265},
        .bottomStripLeft = 10560 - 2355}},
      {"full screen on a small screen: no size correction, the bottom pane to the bottom edge",
       {.screen = ScreenMode::FullScreen, .clientWidth = 9600, .clientHeight = 5400,
        .separatorLeft = kOldSepLeft, .separatorWidth = kOldSepWidth},
       {.acts = true, .outerWidth = std::nullopt, .outerHeight = std::nullopt,
        .topPaneWidth = 9600, .bottomPaneWidth = 9600, .bottomPaneHeight = 5400 - 3285,
        .separatorWidth = 9600, .separatorLeft = 0,
        .topProgress = {2030, 50, 1565, 265}, .bottomProgress = {5630, 50, 1565, 265},
        .bottomStripLeft = 9600 - 2355}},
      {"a page full screen in the bottom pane: that pane takes the whole screen",
       {.screen = ScreenMode::BottomPageFull, .clientWidth = 24000, .clientHeight = 18000,
        .separatorLeft = kOldSepLeft, .separatorWidth = kOldSepWidth},
       {.acts = true, .outerWidth = std::nullopt, .outerHeight = std::nullopt,
        .fullPage = TwipsRect{0, 0, 24000, 18000},
        .topPaneWidth = 24000, .bottomPaneWidth = 24000, .bottomPaneHeight = 18000 - 3285,
        .separatorWidth = 24000, .separatorLeft = 0,
        .topProgress = {2030, 50, 1565, 265}, .bottomProgress = {5630, 50, 1565, 265},
        .bottomStripLeft = 24000 - 2355}},
      {"minimized: nothing moves",
       {.windowState = WindowState::Minimized, .clientWidth = 100, .clientHeight = 100},
       {}},
  };

  // The minimized row runs through the same comparisons, against a default LayoutResult, so a
  // result that does not act must also carry no geometry.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LayoutResult got = ComputeLayout(c.in);
    EXPECT_EQ(got.acts, c.want.acts);
    EXPECT_EQ(got.outerWidth, c.want.outerWidth);
    EXPECT_EQ(got.outerHeight, c.want.outerHeight);
    // These origins are the same in every row, so they are written here as constants and not
    // repeated in the table.
    EXPECT_EQ(got.topPaneLeft, 0);
    EXPECT_EQ(got.topPaneTop, 0);
    EXPECT_EQ(got.topPaneWidth, c.want.topPaneWidth);
    EXPECT_EQ(got.bottomPaneLeft, 0);
    EXPECT_EQ(got.bottomPaneWidth, c.want.bottomPaneWidth);
    EXPECT_EQ(got.bottomPaneHeight, c.want.bottomPaneHeight);
    EXPECT_EQ(got.separatorWidth, c.want.separatorWidth);
    EXPECT_EQ(got.separatorLeft, c.want.separatorLeft);
    ExpectRect(got.topProgress, c.want.topProgress, "top progress");
    ExpectRect(got.bottomProgress, c.want.bottomProgress, "bottom progress");
    EXPECT_EQ(got.bottomStripLeft, c.want.bottomStripLeft);
    // Presence is compared first, because the rectangles can be compared only when both sides hold
    // one; without this line a page rectangle missing from the result would pass unnoticed.
    EXPECT_EQ(got.fullPage.has_value(), c.want.fullPage.has_value());
    if (got.fullPage && c.want.fullPage) ExpectRect(*got.fullPage, *c.want.fullPage, "full page");
    // A minimized result has no stretched separator to line up with, so the check applies only to
    // results that act. Example: 14000 + 1000 = 0 + 15000 in the short window.
    if (got.acts) {
      // The strip ends flush with the right end of the stretched separator.
      EXPECT_EQ(got.bottomStripLeft + c.in.bottomStripWidth,
                got.separatorLeft + got.separatorWidth);
    }
  }
}

// One pane with the whole window: it takes the client area above the status bar (none
// in full screen); everything else is computed as before, so it comes back unchanged.
TEST(ComputeLayout, APaneWithTheWholeWindow) {
  // Both choices must give the same rectangle, since a pane with the whole window covers the
  // client area whichever pane it is.
  for (WholeWindow whole : {WholeWindow::Top, WholeWindow::Bottom}) {
    LayoutInput in{.clientWidth = 12000, .clientHeight = 9000, .separatorTop = 4000, .whole = whole};
    // The second input differs in this one field, so a difference between the two results can come
    // only from the choice of the whole pane.
    LayoutInput neither = in;
    neither.whole = WholeWindow::Neither;
    const LayoutResult got = ComputeLayout(in), before = ComputeLayout(neither);
    // The rectangle is dereferenced on the next line, so the test has to stop here when there is
    // none.
    ASSERT_TRUE(got.wholePane);
    ExpectRect(*got.wholePane, {0, 0, 12000, 9000 - 330}, "whole pane");
    EXPECT_FALSE(before.wholePane);
    EXPECT_EQ(got.bottomPaneHeight, before.bottomPaneHeight);
    EXPECT_EQ(got.bottomStripLeft, before.bottomStripLeft);
    // The same input again in full screen: the height grows from 8670 to the full 9000, as no
    // status bar is taken off.
    in.screen = ScreenMode::FullScreen;
    ExpectRect(*ComputeLayout(in).wholePane, {0, 0, 12000, 9000}, "whole pane, full screen");
  }
}

// One row of the side-by-side table. The names top and bottom are kept from the stacked layout:
// here top means the left pane and bottom the right one.
struct SideBySideCase {
  const char* name;
  SideBySideInput in;
  SideBySideResult want;
};

// Side by side: the same minimum size, the separator's limits turned on their side, and
// the rectangles of panes and strips at several sizes.
TEST(ComputeSideBySideLayout, ResizeTable) {
  // The progress rectangles are the ones the stacked table expects for the default status panels,
  // because turning the split on its side does not touch the status bar.
  const TwipsRect progress2{2030, 50, 1565, 265}, progress4{5630, 50, 1565, 265};
  // With no separator place given it goes halfway: (10440 - 45) / 2 = 5197.5. A given place is
  // held between 1500 and the window's outer width - 2000, so 9500 in a window of 10740 becomes
  // 8740, and 900 becomes 1500. The upper limit is applied last and uses the present outer width,
  // not the corrected one: 3100 - 2000 = 1100 wins over 1500. Shown strips take 405 off the top of
  // the panes, 5340 - 405 = 4935, but not off the separator.
  const SideBySideCase cases[] = {
      {"design window, separator not placed yet: halfway across, too narrow",
       {.clientWidth = 10440, .clientHeight = 8220, .windowOuterWidth = 10560},
       {.acts = true, .outerWidth = 10560, .outerHeight = std::nullopt,
        .separator = {5197.5f, 0, 45, 7890}, .topPane = {0, 0, 5197.5f, 7890},
        .bottomPane = {5242.5f, 0, 5197.5f, 7890}, .topStrip = {0, 0, 5197.5f, 0},
        .bottomStrip = {5242.5f, 0, 5197.5f, 0}, .topBoxLeft = 0, .topBoxTop = 0,
        .bottomBoxLeft = 5242.5f, .bottomBoxTop = 0, .topProgress = progress2, .bottomProgress = progress4}},
      {"minimum size with the strips: a separator far right held at outer width - 2000",
       {.clientWidth = 10560, .clientHeight = 5670, .windowOuterWidth = 10740, .separatorLeft = 9500,
        .stripsShown = true},
       {.acts = true, .outerWidth = std::nullopt, .outerHeight = std::nullopt,
        .separator = {8740, 0, 45, 5340}, .topPane = {0, 405, 8740, 4935},
        .bottomPane = {8785, 405, 1775, 4935}, .topStrip = {0, 0, 8740, 405},
        .bottomStrip = {8785, 0, 1775, 405}, .topBoxLeft = 1722.5f, .topBoxTop = 405,
        .bottomBoxLeft = 8785, .bottomBoxTop = 405, .topProgress = progress2, .bottomProgress = progress4}},
      {"1920 x 1080: a separator far left held at 1500",
       {.clientWidth = 28800, .clientHeight = 15840, .windowOuterWidth = 28800, .separatorLeft = 900},
       {.acts = true, .outerWidth = std::nullopt, .outerHeight = std::nullopt,
        .separator = {1500, 0, 45, 15510}, .topPane = {0, 0, 1500, 15510},
        .bottomPane = {1545, 0, 27255, 15510}, .topStrip = {0, 0, 1500, 0},
        .bottomStrip = {1545, 0, 27255, 0}, .topBoxLeft = 0, .topBoxTop = 0,
        .bottomBoxLeft = 12525, .bottomBoxTop = 0, .topProgress = progress2, .bottomProgress = progress4}},
      {"one pixel under both minimums",
       {.clientWidth = 10545, .clientHeight = 5655, .windowOuterWidth = 10560, .separatorLeft = 5000},
       {.acts = true, .outerWidth = 10560, .outerHeight = 5670,
        .separator = {5000, 0, 45, 5325}, .topPane = {0, 0, 5000, 5325},
        .bottomPane = {5045, 0, 5500, 5325}, .topStrip = {0, 0, 5000, 0},
        .bottomStrip = {5045, 0, 5500, 0}, .topBoxLeft = 0, .topBoxTop = 0,
        .bottomBoxLeft = 5147.5f, .bottomBoxTop = 0, .topProgress = progress2, .bottomProgress = progress4}},
      {"outer width under 3500: the right margin beats the 1500 minimum",
       {.clientWidth = 3000, .clientHeight = 6000, .windowOuterWidth = 3100},
       {.acts = true, .outerWidth = 10560, .outerHeight = std::nullopt,
        .separator = {1100, 0, 45, 5670}, .topPane = {0, 0, 1100, 5670},
        .bottomPane = {1145, 0, 1855, 5670}, .topStrip = {0, 0, 1100, 0},
        .bottomStrip = {1145, 0, 1855, 0}, .topBoxLeft = 0, .topBoxTop = 0,
        .bottomBoxLeft = 1145, .bottomBoxTop = 0, .topProgress = progress2, .bottomProgress = progress4}},
      {"the left pane has the whole window, strips shown: the right keeps its place",
       {.clientWidth = 12000, .clientHeight = 9000, .windowOuterWidth = 12000, .separatorLeft = 4000,
        .stripsShown = true, .whole = WholeWindow::Top},
       {.acts = true, .outerWidth = std::nullopt, .outerHeight = std::nullopt,
        .separator = {4000, 0, 45, 8670}, .topPane = {0, 405, 12000, 8265},
        .bottomPane = {4045, 405, 7955, 8265}, .topStrip = {0, 0, 12000, 405},
        .bottomStrip = {4045, 0, 7955, 405}, .topBoxLeft = 3352.5f, .topBoxTop = 405,
        .bottomBoxLeft = 5375, .bottomBoxTop = 405, .topProgress = progress2, .bottomProgress = progress4}},
      {"full screen on a small screen: no status bar and no size correction",
       {.screen = ScreenMode::FullScreen, .clientWidth = 9600, .clientHeight = 5400, .windowOuterWidth = 9600,
        .separatorLeft = 3000},
       {.acts = true, .outerWidth = std::nullopt, .outerHeight = std::nullopt,
        .separator = {3000, 0, 45, 5400}, .topPane = {0, 0, 3000, 5400},
        .bottomPane = {3045, 0, 6555, 5400}, .topStrip = {0, 0, 3000, 0},
        .bottomStrip = {3045, 0, 6555, 0}, .topBoxLeft = 0, .topBoxTop = 0,
        .bottomBoxLeft = 3675, .bottomBoxTop = 0, .topProgress = progress2, .bottomProgress = progress4}},
      {"minimized: nothing moves", {.windowState = WindowState::Minimized, .clientWidth = 100}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SideBySideResult got = ComputeSideBySideLayout(c.in);
    EXPECT_EQ(got.acts, c.want.acts);
    // For a minimized window only acts counts here. The edge checks further down would fail on a
    // result without geometry, since they tie the right pane to the client width of 100.
    if (!got.acts) continue;
    EXPECT_EQ(got.outerWidth, c.want.outerWidth);
    EXPECT_EQ(got.outerHeight, c.want.outerHeight);
    ExpectRect(got.separator, c.want.separator, "separator");
    ExpectRect(got.topPane, c.want.topPane, "left pane");
    ExpectRect(got.bottomPane, c.want.bottomPane, "right pane");
    ExpectRect(got.topStrip, c.want.topStrip, "left strip");
    ExpectRect(got.bottomStrip, c.want.bottomStrip, "right strip");
    // A box is centred in its pane as if 5295 wide, but never starts left of the pane. A left pane
    // of 8740 gives (8740 - 5295) / 2 = 1722.5; one of 5000 is too narrow and gives 0. On the
    // right the pane's own left is added: 5045 + (5500 - 5295) / 2 = 5147.5. The box's top is the
    // height of the strip, 405 or 0.
    EXPECT_EQ(got.topBoxLeft, c.want.topBoxLeft);
    EXPECT_EQ(got.topBoxTop, c.want.topBoxTop);
    EXPECT_EQ(got.bottomBoxLeft, c.want.bottomBoxLeft);
    EXPECT_EQ(got.bottomBoxTop, c.want.bottomBoxTop);
    ExpectRect(got.topProgress, c.want.topProgress, "top progress");
    ExpectRect(got.bottomProgress, c.want.bottomProgress, "bottom progress");
    // No row of this table has a page in full screen; that mode is checked after the loop.
    EXPECT_FALSE(got.fullPage);
    // The right pane starts at the separator's right edge and reaches the window's.
    EXPECT_EQ(got.bottomPane.left + got.bottomPane.width, c.in.clientWidth);
    // A left pane with the whole window runs over the separator, 0 + 12000 against a separator at
    // 4000, so the panes meet at the separator only when neither has the whole window.
    if (c.in.whole == WholeWindow::Neither) {
      EXPECT_EQ(got.topPane.left + got.topPane.width, got.separator.left);
      EXPECT_EQ(got.bottomPane.left, got.separator.left + got.separator.width);
    }
  }
  // The page's rectangle is the whole client area, with nothing taken off for the status bar or
  // the separator. It is the only field checked for this mode, so the input leaves out the outer
  // width and the separator.
  SideBySideInput page{.screen = ScreenMode::BottomPageFull, .clientWidth = 24000, .clientHeight = 18000};
  ASSERT_TRUE(ComputeSideBySideLayout(page).fullPage);
  ExpectRect(*ComputeSideBySideLayout(page).fullPage, {0, 0, 24000, 18000}, "a page's full screen");
}

}  // namespace
}  // namespace zlv
