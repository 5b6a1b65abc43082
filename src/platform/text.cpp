/*
 * Trims blanks, cuts UTF-8 between characters and escapes HTML, working on bytes; trimmed and cut
 * views point into the caller's text, which must outlive them.
 */
#include "platform/text.h"

namespace zlv {
namespace {

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

bool IsBlank(char c) { return kBlanks.find(c) != std::string_view::npos; }

std::string_view Trim(std::string_view s) {
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // Some non-blank exists by now, so the second search cannot fail.
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

size_t Utf8CharStart(std::string_view s, size_t at) {
  if (at >= s.size()) return at;
  while (at > 0 && IsContinuationByte(s[at])) --at;
  return at;
}

std::string_view Utf8Cut(std::string_view s, size_t bytes) {
  // "aé" is three bytes; cut to 2, byte 2 continues the é, so the cut backs up to 1, leaving "a".
  return s.size() <= bytes ? s : s.substr(0, Utf8CharStart(s, bytes));
}

std::string HtmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace zlv
