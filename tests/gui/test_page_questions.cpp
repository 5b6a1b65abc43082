// What a page asks belongs to that page: its questions, script dialogs, sign-in sheet
// and print dialog go, answered no, when it navigates away, crashes or closes, and
// nothing asked by a page that is gone can act afterwards.
#include <glib/gstdio.h>

#include <memory>

#include <gtkmm/entry.h>

#include "mainwindow/frm_main.h"
#include "platform/caption_text.h"
#include "safety/page_questions.h"
#include "support/browser_window.h"
#include "support/loopback_server.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::BrowserWindow;
using zlv_test::FileExists;
using zlv_test::LoopbackServer;
using zlv_test::Pump;
using zlv_test::ShownWindowNamed;
using zlv_test::WaitUntil;

namespace {

std::string g_downloads;

// What the engine draws inside the view (its script dialog, its sign-in sheet), shown.
bool Drawn(WebBrowser& wb, const char* type) {
  return zlv_test::FindInTree(wb.widget(), [&](Gtk::Widget& w) {
           return w.get_visible() && g_strcmp0(G_OBJECT_TYPE_NAME(w.gobj()), type) == 0;
         }) != nullptr;
}

std::string Page(const std::string& script) {
  return "<!DOCTYPE html><title>Asks</title><body style=margin:0>"
         "<button style=\"width:100vw;height:100vh\" onclick=\"print()\">Print</button><script>" +
         script + "</script>";
}

}  // namespace

TEST(PageQuestions, EachGoesAnsweredNoWithItsPage) {
  LoopbackServer server;
  const std::string signIn = "http://ann:hunter2@127.0.0.1:" + std::to_string(server.Port()) + "/in";
  server.Serve("/hidden", {"kept", "application/octet-stream", {{"Content-Disposition", "attachment; filename=\"kept.bin\""}}});
  server.Serve("/in", {"<!DOCTYPE html><title>Signed in</title>"});
  server.Serve("/away", {"<!DOCTYPE html><title>Away</title>"});
  server.Serve("/download", {Page("") + "<iframe style=display:none src=/hidden></iframe>"});
  server.Serve("/sign-in", {Page("setTimeout(() => location.href = '" + signIn + "', 50)")});
  server.Serve("/locate", {Page("navigator.geolocation.getCurrentPosition(() => document.title = 'located',"
                                " () => document.title = 'refused')")});
  server.Serve("/alert", {Page("setTimeout(() => alert('Still here?'), 50)")});
  server.Serve("/print", {Page("")});
  server.Serve("/members", {"<!DOCTYPE html><title>Members</title>", "text/html",
                            {{"WWW-Authenticate", "Basic realm=\"Members\""}}, 401});
  const struct {
    const char* path;
    std::function<bool(BrowserWindow&)> up;
  } asks[] = {
      {"/download", [](BrowserWindow&) { return ShownWindowNamed("PagePrompt") != nullptr; }},
      {"/sign-in", [](BrowserWindow&) { return ShownWindowNamed("PagePrompt") != nullptr; }},
      {"/locate", [](BrowserWindow&) { return ShownWindowNamed("PagePrompt") != nullptr; }},
      {"/alert", [](BrowserWindow& b) { return Drawn(b.wb, "WebKitScriptDialogImpl"); }},
      {"/print", [](BrowserWindow&) { return ShownWindowNamed("PrintDialog") != nullptr; }},
      {"/members", [](BrowserWindow&) { return ShownWindowNamed("PagePrompt") != nullptr; }},
  };
  for (const char* how : {"navigates away", "crashes", "closes"}) {
    for (const auto& ask : asks) {
      SCOPED_TRACE(std::string(ask.path) + ", then the page " + how);
      auto b = std::make_unique<BrowserWindow>();
      b->wb.Navigate(server.URI(ask.path));
      if (std::string(ask.path) == "/print") {
        ASSERT_TRUE(b->WaitForTitle("Asks"));
        ASSERT_TRUE(b->Click());
      }
      ASSERT_TRUE(WaitUntil([&] { return ask.up(*b); })) << "never asked";
      const std::string h = how;
      if (h == "navigates away") {
        b->wb.Navigate(server.URI("/away"));
        EXPECT_TRUE(b->WaitForTitle("Away"));
        EXPECT_TRUE(WaitUntil([&] { return !ask.up(*b); }));
      } else if (h == "crashes") {
        webkit_web_view_terminate_web_process(b->wb.view());
        EXPECT_TRUE(b->WaitForTitle("Page stopped"));
        EXPECT_TRUE(WaitUntil([&] { return !ask.up(*b); }));
      } else {
        b.reset();
      }
      EXPECT_TRUE(WaitUntil([] {
        return !ShownWindowNamed("PagePrompt") && !ShownWindowNamed("PrintDialog");
      })) << "a question outlived its page";
    }
  }
  Pump(0.5);
  EXPECT_FALSE(FileExists(g_downloads + "/kept.bin")) << "a download of a page that went was saved";
  EXPECT_EQ(server.Requests("/in"), 0) << "a sign-in of a page that went was sent";
  // A question taken away with its page was never the user's answer: the host is
  // asked again.
  BrowserWindow b;
  b.wb.Navigate(server.URI("/locate"));
  ASSERT_TRUE(WaitUntil([] { return ShownWindowNamed("PagePrompt") != nullptr; }));
  EXPECT_EQ(zlv_test::PromptText(), "127.0.0.1 wants to know your location.");
  ASSERT_TRUE(zlv_test::PressPromptButton("PagePromptNo"));
  EXPECT_TRUE(b.WaitForTitle("refused"));
}

// "Don't Allow" holds: a page that asks again and again does not bring the question
// back.
TEST(PageQuestions, DontAllowHoldsForAPageThatAsksAgainAndAgain) {
  LoopbackServer server;
  server.Serve("/again", {"<!DOCTYPE html><title>Asks</title><script>let n = 0;"
                          "setInterval(() => navigator.geolocation.getCurrentPosition(() => {},"
                          " () => document.title = 'refused ' + ++n), 50)</script>"});
  BrowserWindow b;
  b.wb.Navigate("http://localhost:" + std::to_string(server.Port()) + "/again");
  ASSERT_TRUE(WaitUntil([] { return ShownWindowNamed("PagePrompt") != nullptr; }));
  ASSERT_TRUE(zlv_test::PressPromptButton("PagePromptNo"));
  // The page hears its refusals, many of them, and is not asked about again.
  ASSERT_TRUE(WaitUntil([&] { return b.wb.LocationName().rfind("refused ", 0) == 0 &&
                                     std::stoi(b.wb.LocationName().substr(8)) > 20; }))
      << b.wb.LocationName();
  EXPECT_EQ(ShownWindowNamed("PagePrompt"), nullptr);
}

// A site's sign-in is our own question in a window of its own, which no pane's size
// can hide; what the user types goes to the site, and a refusal says so.
TEST(PageQuestions, ASiteSignInSendsWhatWasTypedAndSaysWhenItWasRefused) {
  LoopbackServer server;
  server.Serve("/members", {"<!DOCTYPE html><title>Members</title>", "text/html",
                            {{"WWW-Authenticate", "Basic realm=\"Members\""}}, 401});
  const std::string where = "127.0.0.1:" + std::to_string(server.Port());
  BrowserWindow b;
  b.wb.Navigate(server.URI("/members"));
  ASSERT_TRUE(WaitUntil([] { return ShownWindowNamed("PagePrompt") != nullptr; }));
  EXPECT_EQ(zlv_test::PromptText(),
            Isolated(where) + " asks you to sign in. The site says: \u201c" + Isolated("Members") + "\u201d.");
  EXPECT_FALSE(Drawn(b.wb, "WebKitAuthenticationDialog"));
  Gtk::Window* prompt = ShownWindowNamed("PagePrompt");
  auto* user = dynamic_cast<Gtk::Entry*>(zlv_test::FindNamed(prompt, "SignInUser"));
  auto* password = dynamic_cast<Gtk::Entry*>(zlv_test::FindNamed(prompt, "SignInPassword"));
  ASSERT_TRUE(user && password);
  EXPECT_FALSE(password->get_visibility());
  user->set_text("ann");
  password->set_text("hunter2");
  g_signal_emit_by_name(password->gobj(), "activate");  // as Enter does
  ASSERT_TRUE(WaitUntil([&] { return server.LastHeader("/members", "Authorization") == "Basic YW5uOmh1bnRlcjI="; }))
      << server.LastHeader("/members", "Authorization");
  // The server said no again: asked again, saying so.
  ASSERT_TRUE(WaitUntil([] { return zlv_test::PromptText().find("was not accepted") != std::string::npos; }));
  ASSERT_TRUE(zlv_test::PressPromptButton("PagePromptNo"));
  EXPECT_TRUE(b.WaitForTitle("Members")) << "the site's own page for a refusal";
  EXPECT_EQ(ShownWindowNamed("PagePrompt"), nullptr);
}

// Whatever is up over a page, a click on that pane gives it the keyboard: the pane's
// own commands then act on it.
TEST(PageQuestions, AClickOnAPaneGivesItTheKeyboardWhateverIsUp) {
  LoopbackServer server;
  server.Serve("/members", {"<!DOCTYPE html><title>Members</title>", "text/html",
                            {{"WWW-Authenticate", "Basic realm=\"Members\""}}, 401});
  server.Serve("/alert", {Page("setTimeout(() => alert('Still here?'), 50)")});
  zlv_test::ShownMainWindow w;
  const struct {
    const char* path;
    std::function<bool()> up;
  } cases[] = {
      {"/members", [] { return ShownWindowNamed("PagePrompt") != nullptr; }},
      {"/alert", [&] { return Drawn(w.WB(Pane::Top), "WebKitScriptDialogImpl"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "a.html"));
    ASSERT_TRUE(w.FocusByClick(Pane::Bottom));
    w.WB(Pane::Top).Navigate(server.URI(c.path));
    ASSERT_TRUE(WaitUntil(c.up));
    Gtk::Widget& top = w.WB(Pane::Top).widget();
    ASSERT_TRUE(zlv_test::ClickAt(w.f, top, 12, 12));
    EXPECT_TRUE(WaitUntil([&] { return w.f.FocusedPane() == Pane::Top; }));
    ASSERT_TRUE(WaitUntil([&] { return w.f.is_active(); }));
    ASSERT_TRUE(zlv_test::Key("ctrl+l"));
    EXPECT_TRUE(WaitUntil([&] { return w.f.Controls(Pane::Top).txtNavigate->is_drawable(); }));
    EXPECT_FALSE(w.f.Controls(Pane::Bottom).txtNavigate->is_drawable());
    ASSERT_TRUE(zlv_test::Key("Escape"));
    w.WB(Pane::Top).Navigate(server.URI("/away"));
    EXPECT_TRUE(WaitUntil([&] { return !c.up(); }));
  }
}

int main(int argc, char** argv) {
  zlv_test::InitGuiTests(argc, argv);
  g_downloads = zlv_test::MakeDownloadFolder();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
