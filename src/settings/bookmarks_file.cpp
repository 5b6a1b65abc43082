/*
 * Turns bookmark HTML into a flat list of bookmarks and favorites back into such HTML. Reading is
 * one forward scan from "<" to "<" that reacts to headings, list tags and links, without building
 * a tree. Each link's tag goes through Attribute for its address, its content through PlainText
 * for its title, and Keepable then decides whether it enters the list. Folder names live on a
 * stack that the list tags push and pop. Writing is a single pass over the slots.
 */
#include "settings/bookmarks_file.h"

#include <glib.h>

#include <cstdint>

#include "platform/text.h"

namespace zlv {
namespace {

// Counted in bytes after entities are decoded; an address of exactly this length still passes.
constexpr size_t kMaxAddress = 8192;

// `word` must be given in lower case, since only `s` is folded. `at` must not exceed the size of
// `s`, or the unsigned subtraction wraps round.
bool StartsWithNoCase(std::string_view s, size_t at, std::string_view word) {
  if (s.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (g_ascii_tolower(static_cast<unsigned char>(s[at + i])) != word[i]) return false;
  return true;
}

// Zero, surrogates and numbers past U+10FFFF become U+FFFD, so a numeric entity cannot put a NUL
// or invalid UTF-8 into a title or address. For example, 0xE9 gives the bytes C3 A9.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Markup's text as it reads: tags dropped, entities decoded, blanks folded to one.
std::string PlainText(std::string_view s) {
  std::string out;
  bool blank = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '<') {
      const size_t end = s.find('>', i);
      // A tag that never closes swallows the rest of the text.
      if (end == std::string_view::npos) break;
      i = end;
      continue;
    }
    std::string piece(1, c);
    if (c == '&') {
      const size_t end = s.find(';', i);
      // At most nine characters may stand between "&" and ";", enough for "#x10FFFF"; a distant
      // ";" does not make a bare "&" an entity.
      if (end != std::string_view::npos && end - i <= 10) {
        const std::string_view name = s.substr(i + 1, end - i - 1);
        bool known = true;
        piece.clear();
        if (name == "amp") piece = "&";
        else if (name == "lt") piece = "<";
        else if (name == "gt") piece = ">";
        else if (name == "quot") piece = "\"";
        else if (name == "apos") piece = "'";
        else if (name == "nbsp") piece = " ";
        else if (!name.empty() && name[0] == '#') {
          const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
          uint32_t code = 0;
          bool digits = name.size() > (hex ? 2u : 1u);
          for (size_t k = hex ? 2 : 1; k < name.size() && digits; ++k) {
            const int d = hex ? (g_ascii_isxdigit(static_cast<unsigned char>(name[k]))
                                     ? (g_ascii_isdigit(static_cast<unsigned char>(name[k])) ? name[k] - '0'
                                                                                          : g_ascii_tolower(name[k]) - 'a' + 10)
                                     : -1)
                              : (g_ascii_isdigit(static_cast<unsigned char>(name[k])) ? name[k] - '0' : -1);
            // Checking the range before multiplying keeps `code` within 32 bits. The last digit
            // may still take it past U+10FFFF, which AppendUtf8 replaces. "&#x41;" gives 4 * 16 +
            // 1 = 65, "A".
            if (d < 0 || code > 0x10FFFF) digits = false;
            else code = code * (hex ? 16 : 10) + static_cast<uint32_t>(d);
          }
          if (digits) AppendUtf8(piece, code);
          else known = false;
        } else {
          known = false;
        }
        if (known) {
          i = end;
        } else {
          // `i` stays on the "&", so the name after it is copied as ordinary text and "&foo;"
          // comes out unchanged.
          piece = "&";
        }
      }
    }
    for (char p : piece) {
      const bool isBlank = p == ' ' || p == '\t' || p == '\n' || p == '\r' || p == '\f' || p == '\v';
      if (isBlank) {
        // A blank is only remembered here and written before the next visible character, so none
        // appears at either end of the result.
        blank = !out.empty();
        continue;
      }
      if (blank) out += ' ';
      blank = false;
      out += p;
    }
  }
  return out;
}

// The value of an attribute within a start tag's text, quoted or not; "" when absent.
std::string Attribute(std::string_view tag, std::string_view name) {
  size_t at = 0;
  while ((at = [&] {
            for (size_t i = at; i < tag.size(); ++i)
              if (StartsWithNoCase(tag, i, name) && (i == 0 || !g_ascii_isalnum(static_cast<unsigned char>(tag[i - 1]))))
                return i;
            return std::string_view::npos;
          }()) != std::string_view::npos) {
    size_t i = at + name.size();
    while (i < tag.size() && IsBlank(tag[i])) ++i;
    if (i >= tag.size() || tag[i] != '=') {
      // The name was found without a "=" after it; the search resumes behind it, which also
      // guarantees progress.
      at = i;
      continue;
    }
    ++i;
    while (i < tag.size() && IsBlank(tag[i])) ++i;
    if (i >= tag.size()) return "";
    if (tag[i] == '"' || tag[i] == '\'') {
      const size_t end = tag.find(tag[i], i + 1);
      // A missing closing quote takes the rest of the tag. Entities are decoded here, so
      // "?a=1&amp;b=2" becomes "?a=1&b=2".
      return PlainText(tag.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
    }
    size_t end = i;
    while (end < tag.size() && !IsBlank(tag[end]) && tag[end] != '>') ++end;
    return PlainText(tag.substr(i, end - i));
  }
  return "";
}

// Works on the decoded address, so a blank or control character written as an entity is caught
// too. The scheme is compared whole and without regard to case.
bool Keepable(const std::string& url) {
  if (url.size() > kMaxAddress) return false;
  // An address holds no blank: one that came with a line break in it is damaged.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  std::string scheme;
  for (char c : url) {
    if (c == ':') break;
    scheme += static_cast<char>(g_ascii_tolower(static_cast<unsigned char>(c)));
  }
  return scheme == "http" || scheme == "https" || scheme == "file";
}


}  // namespace

std::vector<Bookmark> ReadBookmarksHtml(std::string_view html) {
  std::vector<Bookmark> out;
  std::vector<std::string> folders;
  std::string pendingFolder;  // an <H3> whose <DL> has not opened yet
  bool pending = false;
  std::vector<bool> opened;   // for each <DL>: whether it opened a folder
  size_t i = 0;
  while ((i = html.find('<', i)) != std::string_view::npos) {
    if (StartsWithNoCase(html, i, "<h3")) {
      const size_t open = html.find('>', i);
      if (open == std::string_view::npos) break;
      size_t close = open;
      // Passes over tags nested in the heading; PlainText drops them afterwards.
      while ((close = html.find('<', close + 1)) != std::string_view::npos && !StartsWithNoCase(html, close, "</h3")) {
      }
      if (close == std::string_view::npos) break;
      pendingFolder = PlainText(html.substr(open + 1, close - open - 1));
      pending = true;
      i = close + 4;
    } else if (StartsWithNoCase(html, i, "<dl")) {
      // Lists without a heading are recorded too, so that each "</dl" pops a folder only if its
      // own list pushed one. With an outer list and a "News" list inside, `opened` is {false,
      // true}: the first close removes "News", the second no folder.
      opened.push_back(pending);
      if (pending) folders.push_back(pendingFolder);
      pending = false;
      i += 3;
    } else if (StartsWithNoCase(html, i, "</dl")) {
      // A surplus "</dl" is ignored.
      if (!opened.empty()) {
        if (opened.back() && !folders.empty()) folders.pop_back();
        opened.pop_back();
      }
      i += 4;
    } else if (StartsWithNoCase(html, i, "<a") && i + 2 < html.size() &&
               IsBlank(html[i + 2])) {
      // The blank required after "<a" keeps out tags such as "<abbr".
      const size_t open = html.find('>', i);
      if (open == std::string_view::npos) break;
      size_t close = open;
      while ((close = html.find('<', close + 1)) != std::string_view::npos && !StartsWithNoCase(html, close, "</a")) {
      }
      const std::string url = Attribute(html.substr(i, open - i), "href");
      // Without a closing tag the title runs to the end of the input, and the scan stops after
      // this link.
      std::string title =
          PlainText(html.substr(open + 1, (close == std::string_view::npos ? html.size() : close) - open - 1));
      // A link between a heading and the next list, kept or not, cancels the heading, so that list
      // opens no folder.
      pending = false;
      if (Keepable(url)) {
        std::string folder;
        // Outermost first: {"Toolbar", "News"} gives "Toolbar / News".
        for (const std::string& f : folders) folder += (folder.empty() ? "" : " / ") + f;
        out.push_back({title.empty() ? url : title, url, folder});
      }
      if (close == std::string_view::npos) break;
      i = close + 3;
    } else {
      // Steps over just the "<", so a tag directly after this one, as in "<DT><A", is still found.
      ++i;
    }
  }
  return out;
}

// Writes one flat list without headings, so ReadBookmarksHtml gives these entries an empty folder.
// A taken slot without an address is skipped, and an absent or empty description is replaced by
// the address.
std::string WriteBookmarksHtml(const FavoriteSlots& slots) {
  std::string out =
      "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
      "<!-- Zelvane's favorites. Any browser can import this file. -->\n"
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
      "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n";
  for (const FavoriteSlot& slot : slots) {
    if (!slot.Taken || slot.URL.empty()) continue;
    const std::string title = slot.Description && !slot.Description->empty() ? *slot.Description : slot.URL;
    out += "    <DT><A HREF=\"" + HtmlEscaped(slot.URL) + "\">" + HtmlEscaped(title) + "</A>\n";
  }
  return out + "</DL><p>\n";
}

}  // namespace zlv
