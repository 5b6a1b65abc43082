#pragma once
// What a menu shows of a caption that may be any length (a favorite's description).
#include <cstddef>
#include <string>
#include <string_view>

namespace zlv {

inline constexpr size_t kMaxShownCaptionChars = 80;

// The caption as shown: whole when it has at most `maxChars` characters, otherwise
// its first `maxChars - 1` characters and "…", cut between characters, never inside
// one. A byte that starts no valid UTF-8 character counts as one character.
std::string ShownCaption(std::string_view caption, size_t maxChars = kMaxShownCaptionChars);

}  // namespace zlv
