#include "mainwindow/layout.h"

#include <gtest/gtest.h>

namespace zlv {
namespace {

void ExpectRect(const TwipsRect& got, const TwipsRect& want, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_EQ(got.left, want.left);
  EXPECT_EQ(got.top, want.top);
  EXPECT_EQ(got.width, want.width);
  EXPECT_EQ(got.height, want.height);
}

struct LayoutCase {
  const char* name;
  LayoutInput in;
  LayoutResult want;
};

// Every case starts from a separator that is off-size and off-origin, so a
// result that reuses the old separator geometry shows up.
constexpr float kOldSepLeft = 120, kOldSepWidth = 5000;

TEST(ComputeLayout, ResizeTable) {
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

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const LayoutResult got = ComputeLayout(c.in);
    EXPECT_EQ(got.acts, c.want.acts);
    EXPECT_EQ(got.outerWidth, c.want.outerWidth);
    EXPECT_EQ(got.outerHeight, c.want.outerHeight);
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
    EXPECT_EQ(got.fullPage.has_value(), c.want.fullPage.has_value());
    if (got.fullPage && c.want.fullPage) ExpectRect(*got.fullPage, *c.want.fullPage, "full page");
    if (got.acts) {
      // The strip ends flush with the right end of the stretched separator.
      EXPECT_EQ(got.bottomStripLeft + c.in.bottomStripWidth,
                got.separatorLeft + got.separatorWidth);
    }
  }
}

}  // namespace
}  // namespace zlv
