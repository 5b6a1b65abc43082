/*
 * Checks how a stored window size and place are fitted to a monitor's work area. The size is
 * limited first, since the place depends on it: a window cut to the full width can only start at
 * the area's left edge. A place that was not stored stays unset.
 */
#include "mainwindow/window_fit.h"

#include <gtest/gtest.h>

namespace zlv {
namespace {

// A 1024 x 768 pixel work area below a 30 pixel panel, on a second monitor to the right.
constexpr TwipsRect kArea{1280 * 15, 30 * 15, 1024 * 15, 738 * 15};
// In twips at 15 to the pixel, this is 704 x 378 pixels.
constexpr float kMinW = 10560, kMinH = 5670;

TEST(FitToWorkArea, SizeAndPlaceComeWithinTheArea) {
  struct Case {
    const char* name;
    StoredWindow stored, want;
  };
  // The right edge is 34560, so a 12000 wide window stored at 28560 must move back to 22560.
  const float right = kArea.left + kArea.width, bottom = kArea.top + kArea.height;
  const Case cases[] = {
      {"fits as it is", {12000, 9000, 20000, 1000}, {12000, 9000, 20000, 1000}},
      {"from a larger screen, no place", {38400, 24000}, {kArea.width, kArea.height}},
      {"from a larger screen, at the area's corner", {38400, 24000, kArea.left, kArea.top},
       {kArea.width, kArea.height, kArea.left, kArea.top}},
      {"from a larger screen, placed inside", {38400, 24000, 21000, 3000},
       {kArea.width, kArea.height, kArea.left, kArea.top}},
      {"too wide only", {20000, 9000, 21000, 2000}, {kArea.width, 9000, kArea.left, 2000}},
      {"hanging over the right and bottom edges", {12000, 9000, right - 6000, bottom - 100},
       {12000, 9000, right - 12000, bottom - 9000}},
      {"above and left of the area", {12000, 9000, kArea.left - 3000, -600}, {12000, 9000, kArea.left, kArea.top}},
      {"only the top stored", {12000, 9000, std::nullopt, bottom}, {12000, 9000, std::nullopt, bottom - 9000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StoredWindow got = FitToWorkArea(c.stored, kArea, kMinW, kMinH);
    EXPECT_EQ(got.width, c.want.width);
    EXPECT_EQ(got.height, c.want.height);
    // Both sides may be empty, and an empty left does not equal 0, so an invented place would fail
    // here.
    EXPECT_EQ(got.left, c.want.left);
    EXPECT_EQ(got.top, c.want.top);
  }
}

// A work area smaller than the window's minimum: the minimum, at the area's top left.
TEST(FitToWorkArea, AnAreaSmallerThanTheMinimumKeepsTheMinimumAtItsCorner) {
  const TwipsRect small{0, 0, 640 * 15, 300 * 15};
  const StoredWindow got = FitToWorkArea({38400, 24000, 500, 500}, small, kMinW, kMinH);
  EXPECT_EQ(got.width, kMinW);
  EXPECT_EQ(got.height, kMinH);
  EXPECT_EQ(got.left, 0);
  EXPECT_EQ(got.top, 0);
}

}  // namespace
}  // namespace zlv
