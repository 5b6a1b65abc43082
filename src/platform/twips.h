#pragma once
// Twips are the unit of every position and size above the platform layer.
#include <cmath>

namespace zlv {

inline constexpr float kTwipsPerPixel = 15.0f;

inline int TwipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }
inline float PixelsToTwips(double pixels) { return static_cast<float>(pixels * kTwipsPerPixel); }

}  // namespace zlv
