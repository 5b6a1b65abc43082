#include "mainwindow/window_fit.h"

#include <algorithm>

namespace zlv {
namespace {

float SizeWithin(float size, float area, float minimum) { return std::min(size, std::max(area, minimum)); }

// Moved in from the far edge first, so a window larger than the area keeps the near one.
float PlaceWithin(float at, float size, float areaStart, float areaSize) {
  return std::max(areaStart, std::min(at, areaStart + areaSize - size));
}

}  // namespace

StoredWindow FitToWorkArea(const StoredWindow& stored, const TwipsRect& area, float minWidth, float minHeight) {
  StoredWindow out;
  out.width = SizeWithin(stored.width, area.width, minWidth);
  out.height = SizeWithin(stored.height, area.height, minHeight);
  if (stored.left) out.left = PlaceWithin(*stored.left, out.width, area.left, area.width);
  if (stored.top) out.top = PlaceWithin(*stored.top, out.height, area.top, area.height);
  return out;
}

}  // namespace zlv
