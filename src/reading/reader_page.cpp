/*
 * Builds a whole HTML document as one string: a head with a content policy and a style sheet in
 * light or dark colours, then the title, an optional byline and the article's markup. Title and
 * byline are escaped on the way in; language and direction are checked against what is allowed
 * instead, and the content goes in as markup.
 */
#include "reading/reader_page.h"

#include <cctype>

#include "platform/text.h"

namespace zlv {
namespace {

// A language tag as pages give it ("en", "pt-BR"); anything else is left out.
std::string LanguageTag(const std::string& lang) {
  // The tag goes into an attribute without escaping, so only letters, digits and hyphens may pass:
  // "pt-BR" is kept, while "en_US" gives "" and the page gets no lang attribute.
  if (lang.empty() || lang.size() > 35) return "";
  for (char c : lang)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return "";
  return lang;
}

}  // namespace

std::string ReaderPageHtml(const Article& a, bool dark) {
  const char* face = dark ? "#1e1e1e" : "#fbfbf8";
  const char* text = dark ? "#e8e6e3" : "#1b1b1b";
  const char* quiet = dark ? "#b8b4ae" : "#55524d";  // 4.5:1 or more on the face
  const char* link = dark ? "#8ab4f8" : "#0b57d0";
  // Only the two exact lower-case words are taken over; an empty or different value becomes
  // "auto", which leaves the direction to the browser.
  const std::string dir = a.dir == "rtl" || a.dir == "ltr" ? a.dir : "auto";
  const std::string lang = LanguageTag(a.lang);
  std::string page = "<!DOCTYPE html>\n<html dir=\"" + dir + "\"" + (lang.empty() ? "" : " lang=\"" + lang + "\"") +
                     ">\n<head>\n<meta charset=\"utf-8\">\n"
                     "<meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; object-src 'none'; "
                     "frame-src 'none'; base-uri 'none'; form-action 'none'\">\n"
                     "<meta name=\"color-scheme\" content=\"" +
                     std::string(dark ? "dark" : "light") + "\">\n<title>" + HtmlEscaped(a.title) + "</title>\n<style>\n";
  page += std::string("html { background: ") + face + "; color: " + text + "; }\n" +
          "body { margin: 0 auto; padding: 2em 1.5em 4em; max-width: 38em; font: 1.15em/1.6 serif; }\n" +
          "h1.zelvane-reader-title { font: bold 1.6em/1.25 sans-serif; margin: 0 0 0.3em; }\n" +
          ".zelvane-reader-byline { color: " + quiet + "; font: 0.9em/1.4 sans-serif; margin: 0 0 2em; }\n" +
          "a { color: " + link + "; }\n" +
          "img, video, svg, figure { max-width: 100%; height: auto; }\n" +
          "pre { white-space: pre-wrap; overflow-wrap: anywhere; }\n" +
          "table { border-collapse: collapse; max-width: 100%; }\n" +
          "td, th { border: 1px solid " + quiet + "; padding: 0.2em 0.4em; }\n";
  page += "</style>\n</head>\n<body>\n<article>\n<h1 class=\"zelvane-reader-title\">" + HtmlEscaped(a.title) + "</h1>\n";
  std::string byline = a.byline;
  // The dot only joins two parts: "Ann" and "News" give "Ann · News", a site name alone stands
  // without it, and with neither there is no byline paragraph.
  if (!a.siteName.empty()) byline += (byline.empty() ? "" : " \u00b7 ") + a.siteName;
  if (!byline.empty()) page += "<p class=\"zelvane-reader-byline\">" + HtmlEscaped(byline) + "</p>\n";
  page += a.content + "\n</article>\n</body>\n</html>\n";
  return page;
}

}  // namespace zlv
