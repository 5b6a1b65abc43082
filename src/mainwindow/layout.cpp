#include "mainwindow/layout.h"

#include <algorithm>

#include "mainwindow/drag.h"

namespace zlv {

LayoutResult ComputeLayout(const LayoutInput& in) {
  LayoutResult out;
  if (in.windowState == WindowState::Minimized) return out;  // nothing to lay out
  out.acts = true;

  // The test is on the client area, the correction on the outer size. A
  // maximized window will refuse the correction; the caller handles that. A full-screen
  // window has the screen's size, whatever it is.
  const bool windowed = in.screen == ScreenMode::Windowed;
  if (windowed && in.clientWidth < kMinClientWidth) out.outerWidth = kMinClientWidth;
  if (windowed && in.clientHeight < kMinClientHeight) out.outerHeight = kMinClientHeight;
  // Full screen hides the status bar: the bottom pane reaches the bottom edge.
  const float statusBarHeight = windowed ? in.statusBarHeight : 0;

  out.topPaneLeft = 0;
  out.topPaneTop = 0;
  out.topPaneWidth = in.clientWidth;
  out.bottomPaneLeft = 0;
  out.bottomPaneWidth = in.clientWidth;
  // Kept in this grouping: with fractional twips another order rounds differently.
  // May go negative on a tiny window; the caller refuses negative sizes.
  out.bottomPaneHeight =
      in.clientHeight - (statusBarHeight + (in.separatorTop + in.separatorHeight));

  out.separatorWidth = in.clientWidth;
  out.separatorLeft = 0;

  out.topProgress = {in.panel2Left + 30, 50, in.panel2Width - 35, in.statusBarHeight - 65};
  out.bottomProgress = {in.panel4Left + 30, 50, in.panel4Width - 35, in.statusBarHeight - 65};

  // Right-aligned against the separator as it is now, after the stretch above.
  out.bottomStripLeft = out.separatorLeft + out.separatorWidth - in.bottomStripWidth;
  if (in.screen == ScreenMode::TopPageFull || in.screen == ScreenMode::BottomPageFull)
    out.fullPage = TwipsRect{0, 0, in.clientWidth, in.clientHeight};
  if (in.whole != WholeWindow::Neither)
    out.wholePane = TwipsRect{0, 0, in.clientWidth, in.clientHeight - statusBarHeight};
  return out;
}

float SideSeparatorWithinLimits(float left, float windowOuterWidth) {
  // The drag's own rule, with the outer width in place of the outer height.
  return static_cast<float>(SeparatorTopWithinLimits(left, windowOuterWidth));
}

SideBySideResult ComputeSideBySideLayout(const SideBySideInput& in) {
  SideBySideResult out;
  if (in.windowState == WindowState::Minimized) return out;
  out.acts = true;
  const bool windowed = in.screen == ScreenMode::Windowed;
  if (windowed && in.clientWidth < kMinClientWidth) out.outerWidth = kMinClientWidth;
  if (windowed && in.clientHeight < kMinClientHeight) out.outerHeight = kMinClientHeight;
  const float statusBarHeight = windowed ? in.statusBarHeight : 0;
  const float area = in.clientHeight - statusBarHeight;
  const float band = in.stripsShown ? kSideStripHeight : 0;

  const float wanted = in.separatorLeft > 0 ? in.separatorLeft : (in.clientWidth - in.separatorWidth) / 2;
  const float left = SideSeparatorWithinLimits(wanted, in.windowOuterWidth);
  out.separator = {left, 0, in.separatorWidth, area};
  const float rightLeft = left + in.separatorWidth;
  out.topPane = {0, band, left, area - band};
  out.bottomPane = {rightLeft, band, in.clientWidth - rightLeft, area - band};
  // The pane that has the whole window spans it; the other keeps its place, hidden.
  if (in.whole == WholeWindow::Top) out.topPane = {0, band, in.clientWidth, area - band};
  if (in.whole == WholeWindow::Bottom) out.bottomPane = {0, band, in.clientWidth, area - band};
  out.topStrip = {out.topPane.left, 0, out.topPane.width, band};
  out.bottomStrip = {out.bottomPane.left, 0, out.bottomPane.width, band};
  out.topBoxTop = out.bottomBoxTop = band;
  // A box wider than its pane starts at the pane's left edge rather than off the window.
  out.topBoxLeft = std::max(out.topPane.left, out.topPane.left + out.topPane.width / 2 - in.topBoxWidth / 2);
  out.bottomBoxLeft =
      std::max(out.bottomPane.left, out.bottomPane.left + out.bottomPane.width / 2 - in.bottomBoxWidth / 2);

  out.topProgress = {in.panel2Left + 30, 50, in.panel2Width - 35, in.statusBarHeight - 65};
  out.bottomProgress = {in.panel4Left + 30, 50, in.panel4Width - 35, in.statusBarHeight - 65};
  if (in.screen == ScreenMode::TopPageFull || in.screen == ScreenMode::BottomPageFull)
    out.fullPage = TwipsRect{0, 0, in.clientWidth, in.clientHeight};
  return out;
}

}  // namespace zlv
