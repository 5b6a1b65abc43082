// Pages that try to bury the user in questions and windows, under a window manager that
// frames and focuses windows as a desktop's does: one question of a kind waits at a time,
// it never takes the keyboard, and one click opens one window and one print dialog.
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>

#include <fstream>
#include <sstream>

#include "downloads/downloads_window.h"
#include "engine/web_session.h"
#include "options/internet_options.h"
#include "safety/page_questions.h"
#include "support/browser_window.h"
#include "support/loopback_server.h"

using namespace zlv;
using zlv_test::BrowserWindow;
using zlv_test::LoopbackServer;
using zlv_test::Pump;
using zlv_test::WaitUntil;

namespace {

int ShownNamed(const std::string& name) {
  int n = 0;
  for (Gtk::Window* w : Gtk::Window::list_toplevels()) n += w->get_visible() && std::string(w->get_name()) == name;
  return n;
}

int VisibleToplevels() {
  int n = 0;
  for (Gtk::Window* w : Gtk::Window::list_toplevels()) n += w->get_visible();
  return n;
}

long ResidentMiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) / 1024;
  return 0;
}

// A page that is one big button; a click runs the script.
std::string OnClick(const std::string& script) {
  return "<!DOCTYPE html><html><head><title>ready</title></head><body style=\"margin:0\">"
         "<button style=\"width:100vw;height:100vh\" onclick=\"" +
         script + "\">Go</button></body></html>";
}

// Where the user is typing: a window of its own with the keyboard in its entry.
struct Typing {
  Gtk::Window window;
  Gtk::Entry entry;
  Typing() {
    window.set_title("typing");
    window.set_default_size(300, 60);
    window.set_child(entry);
    window.present();
    WaitUntil([&] { return window.get_mapped(); });
    zlv_test::Xdo({"windowactivate", "--sync", std::to_string(zlv_test::XWindowOf(window))});
    WaitUntil([&] { return window.is_active() && entry.has_focus(); }, 5);
  }
};

}  // namespace

TEST(PageFloods, ADownloadFloodAndASignInFloodLeaveOneQuestionEachAndTheKeyboardWhereItWas) {
  LoopbackServer server;
  server.Serve("/in", {"<!DOCTYPE html><title>Signed in</title>"});
  const std::string signIn = "http://ann:hunter2@127.0.0.1:" + std::to_string(server.Port()) + "/in?";
  server.Serve("/downloads", {"<!DOCTYPE html><title>flooding</title><body><script>"
                              "setInterval(() => { const a = document.createElement('a');"
                              "  a.href = URL.createObjectURL(new Blob(['x'.repeat(100000)]));"
                              "  a.download = 'flood.txt'; document.body.append(a); a.click(); a.remove(); }, 20);"
                              "</script>"});
  server.Serve("/sign-in", {"<!DOCTYPE html><title>flooding</title><body><script>"
                            "let n = 0; setInterval(() => { location.href = '" + signIn + "' + n++; }, 20);"
                            "</script>"});
  BrowserWindow downloads, signIns;
  Typing typing;
  ASSERT_TRUE(typing.window.is_active());
  downloads.wb.Navigate(server.URI("/downloads"));
  signIns.wb.Navigate(server.URI("/sign-in"));
  ASSERT_TRUE(downloads.WaitForTitle("flooding"));
  ASSERT_TRUE(WaitUntil([&] { return signIns.wb.LocationName() == "flooding"; }));
  Pump(3);
  const long early = ResidentMiB();
  Pump(7);
  EXPECT_EQ(ShownNamed("PagePrompt"), 2) << "one question from each page";
  EXPECT_GT(RefusedPageQuestions(downloads.wb.view(), PageQuestion::Download), 100);
  EXPECT_GT(RefusedPageQuestions(signIns.wb.view(), PageQuestion::SignIn), 100);
  EXPECT_EQ(server.Requests("/in"), 0);
  EXPECT_LT(ResidentMiB() - early, 40) << "the program grew from " << early << " MiB";
  // The keyboard stayed with what the user was typing.
  EXPECT_TRUE(typing.window.is_active());
  ASSERT_TRUE(zlv_test::Xdo({"type", "--delay", "20", "abc"}));
  EXPECT_TRUE(WaitUntil([&] { return typing.entry.get_text() == "abc"; }, 5)) << typing.entry.get_text();

  // "Don't allow more" holds until the page goes: the download question goes and no
  // other comes.
  Gtk::Window* question = nullptr;
  for (Gtk::Window* w : Gtk::Window::list_toplevels())
    if (w->get_visible() && w->get_name() == "PagePrompt" && w->get_transient_for() == &downloads.window) question = w;
  ASSERT_NE(question, nullptr);
  auto* noMore = dynamic_cast<Gtk::CheckButton*>(zlv_test::FindNamed(question, "PagePromptNoMore"));
  auto* note = dynamic_cast<Gtk::Label*>(zlv_test::FindNamed(question, "PagePromptNote"));
  ASSERT_TRUE(noMore && note);
  EXPECT_NE(std::string(note->get_text()).find("more requests from this page were refused"), std::string::npos);
  noMore->set_active(true);
  dynamic_cast<Gtk::Button*>(zlv_test::FindNamed(question, "PagePromptNo"))->activate();
  Pump(1);
  EXPECT_EQ(ShownNamed("PagePrompt"), 1) << "the sign-in question alone is left";
  downloads.wb.Navigate(zlv_test::FixtureURI("a.html"));
  signIns.wb.Navigate(zlv_test::FixtureURI("a.html"));
  EXPECT_TRUE(downloads.WaitForTitle("Page A")) << downloads.wb.LocationName();
  EXPECT_TRUE(signIns.WaitForTitle("Page A")) << signIns.wb.LocationName();
  for (Gtk::Window* w : Gtk::Window::list_toplevels())
    if (w->get_visible() && w->get_name() == "PagePrompt") w->close();
}

TEST(PageFloods, OneClickOpensOneWindowAndOnePrintDialog) {
  // The engine's own rule lets pages open windows by themselves: the click rule holds alone.
  WebKitSettings* settings = SharedWebSettings();
  webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
  LoopbackServer server;
  server.Serve("/windows", {OnClick("let n = 0; for (let i = 0; i < 30; ++i) n += window.open('about:blank', '_blank',"
                                    " 'width=200,height=100') ? 1 : 0; document.title = 'opened ' + n")});
  server.Serve("/print", {OnClick("for (let i = 0; i < 20; ++i) window.print(); document.title = 'printed'")});
  BrowserWindow b;
  const int windows = VisibleToplevels();
  b.wb.Navigate(server.URI("/windows"));
  ASSERT_TRUE(b.WaitForTitle("ready"));
  ASSERT_TRUE(b.Click());
  ASSERT_TRUE(b.WaitForTitle("opened 1"));
  Pump(1);
  EXPECT_EQ(VisibleToplevels(), windows + 1);
  // The next click is the next window.
  ASSERT_TRUE(b.Click());
  ASSERT_TRUE(b.WaitForTitle("opened 1"));
  EXPECT_TRUE(WaitUntil([&] { return VisibleToplevels() == windows + 2; }));
  for (Gtk::Window* w : Gtk::Window::list_toplevels())
    if (w != &b.window && w->get_visible()) w->close();
  ASSERT_TRUE(WaitUntil([&] { return VisibleToplevels() == windows; }));

  b.wb.Navigate(server.URI("/print"));
  ASSERT_TRUE(b.WaitForTitle("ready"));
  ASSERT_TRUE(b.Click());
  ASSERT_TRUE(b.WaitForTitle("printed"));
  ASSERT_TRUE(WaitUntil([] { return ShownNamed("PrintDialog") > 0; }));
  Pump(1);
  EXPECT_EQ(ShownNamed("PrintDialog"), 1);
  for (Gtk::Window* w : Gtk::Window::list_toplevels())
    if (w->get_visible() && w->get_name() == "PrintDialog") w->hide();
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
}

// A download shows the Downloads window over its page, and what the user is typing
// elsewhere keeps the keyboard, at the first download and at the next.
TEST(PageFloods, TheDownloadsWindowShowsItselfWithoutTakingTheKeyboard) {
  EngineOptions options = InternetOptions::Get().Values();
  options.downloadFolder = zlv_test::MakeTempFolder("Downloads");
  InternetOptions::Get().Change(options);
  LoopbackServer server;
  server.Serve("/file.zip", {"zipped", "application/zip"});
  BrowserWindow b;
  Typing typing;
  Gtk::Window& list = DownloadsWindow::Get();
  for (const char* typed : {"abc", "def"}) {
    SCOPED_TRACE(typed);
    const size_t before = DownloadsWindow::Get().Rows().size();
    b.wb.Navigate(server.URI("/file.zip"));
    ASSERT_TRUE(WaitUntil([&] { return DownloadsWindow::Get().Rows().size() == before + 1 && list.get_mapped(); }));
    Pump(0.5);  // what a window manager would do with the window, done
    EXPECT_FALSE(list.is_active());
    EXPECT_TRUE(typing.window.is_active());
    ASSERT_TRUE(zlv_test::Xdo({"type", "--delay", "20", typed}));
    EXPECT_TRUE(WaitUntil([&] { return std::string(typing.entry.get_text()).size() == before * 3 + 3; }, 5))
        << typing.entry.get_text();
  }
  EXPECT_EQ(typing.entry.get_text(), "abcdef");
  list.hide();
}

ZLV_GUI_TEST_MAIN()
