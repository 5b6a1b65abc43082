#pragma once
// What a menu shows of a caption that may be any length (a favorite's description), and
// the name a page goes by.
#include <cstddef>
#include <string>
#include <string_view>

namespace zlv {

inline constexpr size_t kMaxShownCaptionChars = 80;

// The caption as shown: whole when it has at most `maxChars` characters, otherwise
// its first `maxChars - 1` characters and "…", cut between characters, never inside
// one. A byte that starts no valid UTF-8 character counts as one character.
std::string ShownCaption(std::string_view caption, size_t maxChars = kMaxShownCaptionChars);

// The name of a page: its title. A document that is no web page (a PDF, an image, a
// text file) and has no title goes by the file name its address ends in, unescaped, or
// by its host where the address names no file. A web page without a title has no name.
std::string PageName(std::string_view title, std::string_view uri, std::string_view mimeType);

// Text that came from a page (a title, a file name, an address), made safe to show beside
// the program's own words: set apart as one bidirectional run (first strong isolate ...
// pop directional isolate), with its own isolates balanced, so that no override or
// isolate in it can reorder what stands around it.
std::string Isolated(std::string_view pageText);

}  // namespace zlv
