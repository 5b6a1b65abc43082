#pragma once
// A restored window held within its monitor's work area, as a pure computation in twips.
#include <optional>

#include "platform/geometry.h"

namespace zlv {

// The outer size and place a stored window gets on a work area: each length no larger
// than the area (nor below the window's minimum, which wins on an area smaller than
// it), and the place moved in only as far as the whole window needs to lie within the
// area; a window that cannot lie within it keeps its left or top edge at the area's.
// Without a place, only the size is held.
struct StoredWindow {
  float width = 0, height = 0;
  std::optional<float> left, top;
};
StoredWindow FitToWorkArea(const StoredWindow& stored, const TwipsRect& area, float minWidth, float minHeight);

}  // namespace zlv
