// Loads that fail, hosts that are not trusted, passwords in addresses and permission
// requests, against loopback servers.
#include <gtkmm/button.h>
#include <gtkmm/entry.h>

#include "mainwindow/frm_main.h"
#include "panes/security_mark.h"
#include "support/browser_window.h"
#include "support/loopback_server.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::Answer;
using zlv_test::BrowserWindow;
using zlv_test::LoopbackServer;
using zlv_test::ShownWindowNamed;
using zlv_test::WaitUntil;

namespace {

const char kSecretPage[] = "<!DOCTYPE html><title>Secret</title><p id=s>secret content</p>";

}  // namespace

TEST(ErrorPages, RefusedConnectionGivesOurPageNamingTheHost) {
  int port = 0;
  {
    LoopbackServer gone;
    port = gone.Port();
  }
  BrowserWindow b;
  const std::string uri = "http://127.0.0.1:" + std::to_string(port) + "/x";
  b.wb.Navigate(uri);
  ASSERT_TRUE(b.WaitForTitle("127.0.0.1 refused the connection"));
  EXPECT_EQ(b.wb.LocationURL(), uri);  // the address stays, so Try Again and Refresh work
  EXPECT_EQ(b.Eval("document.getElementById('retry').getAttribute('href')"), uri);
  EXPECT_EQ(b.Eval("document.getElementById('back') ? 'back' : 'none'"), "none");
  EXPECT_NE(b.Eval("document.body.innerText").find("refused to connect"), std::string::npos);

  // Once the server is there, Try Again reaches it.
  LoopbackServer server;
  server.Serve("/", {"<!DOCTYPE html><title>Up</title>"});
  b.wb.Navigate(server.URI("/"));
  ASSERT_TRUE(b.WaitForTitle("Up"));
  b.wb.Navigate(uri);
  ASSERT_TRUE(b.WaitForTitle("127.0.0.1 refused the connection"));
  EXPECT_EQ(b.Eval("document.getElementById('back') ? 'back' : 'none'"), "back");
}

TEST(ErrorPages, MarkupInTheFailingAddressOrReasonIsShownAsText) {
  const std::string folder = zlv_test::MakeTempFolder("markup");
  BrowserWindow b;
  b.wb.Navigate(folder + "/<i id=x>a</i>.html");  // no such file
  ASSERT_TRUE(WaitUntil([&] { return b.Idle() && !b.wb.LocationName().empty(); }));
  EXPECT_EQ(b.Eval("document.getElementById('x') ? 'element' : 'text'"), "text");
  EXPECT_EQ(b.Eval("document.querySelector('i') ? 'element' : 'text'"), "text");
  const std::string shown = b.Eval("document.body.innerText");
  EXPECT_NE(shown.find("a</i>.html"), std::string::npos) << shown;
}

TEST(ErrorPages, UntrustedCertificateShowsOurPageAndContinuingLoadsForTheRun) {
  LoopbackServer https(LoopbackServer::Kind::Https);
  https.Serve("/secret", {kSecretPage});
  https.Serve("/other", {"<!DOCTYPE html><title>Other</title>"});
  BrowserWindow b;
  b.wb.Navigate(https.URI("/secret"));
  ASSERT_TRUE(b.WaitForTitle("127.0.0.1 is not trusted"));
  EXPECT_EQ(b.Eval("document.getElementById('s') ? 'shown' : 'absent'"), "absent");
  EXPECT_NE(b.Eval("document.body.innerText").find("not issued by an authority"), std::string::npos);
  EXPECT_EQ(b.wb.LocationURL(), https.URI("/secret"));

  // Another page cannot take the way on: only the link on our page carries it.
  const std::string way = b.Eval("document.getElementById('continue').href");
  ASSERT_NE(way.find("zelvane-continue"), std::string::npos) << way;
  b.wb.Navigate(https.URI("/.zelvane-continue-guessed"));
  ASSERT_TRUE(b.WaitForTitle("127.0.0.1 is not trusted"));

  b.wb.Navigate(https.URI("/secret"));
  ASSERT_TRUE(b.WaitForTitle("127.0.0.1 is not trusted"));
  ASSERT_TRUE(b.Eval("document.getElementById('continue').click(); 'clicked'") == "clicked");
  ASSERT_TRUE(b.WaitForTitle("Secret"));
  EXPECT_TRUE(b.wb.IsNotSecure());
  // For the rest of the run the host's certificate is let through.
  b.wb.Navigate(https.URI("/other"));
  EXPECT_TRUE(b.WaitForTitle("Other"));
}

TEST(ErrorPages, PlainHttpIsMarkedNotSecureInTheNavigateBox) {
  LoopbackServer http;
  http.Serve("/", {"<!DOCTYPE html><title>Plain</title>"});
  BrowserWindow b;
  Gtk::Entry box;
  b.wb.Navigate(zlv_test::FixtureURI("a.html"));
  ASSERT_TRUE(b.WaitForTitle("Page A"));
  ShowSecurityMark(box, b.wb);
  EXPECT_FALSE(box.get_icon_paintable(Gtk::Entry::IconPosition::PRIMARY));
  // Typed without a scheme: a loopback host is asked over plain http.
  b.wb.Navigate("127.0.0.1:" + std::to_string(http.Port()) + "/");
  ASSERT_TRUE(b.WaitForTitle("Plain"));
  EXPECT_EQ(b.wb.LocationURL(), http.URI("/"));
  ShowSecurityMark(box, b.wb);
  EXPECT_TRUE(box.get_icon_paintable(Gtk::Entry::IconPosition::PRIMARY));
  EXPECT_EQ(box.get_icon_tooltip_text(Gtk::Entry::IconPosition::PRIMARY), "Not secure");
}

// The pane's own box, opened with Ctrl+L as a user does, carries the mark too.
TEST(ErrorPages, CtrlLOnAPlainHttpPageShowsTheMarkInThePanesBox) {
  LoopbackServer http;
  http.Serve("/", {"<!DOCTYPE html><title>Plain</title>"});
  zlv_test::ShownMainWindow w;
  PaneControls& c = w.f.Controls(Pane::Top);
  const std::string xid = std::to_string(zlv_test::XWindowOf(w.f));
  for (const std::string& page : {zlv_test::FixtureURI("a.html"), http.URI("/")}) {
    SCOPED_TRACE(page);
    c.WB->Navigate(page);
    ASSERT_TRUE(WaitUntil([&] { return c.WB->LocationURL() == page && !webkit_web_view_is_loading(c.WB->view()); }));
    ASSERT_TRUE(zlv_test::Xdo({"windowfocus", "--sync", xid}));
    ASSERT_TRUE(zlv_test::ClickAt(w.f, c.WB->widget(), 30, 30));
    ASSERT_TRUE(WaitUntil([&] { return w.f.FocusedPane() == Pane::Top; }));
    ASSERT_TRUE(zlv_test::Xdo({"key", "--clearmodifiers", "ctrl+l"}));
    ASSERT_TRUE(WaitUntil([&] { return c.picNavigateBox->get_visible(); }));
    const bool marked = c.txtNavigate->get_icon_paintable(Gtk::Entry::IconPosition::PRIMARY) != nullptr;
    EXPECT_EQ(marked, page.rfind("http://", 0) == 0);
    if (marked) EXPECT_EQ(c.txtNavigate->get_icon_tooltip_text(Gtk::Entry::IconPosition::PRIMARY), "Not secure");
    w.f.View(Pane::Top).CloseNavigateBox();
    ASSERT_TRUE(WaitUntil([&] { return !c.picNavigateBox->get_visible(); }));
  }
}

TEST(ErrorPages, PasswordsInAddressesAreAskedForAndNeverShown) {
  LoopbackServer http;
  http.Serve("/in", {"<!DOCTYPE html><title>Signed in</title>"});
  const std::string withPassword = "http://ann:hunter2@127.0.0.1:" + std::to_string(http.Port()) + "/in";
  const std::string userOnly = "http://ann@127.0.0.1:" + std::to_string(http.Port()) + "/in";
  const struct {
    std::string address;
    const char* answer;
  } cases[] = {{withPassword, "PagePromptNo"}, {withPassword, "PagePromptYes"}, {userOnly, "PagePromptNo"}};
  for (const auto& [address, answer] : cases) {
    SCOPED_TRACE(address + " " + answer);
    BrowserWindow b;
    const int sent = http.Requests("/in");
    b.wb.Navigate(address);
    ASSERT_TRUE(WaitUntil([] { return ShownWindowNamed("PagePrompt") != nullptr; }));
    EXPECT_NE(zlv_test::PromptText().find("127.0.0.1 as \u201c" "ann\u201d"), std::string::npos) << zlv_test::PromptText();
    EXPECT_EQ(zlv_test::PromptText().find("hunter2"), std::string::npos);
    zlv_test::Pump(0.3);
    EXPECT_EQ(http.Requests("/in"), sent) << "nothing is sent before the answer";
    ASSERT_TRUE(zlv_test::PressPromptButton(answer));
    if (std::string(answer) == "PagePromptNo") {
      zlv_test::Pump(0.5);
      EXPECT_EQ(http.Requests("/in"), sent);
      continue;
    }
    ASSERT_TRUE(b.WaitForTitle("Signed in"));
    EXPECT_EQ(b.wb.LocationURL().find("hunter2"), std::string::npos) << b.wb.LocationURL();
  }
}

TEST(ErrorPages, PermissionsAreRefusedUnlessAllowedForTheHostAndRemembered) {
  LoopbackServer http;
  http.Serve("/", {"<!DOCTYPE html><title>Asks</title>"});
  BrowserWindow b;
  b.wb.Navigate(http.URI("/"));
  ASSERT_TRUE(b.WaitForTitle("Asks"));
  const char* ask = "Notification.requestPermission().then(p => document.title = p); 'asked'";
  struct Step {
    const char* button;  // nullptr: no prompt, the run remembers
    const char* title;
  };
  for (const Step& step : {Step{"PagePromptNo", "denied"}, Step{nullptr, "denied"}}) {
    b.Eval("document.title = 'Asks'");
    ASSERT_EQ(b.Eval(ask), "asked");
    if (step.button) {
      ASSERT_TRUE(WaitUntil([] { return ShownWindowNamed("PagePrompt") != nullptr; }));
      EXPECT_EQ(zlv_test::PromptText(), "127.0.0.1 wants to show notifications.");
      ASSERT_TRUE(zlv_test::PressPromptButton(step.button));
    }
    EXPECT_TRUE(WaitUntil([&] { return b.wb.LocationName() == step.title; })) << b.wb.LocationName();
    EXPECT_EQ(ShownWindowNamed("PagePrompt"), nullptr);
  }
  // Another host on the same port is another site: it is asked again.
  b.wb.Navigate("http://localhost:" + std::to_string(http.Port()) + "/");
  ASSERT_TRUE(b.WaitForTitle("Asks"));
  ASSERT_EQ(b.Eval(ask), "asked");
  ASSERT_TRUE(WaitUntil([] { return ShownWindowNamed("PagePrompt") != nullptr; }));
  EXPECT_EQ(zlv_test::PromptText(), "localhost wants to show notifications.");
  ASSERT_TRUE(zlv_test::PressPromptButton("PagePromptNo"));
}

ZLV_GUI_TEST_MAIN()
