/*
 * Checks the arithmetic that places the separator between two panes. A pointer drag, a key press
 * and a stored place all end in the same limits: at least 1500 from the start and at least 2000
 * before the end of the window's outer size, the second winning when both cannot hold. From the
 * separator's place follow the heights of the panes and the places of the two boxes. Rounding of
 * the drag's start and the share given to the first pane are checked apart. The functions get
 * their whole input as arguments, so the tests need no window.
 */
#include "mainwindow/drag.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zlv {
namespace {

// One row of the move table. The expected numbers count as a layout only where acts is true, and
// are 0 in the other rows. The top pane's height and the tops of the bottom pane and its box have
// no column, since the loop derives them from the separator.
struct DragCase {
  const char* name;
  DragInput in;
  bool acts;
  float separatorTop, bottomPaneHeight, topBoxTop, topBoxLeft, bottomBoxLeft;
};

TEST(ComputeDrag, MoveTable) {
  constexpr unsigned L = kLeftButton, R = kRightButton, M = kMiddleButton;
  // The first row in numbers: 3240 + (320 - 20) puts the separator at 3540. The bottom pane gets
  // what is left above the status bar, 8220 - 330 - (3540 + 45) = 4305. The top box ends at the
  // separator, 3540 - 375 = 3165, and each box is centred in the outer width, (10560 - 5295) / 2 =
  // 2632.5.
  const DragCase cases[] = {
      // Defaults: separator 3240 + 45, outer 10560 x 8910, client 8220, status bar 330,
      // both boxes 5295 x 375.
      {"left drag moves everything; separator snaps back to the left edge",
       {.buttons = L, .mouseY = 320, .dragStartY = 20, .separatorLeft = 500},
       true, 3540, 4305, 3165, 2632.5f, 2632.5f},
      {"far above: held at 1500",
       {.buttons = L, .mouseY = -5000, .dragStartY = 20}, true, 1500, 6345, 1125, 2632.5f,
       2632.5f},
      {"half a twip under 1500: held at 1500",
       {.buttons = L, .mouseY = -1740.5f, .dragStartY = 0}, true, 1500, 6345, 1125, 2632.5f,
       2632.5f},
      {"far below: held at outer height - 2000",
       {.buttons = L, .mouseY = 10000, .dragStartY = 0}, true, 6910, 935, 6535, 2632.5f,
       2632.5f},
      {"outer height under 3500: the bottom margin beats the 1500 minimum",
       {.buttons = L, .mouseY = -5000, .dragStartY = 0, .windowOuterHeight = 3400,
        .clientHeight = 2710},
       true, 1400, 935, 1025, 2632.5f, 2632.5f},
      // As floats both would be 16777216 and the separator would not move.
      {"start beyond float precision: difference taken in double",
       {.buttons = L, .mouseY = 16777216.0f, .dragStartY = 16777217}, true, 3239, 4606, 2864,
       2632.5f, 2632.5f},
      {"each box centred by its own width",
       {.buttons = L, .windowOuterWidth = 12000, .topBoxWidth = 4000, .topBoxHeight = 500,
        .bottomBoxWidth = 6000},
       true, 3240, 4605, 2740, 4000, 3000},
      {"no button", {.buttons = 0, .mouseY = 500}, false, 0, 0, 0, 0, 0},
      {"right", {.buttons = R, .mouseY = 500}, false, 0, 0, 0, 0, 0},
      {"middle", {.buttons = M, .mouseY = 500}, false, 0, 0, 0, 0, 0},
      {"left + right", {.buttons = L | R, .mouseY = 500}, false, 0, 0, 0, 0, 0},
      {"left + middle", {.buttons = L | M, .mouseY = 500}, false, 0, 0, 0, 0, 0},
      {"all three", {.buttons = L | R | M, .mouseY = 500}, false, 0, 0, 0, 0, 0},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DragResult got = ComputeDrag(c.in);
    EXPECT_EQ(got.acts, c.acts);
    EXPECT_EQ(got.separatorTop, c.separatorTop);
    EXPECT_EQ(got.bottomPaneHeight, c.bottomPaneHeight);
    EXPECT_EQ(got.topBoxTop, c.topBoxTop);
    EXPECT_EQ(got.topBoxLeft, c.topBoxLeft);
    EXPECT_EQ(got.bottomBoxLeft, c.bottomBoxLeft);
    // Holds for rows that do not act as well, so it stands before the early way out.
    EXPECT_EQ(got.separatorLeft, 0);
    // A drag that does not act gives zeros, which are no layout: a caller has to look at acts
    // before it moves anything.
    if (!got.acts) {
      EXPECT_EQ(got.topPaneHeight, 0);
      EXPECT_EQ(got.bottomPaneTop, 0);
      EXPECT_EQ(got.bottomBoxTop, 0);
      continue;
    }
    // The panes stay glued to the separator and the bottom pane ends at the status bar.
    EXPECT_EQ(got.topPaneHeight, got.separatorTop);
    // Compared with a small tolerance, because adding floats here and in the code under test may
    // round differently.
    EXPECT_FLOAT_EQ(got.bottomPaneTop, got.separatorTop + c.in.separatorHeight);
    EXPECT_EQ(got.bottomBoxTop, got.bottomPaneTop);
    EXPECT_FLOAT_EQ(got.bottomPaneTop + got.bottomPaneHeight,
                    c.in.clientHeight - c.in.statusBarHeight);
  }
}

// What start-up does with a stored separator place: the drag's own limits.
TEST(SeparatorTopWithinLimits, StoredPlacesComeWithinTheDragLimits) {
  // The place is a double so that stored values far outside the window, and NaN, can be given as
  // they are. In a window of 3400 the upper limit is 3400 - 2000 = 1400, below the usual 1500, and
  // it wins for 3000 and for -500 alike. NaN comes out as the lower limit.
  const struct {
    double top;
    float outerHeight;
    double want;
  } cases[] = {
      {2000, 8910, 2000},       {1500, 8910, 1500},        {6910, 8910, 6910},
      {600000, 8910, 6910},     {-600000, 8910, 1500},     {-99999999, 8910, 1500},
      {99999, 5670, 3670},      {1e38, 8910, 6910},        {std::nan(""), 8910, 1500},
      {3000, 3400, 1400},       {-500, 3400, 1400},        {2000.5, 8910, 2000.5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SeparatorTopWithinLimits(c.top, c.outerHeight), c.want) << c.top << " in " << c.outerHeight;
  }
}

// Side by side the separator moves with the pointer across, within the limits turned on
// their side (outer width 10560: 1500 to 8560), and only with the left button alone.
TEST(ComputeSideBySideDrag, MovesAcrossWithinItsLimits) {
  // The new place is the old one plus the pointer's way: 5000 + 320 - 20 = 5300. No drag is an
  // empty optional here, not a place of 0, so it cannot be mistaken for a position.
  constexpr unsigned L = kLeftButton, R = kRightButton;
  const struct {
    const char* name;
    unsigned buttons;
    float mouseX;
    int32_t startX;
    float left;
    std::optional<float> want;
  } cases[] = {
      {"right by 300, the pointer kept on the bar", L, 320, 20, 5000, 5300},
      {"far left: held at 1500", L, -9000, 20, 5000, 1500},
      {"far right: held at outer width - 2000", L, 9000, 20, 5000, 8560},
      {"right button: no drag", R, 320, 20, 5000, std::nullopt},
      {"left and right: no drag", L | R, 320, 20, 5000, std::nullopt},
      {"no button: no drag", 0, 320, 20, 5000, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ComputeSideBySideDrag(c.buttons, c.mouseX, c.startX, c.left, 10560), c.want) << c.name;
  }
}

// A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Values outside int32_t stop at
// its ends, because converting them directly would be undefined in C++, and NaN gives 0. The row
// with -0.49999999999999994 catches rounding done by subtracting 0.5 and truncating, since that
// sum rounds to -1 in a double.
TEST(RoundDragStart, NearestHalvesToEvenSaturating) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double y;
    int32_t want;
  } cases[] = {
      {0.0, 0},          {2.5, 2},           {3.5, 4},          {-2.5, -2},
      {-3.5, -4},        {0.5, 0},           {-0.5, 0},         {1.5, 2},
      {2.4999999, 2},    {2.5000001, 3},     {-2.5000001, -3},  {-0.49999999999999994, 0},
      {7.0, 7},          {-7.0, -7},         {2147483646.5, 2147483646},
      {2147483647.0, kMax}, {2147483647.5, kMax}, {-2147483647.5, -2147483648},
      {-2147483648.0, kMin}, {-2147483648.5, kMin}, {1e300, kMax}, {-1e300, kMin},
      {inf, kMax},       {-inf, kMin},       {std::nan(""), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoundDragStart(c.y), c.want) << "y = " << c.y;
  }
}

// The keys move the separator by their step, and never past the drag's limits: a window
// of outer height 8910 keeps it between 1500 and 6910.
TEST(SeparatorAfterKey, StepsWithinTheDragsLimits) {
  using K = SeparatorKey;
  // A step is 150 and a page 1500, and the limits are applied after the move: 1560 - 150 = 1410 is
  // raised to 1500, and 6000 + 1500 = 7500 is lowered to 6910. A start outside the limits is
  // treated the same way: 9000 - 150 = 8850 also ends at 6910.
  const struct {
    const char* name;
    float from;
    K key;
    float want;
  } cases[] = {
      {"down a step", 3240, K::StepOn, 3390},
      {"up a step", 3240, K::StepBack, 3090},
      {"a page down", 3240, K::PageOn, 4740},
      {"a page up", 3240, K::PageBack, 1740},
      {"up a step near the top: held at 1500", 1560, K::StepBack, 1500},
      {"a page down near the bottom: held at 6910", 6000, K::PageOn, 6910},
      {"at the top already: stays", 1500, K::StepBack, 1500},
      {"Home: the upper limit", 4000, K::First, 1500},
      {"End: the lower limit", 4000, K::Last, 6910},
      {"from outside the limits: brought within", 9000, K::StepBack, 6910},
  };
  for (const auto& c : cases) EXPECT_EQ(SeparatorAfterKey(c.from, c.key, 8910), c.want) << c.name;
  // Too short a window for both limits: the bottom margin wins, as in a drag.
  EXPECT_EQ(SeparatorAfterKey(1500, K::StepOn, 3000), 1000);
}

TEST(FirstPaneShare, WholePerCentOfThePanesRoom) {
  // 3240 of 3240 + 4605 = 7845 is 41.3 per cent, given as 41. With no room at all the sum is 0, so
  // that case has to be settled before the division.
  EXPECT_EQ(FirstPaneShare(3240, 4605), 41);
  EXPECT_EQ(FirstPaneShare(100, 100), 50);
  EXPECT_EQ(FirstPaneShare(1, 0), 100);
  EXPECT_EQ(FirstPaneShare(0, 0), 0) << "no room at all";
  EXPECT_EQ(FirstPaneShare(3000, -200), 100) << "a pane squeezed below nothing counts as none";
}

}  // namespace
}  // namespace zlv
