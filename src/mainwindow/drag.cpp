/*
 * Turns one mouse move or key press into a new separator position, and a mouse drag into the
 * places of the panes and boxes around it. The drag and key functions all pass their wanted
 * position through SeparatorTopWithinLimits, so they share the same limits. No state is kept here:
 * the caller supplies the current separator position and the press position, and applies what
 * comes back.
 */
#include "mainwindow/drag.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zlv {

// mouseY is measured from the separator, so the move is mouseY minus dragStartY, added to the
// present top. With the default sizes, a press at 20 and the mouse at 120 move the top from 3240
// to 3340; the bottom pane then starts at 3385 and is 8220 - (330 + 3385) = 4505 high.
DragResult ComputeDrag(const DragInput& in) {
  DragResult out;
  if (in.buttons != kLeftButton) return out;  // any other button held: no drag
  out.acts = true;

  // Double precision: DragStartY can be larger than a float holds exactly.
  const double t = SeparatorTopWithinLimits(
      static_cast<double>(in.separatorTop) - (static_cast<double>(in.dragStartY) - static_cast<double>(in.mouseY)),
      in.windowOuterHeight);

  const double sepHeight = in.separatorHeight;
  out.separatorTop = static_cast<float>(t);
  out.topPaneHeight = static_cast<float>(t);
  out.bottomPaneTop = static_cast<float>(sepHeight + t);
  out.bottomPaneHeight = static_cast<float>(
      static_cast<double>(in.clientHeight) -
      (static_cast<double>(in.statusBarHeight) + (sepHeight + t)));
  out.separatorLeft = 0;
  out.topBoxTop = static_cast<float>(t - static_cast<double>(in.topBoxHeight));
  out.bottomBoxTop = static_cast<float>(sepHeight + t);
  const double halfOuter = static_cast<double>(in.windowOuterWidth) / 2;
  out.bottomBoxLeft = static_cast<float>(halfOuter - static_cast<double>(in.bottomBoxWidth) / 2);
  out.topBoxLeft = static_cast<float>(halfOuter - static_cast<double>(in.topBoxWidth) / 2);
  return out;
}

std::optional<float> ComputeSideBySideDrag(unsigned buttons, float mouseX, int32_t dragStartX, float separatorLeft,
                                           float windowOuterWidth) {
  if (buttons != kLeftButton) return std::nullopt;
  const double left =
      static_cast<double>(separatorLeft) - (static_cast<double>(dragStartX) - static_cast<double>(mouseX));
  return static_cast<float>(SeparatorTopWithinLimits(left, windowOuterWidth));
}

// NaN fails every comparison, so it is tested by name and becomes the minimum. An outer height of
// 3000 leaves an upper limit of 1000, which then overrides the minimum of 1500.
double SeparatorTopWithinLimits(double top, float windowOuterHeight) {
  if (std::isnan(top) || top < kMinSeparatorTop) top = kMinSeparatorTop;
  // Checked second so that, on a window too short for both, the bottom margin wins.
  const double upper = static_cast<double>(windowOuterHeight) - kSeparatorBottomMargin;
  if (upper < top) top = upper;
  return top;
}

float CentredSeparatorTop(float clientHeight, float statusBarHeight, float separatorHeight) {
  return (clientHeight - statusBarHeight - separatorHeight) / 2;
}

// Even First and Last are clamped afterwards, since a short window can put the upper limit below
// First. A step back from 1560 asks for 1410 and gets 1500.
float SeparatorAfterKey(float current, SeparatorKey key, float windowOuterExtent) {
  double to = current;
  switch (key) {
    case SeparatorKey::StepBack: to -= kSeparatorKeyStep; break;
    case SeparatorKey::StepOn: to += kSeparatorKeyStep; break;
    case SeparatorKey::PageBack: to -= kSeparatorPageStep; break;
    case SeparatorKey::PageOn: to += kSeparatorPageStep; break;
    case SeparatorKey::First: to = kMinSeparatorTop; break;
    case SeparatorKey::Last: to = static_cast<double>(windowOuterExtent) - kSeparatorBottomMargin; break;
  }
  return static_cast<float>(SeparatorTopWithinLimits(to, windowOuterExtent));
}

// Negative sizes count as zero, and two empty panes give 0 instead of a division by zero. Sizes
// 3240 and 4605 give 41.
int FirstPaneShare(float firstPane, float secondPane) {
  const double first = std::max(0.0f, firstPane), both = first + std::max(0.0f, secondPane);
  if (!(both > 0)) return 0;
  return static_cast<int>(std::lround(100.0 * first / both));
}

int32_t RoundDragStart(double mouseY) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  if (std::isnan(mouseY)) return 0;
  // Clamped before the cast below, because converting an out-of-range double to an integer is
  // undefined.
  if (mouseY >= static_cast<double>(kMax)) return kMax;
  if (mouseY <= static_cast<double>(kMin)) return kMin;

  // Done by hand rather than with the FPU rounding mode, which callers may change.
  const double whole = std::trunc(mouseY);
  const double frac = mouseY - whole;  // exact for every double
  const double away = mouseY < 0 ? -1.0 : 1.0;
  // Truncation goes toward zero, so a step away from zero is the only correction needed: 2.5 stays
  // 2, 3.5 becomes 4 and -3.5 becomes -4.
  double r = whole;
  if (std::fabs(frac) > 0.5) {
    r = whole + away;
  } else if (std::fabs(frac) == 0.5 && std::fmod(whole, 2.0) != 0) {
    r = whole + away;  // a tie goes to the even neighbour
  }
  return static_cast<int32_t>(r);  // within range after the checks above
}

}  // namespace zlv
