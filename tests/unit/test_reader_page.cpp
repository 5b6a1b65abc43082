// The reader view's page around an article.
#include <gtest/gtest.h>

#include <string>

#include "reading/reader_page.h"

namespace zlv {
namespace {

bool Has(const std::string& page, const std::string& part) { return page.find(part) != std::string::npos; }

TEST(ReaderPage, ThePagesOwnWordsAreTextAndNoScriptCanRun) {
  Article a;
  a.title = "Q&A <script>alert(1)</script>";
  a.byline = "By \"Ann\" <b>";
  a.siteName = "Example";
  a.content = "<p>Body</p>";
  const std::string page = ReaderPageHtml(a, false);
  EXPECT_TRUE(Has(page, "<title>Q&amp;A &lt;script&gt;alert(1)&lt;/script&gt;</title>"));
  EXPECT_TRUE(Has(page, "By &quot;Ann&quot; &lt;b&gt; \u00b7 Example"));
  EXPECT_FALSE(Has(page, "<script>"));
  EXPECT_TRUE(Has(page, "script-src 'none'"));
  EXPECT_TRUE(Has(page, "<p>Body</p>"));
}

TEST(ReaderPage, DirectionLanguageAndTheme) {
  const struct {
    const char* what;
    std::string dir, lang;
    bool dark;
    std::string wanted;
  } cases[] = {
      {"right to left", "rtl", "ar", false, "<html dir=\"rtl\" lang=\"ar\">"},
      {"a direction that is none becomes auto", "sideways\" onload=\"x", "en", false, "<html dir=\"auto\" lang=\"en\">"},
      {"a language that is no tag is left out", "ltr", "en\"><script>", false, "<html dir=\"ltr\">"},
      {"dark", "", "pt-BR", true, "background: #1e1e1e"},
      {"light", "", "", false, "background: #fbfbf8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Article a;
    a.dir = c.dir;
    a.lang = c.lang;
    EXPECT_TRUE(Has(ReaderPageHtml(a, c.dark), c.wanted)) << ReaderPageHtml(a, c.dark).substr(0, 200);
  }
}

}  // namespace
}  // namespace zlv
