// Reader View with real keys in the real main window: the article alone, in the theme's
// colours; Back and the same key return to the page as it was; a page without an article
// stays as it is and says so; the page's own scripts see nothing of the work.
#include <webkit/webkit.h>

#include <string>

#include "mainwindow/frm_main.h"
#include "reading/reader_view.h"
#include "support/gui_test.h"
#include "support/panes.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::Key;
using zlv_test::Pump;
using zlv_test::RunScript;
using zlv_test::WaitUntil;

namespace {

struct Reading : zlv_test::ShownMainWindow {
  WebKitWebView* View() { return WB(Pane::Top).view(); }
  std::string Text() { return RunScript(View(), "document.body ? document.body.innerText : ''"); }
  std::string Eval(const std::string& script) { return RunScript(View(), script); }
  bool Toggle() { return FocusByClick(Pane::Top) && Key("ctrl+alt+r"); }
  // The reader page has loaded in place of the page.
  bool ReaderShown() {
    return ShowsReaderView(View()) && !webkit_web_view_is_loading(View()) &&
           Eval("document.querySelector('h1.zelvane-reader-title') ? 'yes' : ''") == "yes";
  }
};

}  // namespace

TEST(ReaderView, ShowsTheArticleAloneAndBackReturnsToThePageAsItWas) {
  Reading w;
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "reader-article.html"));
  const std::string page = w.WB(Pane::Top).LocationURL();
  w.Eval("window.scrollTo(0, 300); window.mutations = 0; window.still = 'here'");
  ASSERT_TRUE(WaitUntil([&] { return w.Eval("String(window.scrollY)") == "300"; }, 5));

  ASSERT_TRUE(w.Toggle());
  ASSERT_TRUE(WaitUntil([&] { return w.ReaderShown(); }, 20));
  const std::string text = w.Text();
  EXPECT_NE(text.find("How rivers shape the land"), std::string::npos);
  EXPECT_NE(text.find("Ana Field"), std::string::npos);
  EXPECT_NE(text.find("their plumes can be seen far out at sea"), std::string::npos) << "the whole article";
  for (const char* gone : {"Navigation:", "Sidebar:", "Footer:"}) EXPECT_EQ(text.find(gone), std::string::npos) << gone;
  EXPECT_EQ(w.WB(Pane::Top).LocationURL(), "zelvane-reader:" + page) << "the reader page names the page's address";
  EXPECT_EQ(w.Eval("typeof window.mutations"), "undefined") << "no script of the page runs in the reader page";

  // Back: the page as it was, its scripts' state and scroll included, and they saw nothing.
  ASSERT_TRUE(Key("alt+Left"));
  ASSERT_TRUE(WaitUntil([&] { return !ShowsReaderView(w.View()) && w.Eval("window.still") == "here"; }, 20));
  EXPECT_EQ(w.Eval("String(window.mutations)"), "0");
  EXPECT_TRUE(WaitUntil([&] { return w.Eval("String(window.scrollY)") == "300"; }, 5)) << w.Eval("String(window.scrollY)");

  // The same key twice: there and back.
  ASSERT_TRUE(w.Toggle());
  ASSERT_TRUE(WaitUntil([&] { return w.ReaderShown(); }, 20));
  ASSERT_TRUE(w.Toggle());
  ASSERT_TRUE(WaitUntil([&] { return !ShowsReaderView(w.View()) && w.Eval("window.still") == "here"; }, 20));
}

// A documentation page with its contents bar beside the text: the text, its headings, its
// example and its links stay; the bar goes.
TEST(ReaderView, ADocumentationPageKeepsItsTextExampleAndLinks) {
  Reading w;
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "reader-doc.html"));
  ASSERT_TRUE(w.Toggle());
  ASSERT_TRUE(WaitUntil([&] { return w.ReaderShown(); }, 20));
  const std::string text = w.Text();
  for (const char* kept : {"The settings file", "Timeouts and retries", "retries = 3", "gives up and says so"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept;
  for (const char* gone : {"Search the docs", "Release notes"}) EXPECT_EQ(text.find(gone), std::string::npos) << gone;
  EXPECT_EQ(w.Eval("String(document.querySelectorAll('pre').length)"), "1");
  EXPECT_NE(w.Eval("document.querySelector('a[href$=\"options.html\"]').href"), "") << "links kept, made whole";

  // Find works on it as on any page: "retries" stands twice in the text and once in the example.
  ASSERT_TRUE(Key("ctrl+f"));
  ASSERT_TRUE(WaitUntil([&] { return w.f.View(Pane::Top).findBar && w.f.View(Pane::Top).findBar->get_visible(); }, 5));
  w.f.View(Pane::Top).findBar->Entry().set_text("retries");
  EXPECT_TRUE(WaitUntil([&] { return w.f.View(Pane::Top).findBar->CountText() == "1 of 3"; }, 10))
      << w.f.View(Pane::Top).findBar->CountText();
}

TEST(ReaderView, APageWithoutAnArticleStaysAsItIsAndSaysSo) {
  Reading w;
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "reader-none.html"));
  w.Eval("window.still = 'here'");
  ASSERT_TRUE(w.Toggle());
  ASSERT_TRUE(WaitUntil([&] { return w.f.notice.get_visible(); }, 20));
  EXPECT_NE(w.f.notice.Text().find("This page has no article for Reader View."), std::string::npos);
  Pump(0.5);
  EXPECT_FALSE(ShowsReaderView(w.View()));
  EXPECT_EQ(w.Eval("window.still"), "here");
}

TEST(ReaderView, TakesTheThemesColours) {
  for (bool dark : {false, true}) {
    SCOPED_TRACE(dark ? "dark" : "light");
    zlv_test::Theme theme(dark);
    Reading w;
    ASSERT_TRUE(w.OpenFixture(Pane::Top, "reader-article.html"));
    ASSERT_TRUE(w.Toggle());
    ASSERT_TRUE(WaitUntil([&] { return w.ReaderShown(); }, 20));
    EXPECT_EQ(w.Eval("getComputedStyle(document.documentElement).backgroundColor"),
              dark ? "rgb(30, 30, 30)" : "rgb(251, 251, 248)");
  }
}

ZLV_GUI_TEST_MAIN()
