#include "mainwindow/layout.h"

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
  return out;
}

}  // namespace zlv
