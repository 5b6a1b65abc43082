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

bool IsWebPage(std::string_view mimeType) {
  // No answer yet (an empty page, a page still on its way) counts as a web page.
  return mimeType.empty() || mimeType == "text/html" || mimeType == "application/xhtml+xml";
}

// Text fit for a title: valid UTF-8 with no control characters.
bool Showable(const std::string& s) {
  if (!g_utf8_validate(s.data(), static_cast<gssize>(s.size()), nullptr)) return false;
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace

std::string PageName(std::string_view title, std::string_view uri, std::string_view mimeType) {
  if (!title.empty() || IsWebPage(mimeType)) return std::string(title);
  GUri* parsed = g_uri_parse(std::string(uri).c_str(), G_URI_FLAGS_ENCODED, nullptr);
  if (!parsed) return "";
  const std::string path = g_uri_get_path(parsed);
  const std::string host = g_uri_get_host(parsed) ? g_uri_get_host(parsed) : "";
  g_uri_unref(parsed);
  std::string name;
  // Only a path of folders names a file ("data:application/pdf,..." names none).
  const size_t slash = !path.empty() && path[0] == '/' ? path.rfind('/') : std::string::npos;
  if (slash != std::string::npos) {
    const std::string last = path.substr(slash + 1);
    gchar* plain = g_uri_unescape_string(last.c_str(), nullptr);
    name = plain && Showable(plain) ? plain : last;
    g_free(plain);
  }
  return name.empty() ? host : name;
}

std::string Isolated(std::string_view pageText) {
  static constexpr std::string_view kFirstStrongIsolate = "\u2068", kPopIsolate = "\u2069";
  std::string out(kFirstStrongIsolate);
  out.reserve(pageText.size() + 6);
  size_t open = 0;
  for (size_t at = 0; at < pageText.size();) {
    const size_t len = CharLength(pageText, at);
    const std::string_view ch = pageText.substr(at, len);
    at += len;
    // U+2066..U+2068 open an isolate, U+2069 closes one; a close with none open would
    // close ours, so it is dropped.
    if (ch == "\u2066" || ch == "\u2067" || ch == kFirstStrongIsolate) {
      ++open;
    } else if (ch == kPopIsolate) {
      if (open == 0) continue;
      --open;
    }
    out += ch;
  }
  for (; open > 0; --open) out += kPopIsolate;
  out += kPopIsolate;
  return out;
}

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
