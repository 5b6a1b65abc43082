#pragma once
// The main window's layout on resize as a pure computation, in twips.
#include <optional>

#include "platform/geometry.h"

namespace zlv {

// Full screen shows no menus and no status bar and keeps both panes; a page's full screen
// (a video's, say) gives its pane the whole screen.
enum class ScreenMode { Windowed, FullScreen, TopPageFull, BottomPageFull };

// One pane may have the whole window for a while: the other pane and the separator step
// aside, and come back where they were.
enum class WholeWindow { Neither, Top, Bottom };

struct LayoutInput {
  WindowState windowState = WindowState::Normal;
  ScreenMode screen = ScreenMode::Windowed;
  float clientWidth = 10440, clientHeight = 8220;
  float separatorTop = 3240, separatorHeight = 45;
  float separatorLeft = 0, separatorWidth = 10440;
  float statusBarHeight = 330;
  float panel2Left = 2000, panel2Width = 1600;
  float panel4Left = 5600, panel4Width = 1600;
  float bottomStripWidth = 2355;
  WholeWindow whole = WholeWindow::Neither;
};

struct LayoutResult {
  bool acts = false;                          // false when minimized: nothing moves
  std::optional<float> outerWidth, outerHeight;  // size corrections, when needed
  std::optional<TwipsRect> fullPage = std::nullopt;  // the place of the pane whose page is full screen
  float topPaneLeft = 0, topPaneTop = 0, topPaneWidth = 0;
  float bottomPaneLeft = 0, bottomPaneWidth = 0, bottomPaneHeight = 0;
  float separatorWidth = 0, separatorLeft = 0;
  TwipsRect topProgress, bottomProgress;       // in the status bar's own coordinates
  float bottomStripLeft = 0;                   // inside the separator
  // The place of the pane that has the whole window: the client area above the status bar.
  std::optional<TwipsRect> wholePane = std::nullopt;
};

inline constexpr float kMinClientWidth = 10560;
inline constexpr float kMinClientHeight = 5670;

LayoutResult ComputeLayout(const LayoutInput& in);

// Side by side: the top pane on the left, the bottom pane on the right, a vertical
// separator between them that keeps the horizontal one's limits turned on their side
// (its left edge at least 1500 from the window's left edge and at most the outer width
// less 2000). Each pane's button strip, when shown, is a band across the pane's top, and
// its navigate box opens at the top of the pane, centred on it. The status bar and the
// minimum size are as above.
struct SideBySideInput {
  WindowState windowState = WindowState::Normal;
  ScreenMode screen = ScreenMode::Windowed;
  float clientWidth = 10440, clientHeight = 8220;
  float windowOuterWidth = 10560;
  float separatorLeft = 0;  // as the user left it; 0 until placed: halfway across
  float separatorWidth = 45;
  float statusBarHeight = 330;
  bool stripsShown = false;
  float panel2Left = 2000, panel2Width = 1600;
  float panel4Left = 5600, panel4Width = 1600;
  float topBoxWidth = 5295, bottomBoxWidth = 5295;
  WholeWindow whole = WholeWindow::Neither;
};

struct SideBySideResult {
  bool acts = false;
  std::optional<float> outerWidth, outerHeight;
  std::optional<TwipsRect> fullPage = std::nullopt;
  TwipsRect separator;             // the vertical separator, held within its limits
  TwipsRect topPane, bottomPane;   // left and right
  TwipsRect topStrip, bottomStrip; // across each pane's top; no height while hidden
  float topBoxLeft = 0, topBoxTop = 0, bottomBoxLeft = 0, bottomBoxTop = 0;
  TwipsRect topProgress, bottomProgress;
};

// The height of the band that carries a pane's strip side by side.
inline constexpr float kSideStripHeight = 405;

SideBySideResult ComputeSideBySideLayout(const SideBySideInput& in);

// The vertical separator's left edge held within its limits for a window of this outer
// width; on a window too narrow for both, the right margin wins.
float SideSeparatorWithinLimits(float left, float windowOuterWidth);

}  // namespace zlv
