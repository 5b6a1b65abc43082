#pragma once
// The main window's layout on resize as a pure computation, in twips.
#include <optional>

#include "platform/geometry.h"

namespace zlv {

// Full screen shows no menus and no status bar and keeps both panes; a page's full screen
// (a video's, say) gives its pane the whole screen.
enum class ScreenMode { Windowed, FullScreen, TopPageFull, BottomPageFull };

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
};

inline constexpr float kMinClientWidth = 10560;
inline constexpr float kMinClientHeight = 5670;

LayoutResult ComputeLayout(const LayoutInput& in);

}  // namespace zlv
