#include "settings/ini_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include <glib.h>

namespace zlv {
namespace {

// Valid UTF-8, allowing NUL bytes (which g_utf8_validate refuses).
bool IsUtf8(std::string_view s) {
  size_t pos = 0;
  while (pos <= s.size()) {
    size_t nul = s.find('\0', pos);
    if (nul == std::string_view::npos) nul = s.size();
    if (!g_utf8_validate(s.data() + pos, static_cast<gssize>(nul - pos), nullptr)) return false;
    pos = nul + 1;
  }
  return true;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  char buf[6];
  out.append(buf, static_cast<size_t>(g_unichar_to_utf8(cp, buf)));
}

// The Windows code page's upper half, converted once; the five bytes it leaves
// undefined become the control characters of the same number, so no byte is lost.
const std::array<std::string, 128>& Windows1252Table() {
  static const std::array<std::string, 128> table = [] {
    std::array<std::string, 128> t;
    for (int i = 0; i < 128; ++i) {
      const char byte = static_cast<char>(0x80 + i);
      gsize written = 0;
      if (gchar* out = g_convert(&byte, 1, "UTF-8", "WINDOWS-1252", nullptr, &written, nullptr)) {
        t[i].assign(out, written);
        g_free(out);
      } else {
        AppendUtf8(t[i], static_cast<uint32_t>(0x80 + i));
      }
    }
    return t;
  }();
  return table;
}

void AppendAsUtf8(std::string& out, std::string_view s) {
  if (IsUtf8(s)) {
    out.append(s);
    return;
  }
  const auto& table = Windows1252Table();
  for (const char ch : s) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x80)
      out.push_back(ch);
    else
      out += table[byte - 0x80];
  }
}

constexpr uint32_t kReplacement = 0xFFFD;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

std::string FromUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  auto unit = [&](size_t i) -> uint32_t {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  const size_t units = bytes.size() / 2;
  for (size_t u = 0; u < units; ++u) {
    const uint32_t w = unit(2 * u);
    if (w >= 0xD800 && w <= 0xDBFF && u + 1 < units) {
      const uint32_t low = unit(2 * (u + 1));
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((w - 0xD800) << 10) + (low - 0xDC00));
        ++u;
        continue;
      }
    }
    AppendUtf8(out, (w >= 0xD800 && w <= 0xDFFF) ? kReplacement : w);
  }
  if (bytes.size() % 2) AppendUtf8(out, kReplacement);  // a last half unit
  return out;
}

std::string ToUtf16(std::string_view utf8, bool bigEndian, bool byteOrderMark) {
  std::string out;
  out.reserve(2 * utf8.size() + 2);
  auto put = [&](uint32_t w) {
    const char hi = static_cast<char>(w >> 8), lo = static_cast<char>(w & 0xFF);
    if (bigEndian) {
      out.push_back(hi);
      out.push_back(lo);
    } else {
      out.push_back(lo);
      out.push_back(hi);
    }
  };
  if (byteOrderMark) put(0xFEFF);
  size_t i = 0;
  while (i < utf8.size()) {
    const char* p = utf8.data() + i;
    uint32_t cp = kReplacement;
    size_t len = 1;
    if (*p == '\0') {
      cp = 0;
    } else {
      const gunichar c = g_utf8_get_char_validated(p, static_cast<gssize>(utf8.size() - i));
      if (c < 0x110000) {
        cp = c;
        len = static_cast<size_t>(g_utf8_next_char(p) - p);
      }
    }
    i += len;
    if (cp >= 0x10000) {
      put(0xD800 + ((cp - 0x10000) >> 10));
      put(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      put(cp);
    }
  }
  return out;
}


// UTF-16 without a byte-order mark: the ASCII that every config.ini is mostly made of
// leaves a NUL in the high byte of each of its units, on the odd bytes little-endian and
// on the even ones big-endian. At least half the units must have one, on one side only:
// a text file with a few stray NULs, or NULs on both sides alike (padding), is not taken
// for it. Gives whether it is big-endian.
std::optional<bool> Utf16WithoutMark(std::string_view bytes) {
  const size_t units = bytes.size() / 2;
  if (units == 0) return std::nullopt;
  size_t even = 0, odd = 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    even += bytes[i] == '\0' ? 1 : 0;
    odd += bytes[i + 1] == '\0' ? 1 : 0;
  }
  const size_t most = std::max(even, odd), least = std::min(even, odd);
  if (2 * most < units || 4 * least >= most) return std::nullopt;
  return even > odd;
}

// The text with every line end (CR LF, LF, or a lone CR) made "\n"; `first` is the
// kind of the first one.
std::string WithNewlines(std::string_view s, IniLineEnd& first) {
  std::string out;
  out.reserve(s.size());
  bool seen = false;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\r' && s[i] != '\n') {
      out.push_back(s[i]);
      continue;
    }
    IniLineEnd kind = IniLineEnd::Lf;
    if (s[i] == '\r') {
      kind = i + 1 < s.size() && s[i + 1] == '\n' ? IniLineEnd::CrLf : IniLineEnd::Cr;
      if (kind == IniLineEnd::CrLf) ++i;
    }
    if (!seen) first = kind;
    seen = true;
    out.push_back('\n');
  }
  return out;
}

std::string WithLineEnd(std::string_view s, IniLineEnd lineEnd) {
  if (lineEnd == IniLineEnd::Lf) return std::string(s);
  std::string out;
  out.reserve(s.size() + (lineEnd == IniLineEnd::CrLf ? s.size() / 16 : 0));
  for (const char c : s) {
    if (c != '\n') {
      out.push_back(c);
    } else if (lineEnd == IniLineEnd::Cr) {
      out.push_back('\r');
    } else {
      out.append("\r\n");
    }
  }
  return out;
}

}  // namespace

std::string ToUtf8Text(std::string_view s) {
  if (IsUtf8(s)) return std::string(s);
  std::string out;
  out.reserve(s.size() + s.size() / 2);
  AppendAsUtf8(out, s);
  return out;
}

IniDecoded DecodeIniFile(std::string_view bytes) {
  IniDecoded d;
  std::optional<bool> utf16BigEndian;
  if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
    utf16BigEndian = false;
  } else if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') {
    utf16BigEndian = true;
  } else if (bytes.compare(0, kUtf8Mark.size(), kUtf8Mark) != 0 && (utf16BigEndian = Utf16WithoutMark(bytes))) {
    d.byteOrderMark = false;
  }
  if (utf16BigEndian) {
    d.encoding = *utf16BigEndian ? IniEncoding::Utf16BE : IniEncoding::Utf16LE;
    d.text = WithNewlines(FromUtf16(bytes.substr(d.byteOrderMark ? 2 : 0), *utf16BigEndian), d.lineEnd);
    return d;
  }
  // CR and LF are the same bytes in UTF-8 and in the Windows code page.
  const std::string lines = WithNewlines(bytes, d.lineEnd);
  if (IsUtf8(lines)) {
    d.text = lines;
    return d;
  }
  d.text.reserve(lines.size() + lines.size() / 8);
  size_t pos = 0;
  while (pos < lines.size()) {
    size_t end = lines.find('\n', pos);
    end = end == std::string::npos ? lines.size() : end + 1;
    const std::string_view line = std::string_view(lines).substr(pos, end - pos);
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) {
      AppendAsUtf8(d.text, line);
    } else {
      AppendAsUtf8(d.text, line.substr(0, eq + 1));
      AppendAsUtf8(d.text, line.substr(eq + 1));
    }
    pos = end;
  }
  return d;
}

// What is written must read back in the encoding it was written in. UTF-16 without its
// mark that edits left with too few NULs to be known for it gets the mark; UTF-8 with
// NULs enough to pass for UTF-16 gets the mark of UTF-8, which settles it.
std::string EncodeIniFile(const IniDecoded& file) {
  const std::string text = WithLineEnd(file.text, file.lineEnd);
  if (file.encoding == IniEncoding::Utf8) {
    const bool marked = text.compare(0, kUtf8Mark.size(), kUtf8Mark) == 0;
    return Utf16WithoutMark(text) && !marked ? std::string(kUtf8Mark) + text : text;
  }
  const bool bigEndian = file.encoding == IniEncoding::Utf16BE;
  std::string out = ToUtf16(text, bigEndian, file.byteOrderMark);
  if (!file.byteOrderMark && Utf16WithoutMark(out) != std::optional<bool>(bigEndian))
    out = ToUtf16(text, bigEndian, true);
  return out;
}

}  // namespace zlv
