// Pages that try to hold the user: printing by themselves, pop-up storms, script dialog
// loops, endless scripts; and a close that must end the program whatever a page opened.
#include <signal.h>
#include <sys/wait.h>

#include <glibmm/main.h>
#include <gtkmm/button.h>

#include "mainwindow/application.h"
#include "mainwindow/frm_main.h"
#include "platform/program_folder.h"
#include "settings/module1.h"
#include "support/browser_window.h"
#include "support/loopback_server.h"
#include "support/panes.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::BrowserWindow;
using zlv_test::FixtureURI;
using zlv_test::Load;
using zlv_test::Pump;
using zlv_test::ShownWindowNamed;
using zlv_test::WaitUntil;

namespace {

int VisibleToplevels() {
  int n = 0;
  for (Gtk::Window* w : Gtk::Window::list_toplevels()) n += w->get_visible();
  return n;
}

// The program itself, run from this test's executable, its top pane sent to a page.
class Program {
 public:
  Program(const std::string& self, const std::string& page) {
    const std::string folder = zlv_test::MakeTempFolder("program");
    std::vector<gchar*> argv = {const_cast<gchar*>(self.c_str()), const_cast<gchar*>("--run-program"),
                                const_cast<gchar*>(folder.c_str()), const_cast<gchar*>(page.c_str()), nullptr};
    g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DO_NOT_REAP_CHILD, nullptr, nullptr, &pid_, nullptr);
  }
  ~Program() {
    if (!ended_ && pid_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  GPid Pid() const { return pid_; }
  // An X window of the program with that title, "" until there is one.
  std::string Window(const std::string& title) {
    std::string out;
    zlv_test::RunProgram({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid_), "--name",
                          "^" + title + "$"},
                         &out);
    return out.substr(0, out.find('\n'));
  }
  // Its exit status, or -1 when it did not end in time.
  int Wait(double seconds) {
    const int status = zlv_test::WaitForExit(pid_, seconds);
    if (status != -1) ended_ = true;
    return status;
  }

 private:
  GPid pid_ = 0;
  bool ended_ = false;
};

std::string g_self;

}  // namespace

TEST(HostilePages, PrintOpensOnlyAfterAClick) {
  BrowserWindow b;
  const int windows = VisibleToplevels();
  b.wb.Navigate(FixtureURI("print-on-load.html"));
  ASSERT_TRUE(b.WaitForTitle("asked to print"));
  Pump(0.5);
  EXPECT_EQ(ShownWindowNamed("PrintDialog"), nullptr);
  EXPECT_EQ(VisibleToplevels(), windows);

  b.wb.Navigate(FixtureURI("print-on-click.html"));
  ASSERT_TRUE(b.WaitForTitle("ready to print"));
  ASSERT_TRUE(b.Click());
  ASSERT_TRUE(WaitUntil([] { return ShownWindowNamed("PrintDialog") != nullptr; }));
  // The dialog leaves the program's loop running: the page goes on meanwhile.
  EXPECT_EQ(b.Eval("document.title"), "ready to print");
  ShownWindowNamed("PrintDialog")->hide();
  EXPECT_TRUE(WaitUntil([] { return ShownWindowNamed("PrintDialog") == nullptr; }));
}

TEST(HostilePages, TheProgramEndsAfterACloseWhileAPrintDialogIsOpen) {
  for (const char* how : {"SIGTERM", "File, Exit"}) {
    SCOPED_TRACE(how);
    zlv_test::LoopbackServer server;
    server.Serve("/print", {zlv_test::ReadFile(zlv_test::FixturePath("pages/print-on-click.html"))});
    server.Serve("/loaded", {"", "image/gif"});
    Program zlv(g_self, server.URI("/print"));
    std::string main;
    ASSERT_TRUE(WaitUntil([&] { return !(main = zlv.Window("Zelvane")).empty(); }, 30));
    ASSERT_TRUE(WaitUntil([&] { return server.Requests("/loaded") > 0; }, 30)) << "the page did not load";
    Pump(0.3);
    ASSERT_TRUE(zlv_test::Xdo({"mousemove", "--window", main, "200", "100", "click", "1"}));
    ASSERT_TRUE(WaitUntil([&] { return !zlv.Window("Print").empty(); }, 15)) << "no print dialog";
    if (std::string(how) == "SIGTERM") {
      kill(zlv.Pid(), SIGTERM);
    } else {
      ASSERT_TRUE(zlv_test::Xdo({"windowfocus", "--sync", main}));
      ASSERT_TRUE(zlv_test::Xdo({"key", "--clearmodifiers", "alt+f"}));
      Pump(0.5);
      ASSERT_TRUE(zlv_test::Xdo({"key", "--clearmodifiers", "x"}));
    }
    EXPECT_EQ(zlv.Wait(15), 0);
  }
}

TEST(HostilePages, AClosedMainWindowTakesThePagesPopUpsWithIt) {
  zlv_test::ShownMainWindow w;
  WebBrowser& wb = w.f.WB1;
  ASSERT_TRUE(Load(wb, "popup.html", "ready"));
  const int before = VisibleToplevels();
  ASSERT_TRUE(zlv_test::ClickAt(w.f, wb.widget(), 20, 20));
  ASSERT_TRUE(WaitUntil([&] { return VisibleToplevels() == before + 1; }));
  w.f.close();
  EXPECT_EQ(VisibleToplevels(), 0) << "every window goes at once with the main window";
}

TEST(HostilePages, APopUpStormWithoutClicksOpensNothing) {
  for (bool disabled : {false, true}) {
    zlv_test::ShownMainWindow w;
    w.f.mnuDisablePopUps->SetChecked(disabled);
    for (WebBrowser* wb : {&w.f.WB1, &w.f.WB2}) {
      SCOPED_TRACE(std::string(disabled ? "disabled, " : "allowed, ") + (wb == &w.f.WB1 ? "top" : "bottom"));
      const int before = VisibleToplevels();
      ASSERT_TRUE(Load(*wb, "popup-storm.html", "refused 40"));
      Pump(0.3);
      EXPECT_EQ(VisibleToplevels(), before);
    }
  }
}

TEST(HostilePages, ScriptDialogLoopsAndEndlessScriptsAreLeftByTheUsersCommands) {
  const struct {
    const char* page;
    const char* command;
  } cases[] = {
      {"alert-loop.html", "Home"},
      {"alert-loop.html", "Go"},
      {"endless-loop.html", "Home"},
      {"endless-loop.html", "Refresh"},
      {"endless-loop.html", "Stop"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.page) + ", " + c.command);
    BrowserWindow b;
    b.wb.Navigate(FixtureURI(c.page));
    ASSERT_TRUE(b.WaitForTitle("trap"));
    Pump(0.5);  // the trap is set
    const std::string command = c.command;
    if (command == "Home") {
      b.wb.GoHome();
      EXPECT_TRUE(b.WaitForTitle("Zelvane Start Page", 15));
    } else if (command == "Go") {
      b.wb.Navigate(FixtureURI("a.html"));
      EXPECT_TRUE(b.WaitForTitle("Page A", 15));
    } else if (command == "Stop") {
      // A page that had to be ended to stop says so, and Refresh brings it back.
      b.wb.Stop();
      EXPECT_TRUE(b.WaitForTitle("Page stopped", 15));
      EXPECT_NE(b.Eval("document.body.innerText").find("did not respond"), std::string::npos);
      b.wb.Refresh();
      EXPECT_TRUE(b.WaitForTitle("trap", 15));
    } else {
      // The page comes again, its script running anew.
      b.wb.Refresh();
      EXPECT_TRUE(WaitUntil([&] { return b.wb.LocationName() == "trap" && b.Eval("1") == "1"; }, 15));
      b.wb.GoHome();
      EXPECT_TRUE(b.WaitForTitle("Zelvane Start Page", 15));
    }
  }
}

// A page that works a while after a click is busy, not stuck: it keeps its page and
// nothing is asked.
TEST(HostilePages, AClickHandlerBusyForFourSecondsKeepsItsPage) {
  BrowserWindow b;
  bool asked = false;
  b.wb.signal_not_responding().connect([&](bool shown) { asked = asked || shown; });
  b.wb.Navigate(FixtureURI("busy-click.html") + "?ms=4000");
  ASSERT_TRUE(b.WaitForTitle("ready"));
  ASSERT_TRUE(b.Click());
  EXPECT_TRUE(b.WaitForTitle("done", 15)) << b.wb.LocationName();
  Pump(1);
  EXPECT_EQ(b.wb.LocationName(), "done");
  EXPECT_FALSE(asked);
}

// A page silent for longer after a click is not ended: the pane asks, and the user
// waits, stops it, or leaves it with a command, which then gets out at once.
TEST(HostilePages, APageSilentAfterAClickAsksWaitOrStopPage) {
  zlv_test::ShownMainWindow w;
  WebBrowser& wb = w.f.WB1;
  auto bar = [&]() -> Gtk::Widget* {
    Gtk::Widget* found = zlv_test::FindNamed(&w.f, "NotResponding");
    return found && found->get_visible() ? found : nullptr;
  };
  auto press = [&](const char* name) {
    auto* button = dynamic_cast<Gtk::Button*>(zlv_test::FindNamed(bar(), name));
    ASSERT_NE(button, nullptr) << name;
    button->activate();
  };
  const struct {
    std::string page;
    const char* choice;  // a button of the bar, or "Home"
  } cases[] = {
      {FixtureURI("busy-click.html") + "?ms=6500", "NotRespondingWait"},
      {FixtureURI("endless-loop.html"), "NotRespondingStop"},
      {FixtureURI("endless-loop.html"), "Home"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page + ", " + c.choice);
    wb.Navigate(c.page);
    ASSERT_TRUE(WaitUntil([&] { return !wb.LocationName().empty() && !webkit_web_view_is_loading(wb.view()); }));
    Pump(0.5);
    const std::string title = wb.LocationName();
    ASSERT_TRUE(zlv_test::ClickAt(w.f, wb.widget(), wb.widget().get_width() / 2.0, wb.widget().get_height() / 2.0));
    Pump(4);
    EXPECT_EQ(bar(), nullptr) << "asked too soon";
    ASSERT_TRUE(WaitUntil([&] { return bar() != nullptr; }, 5));
    EXPECT_EQ(wb.LocationName(), title) << "the page is still there while the user chooses";
    const std::string choice = c.choice;
    if (choice == "NotRespondingWait") {
      press(c.choice);
      EXPECT_TRUE(WaitUntil([&] { return bar() == nullptr; }, 2));
      EXPECT_TRUE(WaitUntil([&] { return wb.LocationName() == "done"; }, 10)) << "the page went on";
    } else if (choice == "NotRespondingStop") {
      press(c.choice);
      ASSERT_TRUE(WaitUntil([&] { return wb.LocationName() == "Page stopped"; }, 10));
      EXPECT_NE(wb.LocationURL().find("endless-loop.html"), std::string::npos);
    } else {
      const gint64 start = g_get_monotonic_time();
      wb.GoHome();
      ASSERT_TRUE(WaitUntil([&] { return wb.LocationName() == "Zelvane Start Page"; }, 10));
      EXPECT_LT(g_get_monotonic_time() - start, 3 * G_USEC_PER_SEC) << "the command got out at once";
    }
    EXPECT_TRUE(WaitUntil([&] { return bar() == nullptr; }));
  }
}

TEST(HostilePages, APageWaitingOnItsAlertIsNotTakenForStuck) {
  BrowserWindow b;
  b.wb.Navigate(FixtureURI("alert-once.html"));
  ASSERT_TRUE(b.WaitForTitle("waiting"));
  Pump(0.5);  // the alert is up
  ASSERT_TRUE(b.Click());
  Pump(7);  // longer than a silent page is given after a click
  EXPECT_EQ(b.wb.LocationName(), "waiting");
  // Home still gets the user out of it.
  b.wb.GoHome();
  EXPECT_TRUE(b.WaitForTitle("Zelvane Start Page", 15));
}

// The counterpart of the traps: a page that listens is asked after a command or a click
// that starts no load, answers, and stays.
TEST(HostilePages, ALivePageAnswersAndStaysAfterACommandOrAClick) {
  for (const char* action : {"Stop", "click"}) {
    SCOPED_TRACE(action);
    BrowserWindow b;
    b.wb.Navigate(FixtureURI("a.html"));
    ASSERT_TRUE(b.WaitForTitle("Page A"));
    if (std::string(action) == "Stop") b.wb.Stop();
    else ASSERT_TRUE(b.Click());
    Pump(5.5);  // longer than a silent page is given after either
    EXPECT_EQ(b.wb.LocationName(), "Page A");
    EXPECT_EQ(b.Eval("document.title"), "Page A");
  }
}

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--run-program") {
    // Run as the program, its folder private and its top pane sent to the page.
    OverrideProgramFolder(argv[2]);
    const std::string page = argv[3];
    return RunZelvane(1, argv, [page](frmMain& f) {
      Glib::signal_timeout().connect_once([&f, page] { f.WB1.Navigate(page); }, 300);
    });
  }
  g_self = argv[0];
  zlv_test::InitGuiTests(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
