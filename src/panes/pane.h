#pragma once
// The identity of one browser pane.
#include <array>

namespace zlv {

enum class Pane { Top, Bottom };
inline constexpr std::array<Pane, 2> kPanes = {Pane::Top, Pane::Bottom};

}  // namespace zlv
