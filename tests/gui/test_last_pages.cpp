// Reopening the last pages, with the built program: two navigations in each pane by
// real clicks, a close by SIGTERM, and a new start that shows each pane's last page
// with its history; a second copy beside the first keeps its hands off them. A copy
// killed right after its navigations leaves its pages for the next start to offer.
#include <glib.h>
#include <signal.h>

#include <glib/gstdio.h>

#include <atomic>
#include <string>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/window.h>

#include "options/engine_options.h"
#include "options/internet_options.h"
#include "options/kept_session.h"
#include "options/last_pages.h"
#include "engine/web_browser.h"
#include "mainwindow/frm_main.h"
#include "settings/module1.h"
#include "support/gui_test.h"
#include "support/loopback_server.h"
#include "support/program_copy.h"

using zlv_test::LoopbackServer;
using zlv_test::ProgramCopy;
using zlv_test::ReadFile;
using zlv_test::TestDisplay;
using zlv_test::WaitUntil;
using zlv_test::XdoOn;
using zlv_test::FileExists;

namespace {

// Every page is one big link, so a click anywhere in a pane follows it. The start page
// is split: its left half leads to the top pane's pages, its right half to the bottom
// pane's. The last page of each goes Back. Each page reports to /ready once shown.
void ServeSite(LoopbackServer& site) {
  // Reading history.length asks the program itself, so by the time /ready is asked for,
  // the program has this page in the pane's history (and a close then keeps it).
  const std::string ready =
      "<script>addEventListener('load', () => fetch('/ready' + location.pathname + '?' + history.length));</script>";
  const std::string style = "<style>a{position:fixed;top:0;bottom:0;left:0;right:0}</style>";
  auto serve = [&](const std::string& path, const std::string& body) {
    zlv_test::Answer a;
    a.headers.push_back({"Cache-Control", "no-store"});
    a.body = "<!DOCTYPE html><title>" + path + "</title>" + body + ready;
    site.Serve(path, a);
  };
  serve("/start", "<style>a{position:fixed;top:0;bottom:0;width:50%}#t{left:0}#b{right:0}</style>"
                  "<a id=t href='/top/1'>top</a><a id=b href='/bottom/1'>bottom</a>");
  for (const char* pane : {"/top", "/bottom"}) {
    serve(std::string(pane) + "/1", style + "<a href='" + pane + "/2'>on</a>");
    serve(std::string(pane) + "/2", style + "<a href='#' onclick='history.back(); return false'>back</a>");
  }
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

// The addresses of a view's history, oldest first, the current one marked with "*".
std::string HistoryOf(WebKitWebView* view) {
  WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(view);
  std::string out;
  GList* back = webkit_back_forward_list_get_back_list(list);
  for (GList* l = g_list_last(back); l; l = l->prev)
    out += std::string(webkit_back_forward_list_item_get_uri(WEBKIT_BACK_FORWARD_LIST_ITEM(l->data))) + " ";
  g_list_free(back);
  if (WebKitBackForwardListItem* current = webkit_back_forward_list_get_current_item(list))
    out += std::string("*") + webkit_back_forward_list_item_get_uri(current);
  return out;
}

// The history kept in a session file, oldest first, the current page marked with "*".
std::string KeptHistory(const std::string& path) {
  zlv::WebBrowser browser;  // the engine is up from here on
  WebKitWebView* view = browser.view();
  const auto kept = zlv::ParseKeptPages(ReadFile(path));
  if (!kept) return "<not a pane's pages>";
  const std::string& data = kept->pages[kept->current];
  GBytes* bytes = g_bytes_new(data.data(), data.size());
  WebKitWebViewSessionState* state = webkit_web_view_session_state_new(bytes);
  g_bytes_unref(bytes);
  if (!state) return "<not a session state>";
  webkit_web_view_restore_session_state(view, state);
  webkit_web_view_session_state_unref(state);
  return HistoryOf(view);
}

// The answer of that name in a notice bar, pressed as a click does.
bool Answer(Gtk::Widget& bar, const std::string& label) {
  Gtk::Widget* button = zlv_test::FindInTree(bar, [&](Gtk::Widget& w) {
    return GTK_IS_BUTTON(w.gobj()) && std::string(static_cast<Gtk::Button&>(w).get_label()) == label;
  });
  if (button) static_cast<Gtk::Button*>(button)->activate();
  return button != nullptr;
}

}  // namespace

// A copy killed right after its navigations (or after Swap Panes) left both panes'
// pages: the next start offers them, unless it reopens the last pages anyway, and a
// proper close leaves nothing to offer. The next start is this process, which takes the
// files the killed copy left in its options folder.
TEST(LastPages, AfterACrashTheNextStartOffersBothPanesPages) {
  LoopbackServer site;
  ServeSite(site);
  auto count = [&](const std::string& path) { return site.Requests(path); };
  const std::string folder = zlv_test::ProgramFolderWith("[Options]\nWidth=12000\nHeight=9000\nTop=0\nLeft=0\nTopBar=4000\n");
  const struct {
    const char* what;
    bool swap;
    zlv::AtStart atStart;
    int end;           // how the copy ends
    const char* answer;  // nullptr: no offer
    bool navigated = true;
  } cases[] = {
      {"killed after a navigation in each pane", false, zlv::AtStart::HomePage, SIGKILL, "Restore"},
      {"killed after Swap Panes", true, zlv::AtStart::HomePage, SIGKILL, "Restore"},
      {"killed, and the offer refused", false, zlv::AtStart::HomePage, SIGKILL, "Don't"},
      {"killed, with the last pages reopened at every start", false, zlv::AtStart::LastPages, SIGKILL, nullptr},
      {"closed properly", false, zlv::AtStart::HomePage, SIGTERM, nullptr},
      {"killed while both panes showed their home page alone", false, zlv::AtStart::HomePage, SIGKILL, nullptr,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zlv::EngineOptions options;
    options.home = zlv::HomePage::Address;
    options.homeAddress = site.URI("/start");
    options.atStart = c.atStart;
    const std::string user = zlv_test::MakeUserFolders();
    const std::string kept = user + "/XDG_CONFIG_HOME/zelvane/";
    ASSERT_TRUE(zlv::SaveEngineOptions(kept + "internet-options.ini", options));
    const auto starts = count("/ready/start");
    {
      ProgramCopy zlv(folder, TestDisplay(), user);
      const std::string w = zlv.Window();
      ASSERT_FALSE(w.empty());
      ASSERT_TRUE(WaitUntil([&] { return count("/ready/start") == starts + 2; }, 30));
      for (const char* pane : {"top", "bottom"}) {
        for (const char* page : {"1", "2"}) {
          if (!c.navigated) break;
          const std::string path = "/ready/" + std::string(pane) + "/" + page;
          const auto before = count(path);
          ASSERT_TRUE(ClickIn(w, pane == std::string("top")));
          ASSERT_TRUE(WaitUntil([&] { return count(path) == before + 1; })) << path;
        }
      }
      if (c.swap) {
        ASSERT_TRUE(XdoOn(TestDisplay(), {"key", "--clearmodifiers", "ctrl+shift+s"}));
      }
      // Killed as soon as each pane's file holds its last page (and no other pane's).
      const std::string topShows = !c.navigated ? "/start" : c.swap ? "/bottom/2" : "/top/2";
      const std::string bottomShows = !c.navigated ? "/start" : c.swap ? "/top/2" : "/bottom/2";
      auto holds = [&](const char* pane, const std::string& page, const std::string& other) {
        const std::string file = ReadFile(kept + "last-pages-" + pane + ".session");
        return file.find(page) != std::string::npos && file.find(other) == std::string::npos;
      };
      EXPECT_TRUE(WaitUntil([&] {
        return holds("top", topShows, c.swap ? "/top/" : "/bottom/") &&
               holds("bottom", bottomShows, c.swap ? "/bottom/" : "/top/");
      })) << "written while the program runs";
      zlv.Signal(c.end);
      EXPECT_EQ(zlv.Wait(), c.end == SIGKILL ? 128 + SIGKILL : 0);
    }
    EXPECT_EQ(FileExists(kept + "running"), c.end == SIGKILL) << "the mark of a run stays only after a crash";
    // What the killed copy left is what this start finds.
    g_mkdir_with_parents(zlv::InternetOptions::Folder().c_str(), 0700);
    for (const char* name : {"running", "last-pages-top.session", "last-pages-bottom.session"}) {
      const std::string to = zlv::InternetOptions::Folder() + "/" + name;
      if (FileExists(kept + name))
        zlv_test::WriteFile(to, ReadFile(kept + name));
      else
        g_remove(to.c_str());
    }
    zlv::InternetOptions::Get().Change(options);
    zlv_test::WriteFile(zlv::ConfigPath(), "[Options]\nWidth=12000\nHeight=9000\nTop=0\nLeft=0\nTopBar=4000\n");

    zlv::frmMain f;
    f.Form_Load();
    f.present();
    const std::string top = c.swap ? "/bottom" : "/top", bottom = c.swap ? "/top" : "/bottom";
    const std::string topPages = site.URI("/start") + " " + site.URI(top + "/1") + " *" + site.URI(top + "/2");
    const std::string bottomPages = site.URI("/start") + " " + site.URI(bottom + "/1") + " *" + site.URI(bottom + "/2");
    const bool restored = c.atStart == zlv::AtStart::LastPages || (c.answer && std::string(c.answer) == "Restore");
    if (c.answer) {
      ASSERT_TRUE(WaitUntil([&] { return f.restoreOffer.get_visible(); }));
      EXPECT_EQ(f.restoreOffer.Text(), "Zelvane did not close properly. Restore the pages?");
      // The offer waits for the user while the panes show their home page.
      ASSERT_TRUE(WaitUntil([&] { return f.WB1.LocationURL() == site.URI("/start") &&
                                         f.WB2.LocationURL() == site.URI("/start"); }));
      ASSERT_TRUE(Answer(f.restoreOffer, c.answer));
      EXPECT_TRUE(WaitUntil([&] { return !f.restoreOffer.get_visible(); }));
    }
    if (restored) {
      EXPECT_TRUE(WaitUntil([&] {
        return HistoryOf(f.WB1.view()) == topPages && HistoryOf(f.WB2.view()) == bottomPages &&
               f.WB1.LocationURL() == site.URI(top + "/2") && f.WB2.LocationURL() == site.URI(bottom + "/2");
      }, 30)) << HistoryOf(f.WB1.view()) << " | " << HistoryOf(f.WB2.view());
      for (zlv::WebBrowser* b : {&f.WB1, &f.WB2}) {
        const std::string back = b == &f.WB1 ? top + "/1" : bottom + "/1";
        b->GoBack();
        EXPECT_TRUE(WaitUntil([&] { return b->LocationURL() == site.URI(back); })) << back;
      }
    } else {
      EXPECT_TRUE(WaitUntil([&] { return f.WB1.LocationURL() == site.URI("/start") &&
                                         f.WB2.LocationURL() == site.URI("/start") &&
                                         !webkit_web_view_is_loading(f.WB1.view()) &&
                                         !webkit_web_view_is_loading(f.WB2.view()); }));
      zlv_test::Pump(0.3);
      EXPECT_EQ(HistoryOf(f.WB1.view()), "*" + site.URI("/start"));
    }
    if (!c.answer) {
      EXPECT_FALSE(f.restoreOffer.get_visible()) << "nothing offered";
    }
    f.close();
    zlv_test::Pump(0.05);
    EXPECT_FALSE(FileExists(zlv::InternetOptions::Folder() + "/running")) << "a proper close leaves no mark";
  }
}

TEST(LastPages, ARealCloseAndStartReopenEachPanesPagesAndHistory) {
  LoopbackServer site;
  ServeSite(site);
  auto count = [&](const std::string& path) { return site.Requests(path); };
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
  for (const char* pane : {"top", "bottom"}) {
    const std::string p = std::string("/") + pane;
    EXPECT_EQ(KeptHistory(kept + "last-pages-" + pane + ".session"),
              site.URI("/start") + " " + site.URI(p + "/1") + " *" + site.URI(p + "/2"));
  }

  {
    SCOPED_TRACE("second run: each pane's last page, and Back where it went before");
    ProgramCopy zlv(folder, TestDisplay(), user);
    const std::string w = zlv.Window();
    ASSERT_FALSE(w.empty());
    EXPECT_TRUE(WaitUntil([&] { return count("/ready/top/2") >= 2 && count("/ready/bottom/2") >= 2; }, 30))
        << count("/top/2") << " " << count("/ready/top/2") << " " << count("/bottom/2") << " "
        << count("/ready/bottom/2");
    EXPECT_EQ(count("/start"), 2) << "no pane went home";

    {
      SCOPED_TRACE("a second copy beside it");
      ProgramCopy second(folder, TestDisplay(), user);
      EXPECT_FALSE(second.Window().empty());
      EXPECT_TRUE(WaitUntil([&] { return count("/ready/start") == 4; }, 30)) << "it starts with the home page";
      second.Signal(SIGTERM);
      EXPECT_EQ(second.Wait(), 0);
      // The first copy itself writes its pages as it goes (a title that comes late):
      // they stay its pages, never the second copy's home page.
      for (const char* pane : {"top", "bottom"}) {
        const std::string p = std::string("/") + pane;
        EXPECT_EQ(KeptHistory(kept + "last-pages-" + pane + ".session"),
                  site.URI("/start") + " " + site.URI(p + "/1") + " *" + site.URI(p + "/2"))
            << "it leaves the first copy's pages alone";
      }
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

// A damaged options file is no reason not to start: the program (saying so on standard
// error) starts and closes as always, and leaves the file as it found it.
TEST(LastPages, ADamagedOptionsFileStartsOnTheDefaults) {
  const std::string folder = zlv_test::ProgramFolderWith("");
  const std::string user = zlv_test::MakeUserFolders();
  const std::string file = user + "/XDG_CONFIG_HOME/zelvane/internet-options.ini";
  g_mkdir_with_parents((user + "/XDG_CONFIG_HOME/zelvane").c_str(), 0700);
  const std::string damaged = "[General]\nHomePage=somewhere\n\x01\x02\xff";
  zlv_test::WriteFile(file, damaged);
  ProgramCopy zlv(folder, TestDisplay(), user);
  EXPECT_FALSE(zlv.Window().empty());
  zlv.Signal(SIGTERM);
  EXPECT_EQ(zlv.Wait(), 0);
  EXPECT_EQ(ReadFile(file), damaged);
}

// In this process: what was kept but cannot be shown as it was.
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

  LoopbackServer site;
  ServeSite(site);
  const std::string page = site.URI("/top/1");
  before.Navigate(page);
  ASSERT_TRUE(WaitUntil([&] { return before.LocationName() == "/top/1" && idle(before); }));
  zlv::KeepBrowserSession(before, "failing");
  site.Close();  // the site is gone by the next start

  zlv::StartBrowser(failing, "failing");
  EXPECT_TRUE(WaitUntil([&] { return failing.LocationName() == "127.0.0.1 refused the connection" && idle(failing); }))
      << failing.LocationName();
  EXPECT_EQ(failing.LocationURL(), page) << "the pane stays on its page, so Refresh brings it";

  zlv_test::WriteFile(zlv::InternetOptions::Folder() + "/last-pages-damaged.session", "not a session state");
  zlv::StartBrowser(damaged, "damaged");
  EXPECT_TRUE(WaitUntil([&] { return damaged.LocationURL() == zlv::kStartPageURI; }));
}

TEST(LastPages, WhatWasTypedOrPostedIsNeverKept) {
  zlv::EngineOptions options;
  options.atStart = zlv::AtStart::LastPages;
  zlv::InternetOptions::Get().Change(options);
  LoopbackServer site;
  site.Serve("/form", {"<!DOCTYPE html><title>Form</title><form method=post action=/posted>"
                       "<input name=user><input type=password name=pw><textarea name=note></textarea></form>"});
  site.Serve("/posted", {"<!DOCTYPE html><title>Posted</title>"});
  Gtk::Window window;
  zlv::WebBrowser b;
  window.set_child(b.widget());
  window.present();
  auto at = [&](const char* title) {
    return WaitUntil([&] { return b.LocationName() == title && !webkit_web_view_is_loading(b.view()); });
  };
  b.Navigate(site.URI("/form"));
  ASSERT_TRUE(at("Form"));
  webkit_web_view_evaluate_javascript(b.view(),
                                      "document.querySelector('[name=user]').value = 'ann';"
                                      "document.querySelector('[name=pw]').value = 'hunter2secret';"
                                      "document.querySelector('textarea').value = 'my typed note';"
                                      "document.querySelector('form').submit()",
                                      -1, nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(at("Posted"));
  b.GoBack();  // the form page, its fields as they were typed
  ASSERT_TRUE(at("Form"));
  b.GoForward();
  ASSERT_TRUE(at("Posted"));
  zlv::KeepBrowserSession(b, "posted");
  const std::string path = zlv::InternetOptions::Folder() + "/last-pages-posted.session";
  const std::string file = ReadFile(path);
  ASSERT_FALSE(file.empty());
  for (const char* secret : {"hunter2secret", "my typed note", "pw="})
    EXPECT_EQ(file.find(secret), std::string::npos) << secret << " was kept";
  // The history itself is kept, the posted page by its address.
  EXPECT_EQ(KeptHistory(path), site.URI("/form") + " *" + site.URI("/posted"));
  window.unset_child();
}

// While the program runs a pane's file follows its history, the page's own moves in it
// too (a link within the page, a script's pushState), written clean of what was typed.
TEST(LastPages, APanesFileFollowsItsHistoryWhileItRuns) {
  LoopbackServer site;
  site.Serve("/page", {"<!DOCTYPE html><title>Page</title><a id=in href='#part'>in</a><input id=f>"});
  Gtk::Window window;
  zlv::WebBrowser b;
  window.set_child(b.widget());
  window.present();
  const std::string path = zlv::InternetOptions::Folder() + "/last-pages-running.session";
  g_remove(path.c_str());
  zlv::PagesKeptWhileRunning kept(b, "running");
  auto holds = [&](const std::string& history) {
    return WaitUntil([&] { return FileExists(path) && KeptHistory(path) == history; });
  };
  b.Navigate(site.URI("/page"));
  EXPECT_TRUE(holds("*" + site.URI("/page")));
  zlv_test::RunScript(b.view(), "document.getElementById('f').value = 'typed secret'; document.getElementById('in').click(); 'ok'");
  EXPECT_TRUE(holds(site.URI("/page") + " *" + site.URI("/page#part")));
  zlv_test::RunScript(b.view(), "history.pushState({}, '', '/pushed'); 'ok'");
  EXPECT_TRUE(holds(site.URI("/page") + " " + site.URI("/page#part") + " *" + site.URI("/pushed")));
  kept.Stop();
  EXPECT_EQ(ReadFile(path).find("typed secret"), std::string::npos);
  b.GoBack();
  zlv_test::Pump(1.0);  // stopped: nothing follows now
  EXPECT_EQ(KeptHistory(path), site.URI("/page") + " " + site.URI("/page#part") + " *" + site.URI("/pushed"));
  window.unset_child();
}

// A pane's file that cannot be written (a folder in its place) is said on standard error
// once, not at every navigation; once it can be written again, it is.
TEST(LastPages, AFileThatCannotBeWrittenIsSaidOnce) {
  LoopbackServer site;
  for (const char* page : {"/a", "/b", "/c"}) site.Serve(page, {std::string("<!DOCTYPE html><title>") + page + "</title>"});
  Gtk::Window window;
  zlv::WebBrowser b;
  window.set_child(b.widget());
  window.present();
  const std::string path = zlv::InternetOptions::Folder() + "/last-pages-blocked.session";
  g_mkdir_with_parents(path.c_str(), 0700);
  static std::atomic<int> said{0};
  said = 0;
  const guint handler = g_log_set_handler(
      nullptr, G_LOG_LEVEL_WARNING,
      [](const gchar*, GLogLevelFlags, const gchar* message, gpointer) {
        if (std::string(message).find("last-pages-blocked.session") != std::string::npos) ++said;
      },
      nullptr);
  zlv::PagesKeptWhileRunning kept(b, "blocked");
  for (const char* page : {"/a", "/b"}) {
    b.Navigate(site.URI(page));
    EXPECT_TRUE(WaitUntil([&] { return b.LocationName() == page && !webkit_web_view_is_loading(b.view()); }));
    EXPECT_TRUE(WaitUntil([&] { return said > 0; })) << page;
    zlv_test::Pump(0.5);  // time for a write after the title
    zlv::FlushKeptPages();
  }
  EXPECT_EQ(said, 1);
  g_rmdir(path.c_str());
  b.Navigate(site.URI("/c"));
  EXPECT_TRUE(WaitUntil([&] { return FileExists(path) && KeptHistory(path).find("*" + site.URI("/c")) != std::string::npos; }));
  EXPECT_EQ(said, 1);
  g_log_remove_handler(nullptr, handler);
  kept.Stop();
  window.unset_child();
}

ZLV_GUI_TEST_MAIN()
