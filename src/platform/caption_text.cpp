#include "platform/caption_text.h"

#include <glib.h>

namespace zlv {
namespace {

// Bytes of the character that starts at `at`.
size_t CharLength(std::string_view s, size_t at) {
  const gchar* p = s.data() + at;
  const auto left = static_cast<gssize>(s.size() - at);
  if (*p == '\0' || g_utf8_get_char_validated(p, left) >= 0x110000) return 1;
  return static_cast<size_t>(g_utf8_next_char(p) - p);
}

}  // namespace

std::string ShownCaption(std::string_view caption, size_t maxChars) {
  if (caption.size() <= maxChars) return std::string(caption);  // cannot hold more characters than bytes
  size_t cut = 0, chars = 0, end = 0;
  while (end < caption.size() && chars <= maxChars) {
    if (chars == maxChars - 1) cut = end;
    end += CharLength(caption, end);
    ++chars;
  }
  if (chars <= maxChars && end >= caption.size()) return std::string(caption);
  return std::string(caption.substr(0, cut)) + "\u2026";
}

}  // namespace zlv
