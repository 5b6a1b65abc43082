/*
 * Holds the program's title as one compile-time string for its includers.
 */
#pragma once

namespace zlv {

inline constexpr const char* kProgramTitle = "Orbanti Zelvane";

}  // namespace zlv
