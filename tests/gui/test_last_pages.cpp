// Reopening the last pages, with the built program: two navigations in each pane by
// real clicks, a close by SIGTERM, and a new start that shows each pane's last page
// with its history; a second copy beside the first keeps its hands off them.
#include <glib.h>
#include <signal.h>

#include <string>

#include <gtkmm/box.h>
#include <gtkmm/window.h>

#include <memory>

#include "platform/engine_options.h"
#include "platform/internet_options.h"
#include "platform/last_pages.h"
#include "platform/web_browser.h"
#include "support/gui_test.h"
#include "support/loopback_server.h"
#include "support/program_copy.h"

using zlv_test::LoopbackServer;
using zlv_test::ProgramCopy;
using zlv_test::ReadFile;
using zlv_test::TestDisplay;
using zlv_test::WaitUntil;
using zlv_test::XdoOn;

namespace {

// Every page is one big link, so a click anywhere in a pane follows it. The start page
// is split: its left half leads to the top pane's pages, its right half to the bottom
// pane's. The last page of each goes Back. Each page reports to /ready once shown.
LoopbackServer::Response Site(const LoopbackServer::Request& r) {
  LoopbackServer::Response out;
  out.headers.push_back({"Cache-Control", "no-store"});
  const std::string ready = "<script>addEventListener('load', () => fetch('/ready' + location.pathname));</script>";
  const std::string style = "<style>a{position:fixed;top:0;bottom:0;left:0;right:0}</style>";
  if (r.path == "/start") {
    out.body = "<!DOCTYPE html><title>start</title><style>a{position:fixed;top:0;bottom:0;width:50%}"
               "#t{left:0}#b{right:0}</style><a id=t href='/top/1'>top</a><a id=b href='/bottom/1'>bottom</a>" +
               ready;
  } else if (r.path == "/top/1" || r.path == "/bottom/1") {
    const std::string next = r.path.substr(0, r.path.size() - 1) + "2";
    out.body = "<!DOCTYPE html><title>" + r.path + "</title>" + style + "<a href='" + next + "'>on</a>" + ready;
  } else if (r.path == "/top/2" || r.path == "/bottom/2") {
    out.body = "<!DOCTYPE html><title>" + r.path + "</title>" + style +
               "<a href='#' onclick='history.back(); return false'>back</a>" + ready;
  } else {
    out.body = "ok";
  }
  return out;
}

struct Geometry {
  int width = 0, height = 0;
};

Geometry SizeOf(const std::string& window) {
  std::string out;
  XdoOn(TestDisplay(), {"getwindowgeometry", "--shell", window}, &out);
  Geometry g;
  for (const char* key : {"WIDTH=", "HEIGHT="}) {
    const size_t at = out.find(key);
    if (at == std::string::npos) continue;
    (key[0] == 'W' ? g.width : g.height) = std::stoi(out.substr(at + std::string(key).size()));
  }
  return g;
}

// A click in a pane: the top pane fills the window above the separator, the bottom
// pane below it (see the config.ini below). The top pane is clicked in its left half,
// the bottom pane in its right half, so each follows its own side of the start page.
bool ClickIn(const std::string& window, bool top) {
  const Geometry g = SizeOf(window);
  const int x = top ? g.width / 4 : g.width * 3 / 4;
  const int y = top ? g.height / 4 : g.height * 3 / 4;
  return XdoOn(TestDisplay(), {"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"});
}

}  // namespace

TEST(LastPages, ARealCloseAndStartReopenEachPanesPagesAndHistory) {
  LoopbackServer site(Site);
  auto count = [&](const std::string& path) { return site.RequestsFor(path).size(); };
  // The separator in the middle of a 600 px high window at the screen's corner.
  const std::string folder = zlv_test::ProgramFolderWith("[Options]\nWidth=12000\nHeight=9000\nTop=0\nLeft=0\nTopBar=4000\n");
  const std::string user = zlv_test::MakeUserFolders();
  const std::string kept = user + "/XDG_CONFIG_HOME/zelvane/";
  zlv::EngineOptions options;
  options.home = zlv::HomePage::Address;
  options.homeAddress = site.URI("/start");
  options.atStart = zlv::AtStart::LastPages;
  ASSERT_TRUE(zlv::SaveEngineOptions(kept + "internet-options.ini", options));

  {
    SCOPED_TRACE("first run: both panes at home, then two clicks in each");
    ProgramCopy zlv(folder, TestDisplay(), user);
    const std::string w = zlv.Window();
    ASSERT_FALSE(w.empty());
    ASSERT_TRUE(WaitUntil([&] { return count("/ready/start") == 2; }, 30));
    for (const char* pane : {"top", "bottom"}) {
      for (const char* page : {"1", "2"}) {
        SCOPED_TRACE(std::string(pane) + " " + page);
        ASSERT_TRUE(ClickIn(w, pane == std::string("top")));
        ASSERT_TRUE(WaitUntil([&] { return count("/ready/" + std::string(pane) + "/" + page) == 1; }));
      }
    }
    zlv.Signal(SIGTERM);
    EXPECT_EQ(zlv.Wait(), 0);
  }
  const std::string top = ReadFile(kept + "last-pages-top.session");
  const std::string bottom = ReadFile(kept + "last-pages-bottom.session");
  ASSERT_FALSE(top.empty());
  ASSERT_FALSE(bottom.empty());

  {
    SCOPED_TRACE("second run: each pane's last page, and Back where it went before");
    ProgramCopy zlv(folder, TestDisplay(), user);
    const std::string w = zlv.Window();
    ASSERT_FALSE(w.empty());
    EXPECT_TRUE(WaitUntil([&] { return count("/ready/top/2") == 2 && count("/ready/bottom/2") == 2; }, 30));
    EXPECT_EQ(count("/start"), 2u) << "no pane went home";

    {
      SCOPED_TRACE("a second copy beside it");
      ProgramCopy second(folder, TestDisplay(), user);
      EXPECT_FALSE(second.Window().empty());
      EXPECT_TRUE(WaitUntil([&] { return count("/ready/start") == 4; }, 30)) << "it starts with the home page";
      second.Signal(SIGTERM);
      EXPECT_EQ(second.Wait(), 0);
      EXPECT_EQ(ReadFile(kept + "last-pages-top.session"), top) << "it leaves the first copy's pages alone";
      EXPECT_EQ(ReadFile(kept + "last-pages-bottom.session"), bottom);
    }

    for (const char* pane : {"top", "bottom"}) {
      SCOPED_TRACE(std::string(pane) + " Back");
      ASSERT_TRUE(ClickIn(w, pane == std::string("top")));
      EXPECT_TRUE(WaitUntil([&] { return count("/ready/" + std::string(pane) + "/1") == 2; }));
    }
    zlv.Signal(SIGTERM);
    EXPECT_EQ(zlv.Wait(), 0);
  }
  EXPECT_NE(ReadFile(kept + "last-pages-top.session"), top) << "the second close kept the pages it showed";
}

// In this process: what is kept but cannot be shown as it was.
TEST(LastPages, AKeptPageThatFailsShowsTheErrorPageAndADamagedOneGivesHome) {
  zlv::EngineOptions options;
  options.atStart = zlv::AtStart::LastPages;
  zlv::InternetOptions::Get().Change(options);
  Gtk::Window window;
  Gtk::Box box(Gtk::Orientation::VERTICAL);
  zlv::WebBrowser before, failing, damaged;
  for (zlv::WebBrowser* b : {&before, &failing, &damaged}) {
    b->widget().set_size_request(400, 150);
    box.append(b->widget());
  }
  window.set_child(box);
  window.present();
  auto idle = [](zlv::WebBrowser& b) { return !b.LocationURL().empty() && !webkit_web_view_is_loading(b.view()); };

  auto site = std::make_unique<LoopbackServer>(Site);
  const std::string page = site->URI("/top/1");
  before.Navigate(page);
  ASSERT_TRUE(WaitUntil([&] { return before.LocationName() == "/top/1" && idle(before); }));
  zlv::KeepBrowserSession(before, "failing");
  site.reset();  // the site is gone by the next start

  bool failed = false;
  g_signal_connect(failing.view(), "load-failed",
                   G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer flag) -> gboolean {
                     *static_cast<bool*>(flag) = true;
                     return FALSE;  // the engine shows its error page
                   }),
                   &failed);
  zlv::StartBrowser(failing, "failing");
  EXPECT_TRUE(WaitUntil([&] { return failed && idle(failing); }));
  EXPECT_EQ(failing.LocationURL(), page) << "the pane stays on its page, not home and not empty";

  zlv_test::WriteFile(zlv::InternetOptions::Folder() + "/last-pages-damaged.session", "not a session state");
  zlv::StartBrowser(damaged, "damaged");
  EXPECT_TRUE(WaitUntil([&] { return damaged.LocationURL() == zlv::kStartPageURI; }));
}

ZLV_GUI_TEST_MAIN()
