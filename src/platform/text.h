#pragma once
// Trimming blanks and cutting UTF-8 text, the same way everywhere.
#include <cstddef>
#include <string>
#include <string_view>

namespace zlv {

// The blanks: space, tab, line feed, vertical tab, form feed and carriage return, in
// every locale (a byte of a UTF-8 character is never one).
inline constexpr std::string_view kBlanks = " \t\n\v\f\r";
bool IsBlank(char c);

// The text without the blanks at either end.
std::string_view Trim(std::string_view s);

// Where the UTF-8 character holding the byte at `at` starts: `at` itself at a
// character's start or at the end, else the lead byte before it (0 when none leads).
size_t Utf8CharStart(std::string_view s, size_t at);

// The text cut to at most `bytes`, between characters, never inside one.
std::string_view Utf8Cut(std::string_view s, size_t bytes);

// The text as HTML's text or a quoted attribute's value: & < > " and ' as entities.
std::string HtmlEscaped(std::string_view text);

}  // namespace zlv
