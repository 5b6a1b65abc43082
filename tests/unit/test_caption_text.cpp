// What a menu shows of a long caption; the name a page goes by.
#include "platform/caption_text.h"

#include <gtest/gtest.h>

#include <string>

namespace zlv {
namespace {

// The count is in copies, not bytes: Times(e, 80) with the two-byte e is 160 bytes but 80
// characters, which is the difference the table below depends on.
std::string Times(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(ShownCaption, LongCaptionsEndInAnEllipsisBetweenCharacters) {
  const std::string e = "\xC3\xA9";               // two bytes
  const std::string turtle = "\xF0\x9F\x90\xA2";  // four bytes
  const std::string dots = "\xE2\x80\xA6";
  // The ellipsis takes one of the 80 places, so 81 characters become 79 and the ellipsis, not 80
  // and the ellipsis. Bytes that do not decode still take up places: 80 letters and a cut-off
  // sequence exceed the limit and lose their end.
  const struct {
    const char* what;
    std::string caption, shown;
  } cases[] = {
      {"empty", "", ""},
      {"short", "Example start page", "Example start page"},
      {"80 characters stay whole", Times("a", 80), Times("a", 80)},
      {"81 characters: 79 and the ellipsis", Times("a", 81), Times("a", 79) + dots},
      {"80 two-byte characters stay whole", Times(e, 80), Times(e, 80)},
      {"81 two-byte characters", Times(e, 81), Times(e, 79) + dots},
      {"four-byte characters are not split", "a" + Times(turtle, 100), "a" + Times(turtle, 78) + dots},
      {"a byte that is no character counts as one", Times("\xFF", 81), Times("\xFF", 79) + dots},
      {"a character cut short at the end counts as one", Times("a", 80) + "\xE2\x80", Times("a", 79) + dots},
      {"a NUL counts as one", std::string(81, '\0'), std::string(79, '\0') + dots},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShownCaption(c.caption), c.shown);
  }
}

TEST(ShownCaption, AHugeCaptionShowsOnlyItsStart) {
  // Ten million characters against a result of 79 and the ellipsis. The call after it passes its
  // own limit: with 4, "abcdef" keeps 3 letters and the ellipsis fills the fourth place.
  const std::string huge(10 * 1000 * 1000, 'x');
  EXPECT_EQ(ShownCaption(huge), std::string(79, 'x') + "\xE2\x80\xA6");
  EXPECT_EQ(ShownCaption("abcdef", 4), "abc\xE2\x80\xA6");
}

TEST(PageName, TheTitleOrForADocumentWithoutOneItsFileName) {
  // A title wins whatever the type. Without one the MIME type decides: HTML, XHTML and an empty
  // type give an empty name, and the other types take the last part of the path, without query or
  // fragment. Unescaping is all or nothing: in bad%FF%0A.pdf the escapes do not give usable text,
  // so the name stays as it stands in the address.
  const struct {
    const char* what;
    std::string title, uri, mime, name;
  } cases[] = {
      {"a web page's title", "Page A", "http://127.0.0.1/a.html", "text/html", "Page A"},
      {"a PDF's own title", "Annual report", "file:///tmp/r.pdf", "application/pdf", "Annual report"},
      {"a web page without a title", "", "http://127.0.0.1/untitled.html", "text/html", ""},
      {"an XHTML page without a title", "", "file:///tmp/x.xhtml", "application/xhtml+xml", ""},
      {"the empty page", "", "about:blank", "", ""},
      {"nothing loaded", "", "", "", ""},
      {"a PDF without a title", "", "file:///home/me/Documents/plain.pdf", "application/pdf", "plain.pdf"},
      {"a PDF over the web, with a query", "", "https://example.org/files/manual.pdf?v=2#page=3", "application/pdf",
       "manual.pdf"},
      {"an escaped name is shown plain", "", "file:///tmp/Two%20words%20%C3%A9.pdf", "application/pdf",
       "Two words \xC3\xA9.pdf"},
      {"an escape that is no text stays escaped", "", "file:///tmp/bad%FF%0A.pdf", "application/pdf", "bad%FF%0A.pdf"},
      {"an image", "", "http://127.0.0.1:8000/img/turtle.png", "image/png", "turtle.png"},
      {"a text file", "", "file:///etc/hostname", "text/plain", "hostname"},
      {"an address naming a folder goes by its host", "", "https://example.org/", "application/pdf", "example.org"},
      {"a data address names nothing", "", "data:application/pdf;base64,JVBERi0=", "application/pdf", ""},
      {"no address at all", "", "not an address", "application/pdf", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PageName(c.title, c.uri, c.mime), c.name);
  }
}

TEST(Isolated, PageTextCannotReorderWhatStandsAroundIt) {
  // These are the Unicode bidirectional controls: FSI opens an isolate, PDI closes one, RLO
  // overrides the direction and RLI opens a right-to-left isolate. Closing an isolate also ends an
  // override begun inside it, so RLO needs no closer of its own.
  const std::string fsi = "\u2068", pdi = "\u2069", rlo = "\u202E", rli = "\u2067";
  // The result has to balance: a PDI that matches nothing in the text is dropped, and an RLI left
  // open gets its own PDI before the outer one. So RLI x becomes FSI RLI x PDI PDI.
  const struct {
    const char* what;
    std::string text, shown;
  } cases[] = {
      {"plain text is set apart", "Example", fsi + "Example" + pdi},
      {"empty text", "", fsi + pdi},
      {"an override ends with the isolate", "zeta " + rlo + "gpj.exe", fsi + "zeta " + rlo + "gpj.exe" + pdi},
      {"a stray close cannot end ours early", "a" + pdi + rlo + "b", fsi + "a" + rlo + "b" + pdi},
      {"an isolate left open is closed first", rli + "x", fsi + rli + "x" + pdi + pdi},
      {"balanced isolates stay", rli + "x" + pdi + "y", fsi + rli + "x" + pdi + "y" + pdi},
      {"a byte that is no character passes through", "a\xFFb", fsi + "a\xFFb" + pdi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Isolated(c.text), c.shown);
  }
}

}  // namespace
}  // namespace zlv
