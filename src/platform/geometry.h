#pragma once
// Plain geometry shared by the platform layer and the code above it, in twips.

namespace zlv {

enum class WindowState { Normal, Minimized, Maximized };

struct TwipsRect {
  float left = 0, top = 0, width = 0, height = 0;
};

}  // namespace zlv
