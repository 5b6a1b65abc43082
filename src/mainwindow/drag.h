#pragma once
// One step of the separator drag as a pure computation, in twips.
#include <cstdint>
#include <optional>

namespace zlv {

enum MouseButton : unsigned { kLeftButton = 1u, kRightButton = 2u, kMiddleButton = 4u };

struct DragInput {
  unsigned buttons = 0;       // MouseButton bits held during the move
  float mouseY = 0;           // relative to the separator's top edge
  int32_t dragStartY = 0;
  float separatorLeft = 0, separatorTop = 3240, separatorHeight = 45;
  float windowOuterWidth = 10560, windowOuterHeight = 8910;
  float clientHeight = 8220;
  float statusBarHeight = 330;
  float topBoxWidth = 5295, topBoxHeight = 375;
  float bottomBoxWidth = 5295, bottomBoxHeight = 375;
};

struct DragResult {
  bool acts = false;          // only the left button alone drags
  float separatorTop = 0;     // clamped to [1500, outer height - 2000]
  float topPaneHeight = 0;
  float bottomPaneTop = 0, bottomPaneHeight = 0;
  float separatorLeft = 0;
  float topBoxTop = 0, topBoxLeft = 0;
  float bottomBoxTop = 0, bottomBoxLeft = 0;
};

inline constexpr float kMinSeparatorTop = 1500;
inline constexpr float kSeparatorBottomMargin = 2000;

DragResult ComputeDrag(const DragInput& in);

// One step of the vertical separator's drag, side by side: its new left edge, within the
// same limits turned on their side, or nothing unless the left button alone is held.
// `mouseX` is relative to the separator's left edge, `dragStartX` that at the press.
std::optional<float> ComputeSideBySideDrag(unsigned buttons, float mouseX, int32_t dragStartX, float separatorLeft,
                                           float windowOuterWidth);

// The separator's top held within the drag's limits for a window of this outer
// height; on a window too short for both, the bottom margin wins.
double SeparatorTopWithinLimits(double top, float windowOuterHeight);

// The separator's top that puts it halfway between the top of the client area (under the
// menu bar) and the status bar; a drag's limits still apply to it.
float CentredSeparatorTop(float clientHeight, float statusBarHeight, float separatorHeight);

// The separator moved from the keyboard: a step back (up, or left when it stands
// upright) or on, a larger one, or to either limit. Each key is a drag of its own.
enum class SeparatorKey { StepBack, StepOn, PageBack, PageOn, First, Last };
inline constexpr float kSeparatorKeyStep = 150;   // twips: ten pixels
inline constexpr float kSeparatorPageStep = 1500;
// The separator's new top (or left) after the key, within the drag's limits for a window
// of this outer height (or width).
float SeparatorAfterKey(float current, SeparatorKey key, float windowOuterExtent);

// The first pane's share, in whole per cent, of the room the two panes divide.
int FirstPaneShare(float firstPane, float secondPane);

// The press position kept as DragStartY: nearest whole twip, halves to even.
int32_t RoundDragStart(double mouseY);

}  // namespace zlv
