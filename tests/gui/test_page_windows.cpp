// The windows pages open are guarded as the panes are: a click opens one, and what it
// loads meets the sign-in question and the program's own error pages.
#include "support/browser_window.h"
#include "support/loopback_server.h"

using namespace zlv;
using zlv_test::BrowserWindow;
using zlv_test::LoopbackServer;
using zlv_test::Pump;
using zlv_test::ShownWindowNamed;
using zlv_test::WaitUntil;

namespace {

// A page that is one big button; a click runs the script.
std::string OnClick(const std::string& script) {
  return "<!DOCTYPE html><html><head><title>ready</title></head><body style=\"margin:0\">"
         "<button style=\"width:100vw;height:100vh\" onclick=\"" +
         script + "\">Go</button></body></html>";
}

// The page windows shown now, by their caption.
std::vector<std::string> PageWindows(const Gtk::Window& besides) {
  std::vector<std::string> out;
  for (Gtk::Window* w : Gtk::Window::list_toplevels())
    if (w != &besides && w->get_visible() && w->get_name() != "PagePrompt") out.push_back(w->get_title());
  return out;
}

void CloseAll(const Gtk::Window& besides) {
  for (Gtk::Window* w : Gtk::Window::list_toplevels())
    if (w != &besides && w->get_visible()) w->close();
  WaitUntil([&] { return PageWindows(besides).empty() && !ShownWindowNamed("PagePrompt"); });
}

}  // namespace

TEST(PageWindows, AnAddressWithAPasswordAsksBeforeAnythingIsSent) {
  LoopbackServer server;
  server.Serve("/auth", {"<!DOCTYPE html><title>Vault</title>", "text/html", {{"WWW-Authenticate", "Basic realm=\"v\""}}, 401});
  const std::string target = "http://bank.example:secret@127.0.0.1:" + std::to_string(server.Port()) + "/auth";
  server.Serve("/open", {OnClick("window.open('" + target + "'); document.title = 'opened'")});
  BrowserWindow b;
  b.wb.Navigate(server.URI("/open"));
  ASSERT_TRUE(b.WaitForTitle("ready"));
  ASSERT_TRUE(b.Click());
  ASSERT_TRUE(WaitUntil([] { return ShownWindowNamed("PagePrompt") != nullptr; }));
  EXPECT_NE(zlv_test::PromptText().find("Sign in to 127.0.0.1 as \u201c" "bank.example\u201d"), std::string::npos)
      << zlv_test::PromptText();
  Pump(0.5);
  EXPECT_EQ(server.Requests("/auth"), 0) << "nothing is sent before the answer";
  EXPECT_EQ(server.LastHeader("/auth", "Authorization"), "");
  ASSERT_TRUE(zlv_test::PressPromptButton("PagePromptNo"));
  Pump(0.5);
  EXPECT_EQ(server.Requests("/auth"), 0);
  CloseAll(b.window);
}

TEST(PageWindows, ALoadThatFailsShowsTheProgramsErrorPage) {
  int port = 0;
  {
    LoopbackServer gone;
    port = gone.Port();
  }
  LoopbackServer server;
  server.Serve("/open", {OnClick("window.open('http://127.0.0.1:" + std::to_string(port) + "/x')")});
  BrowserWindow b;
  b.wb.Navigate(server.URI("/open"));
  ASSERT_TRUE(b.WaitForTitle("ready"));
  ASSERT_TRUE(b.Click());
  EXPECT_TRUE(WaitUntil([&] {
    const auto shown = PageWindows(b.window);
    return shown.size() == 1 && shown[0] == "127.0.0.1 refused the connection";
  }));
  CloseAll(b.window);
}

ZLV_GUI_TEST_MAIN()
