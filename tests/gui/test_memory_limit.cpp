// A page that takes ever more memory ends in the pane's notice, under a small limit the
// test sets before the first view is made.
#include "platform/web_session.h"
#include "support/browser_window.h"

using zlv_test::BrowserWindow;

TEST(MemoryLimit, ARunawayPageEndsInTheNoticeAndThePaneGoesOn) {
  BrowserWindow b;
  b.wb.Navigate(zlv_test::FixtureURI("runaway.html"));
  ASSERT_TRUE(b.WaitForTitle("growing"));
  ASSERT_TRUE(b.WaitForTitle("Page stopped", 60));
  EXPECT_NE(b.Eval("document.body.innerText").find("used too much memory"), std::string::npos);
  b.wb.Navigate(zlv_test::FixtureURI("a.html"));
  EXPECT_TRUE(b.WaitForTitle("Page A"));
}

int main(int argc, char** argv) {
  zlv_test::InitGuiTests(argc, argv);
  zlv::SetWebProcessMemoryLimit(400, 0.5);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
