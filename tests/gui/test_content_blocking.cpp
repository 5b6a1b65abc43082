// Ad and tracker blocking with a small list served on loopback: what the list blocks
// never reaches the server, a site can be allowed, a damaged list keeps the last good one
// and says so, and a start without the list's server uses the compiled store.
#include <glib/gstdio.h>
#include <webkit/webkit.h>

#include <fstream>
#include <string>

#include "blocking/content_filters.h"
#include "mainwindow/frm_main.h"
#include "options/internet_options.h"
#include "support/gui_test.h"
#include "support/loaded_main_window.h"
#include "support/loopback_server.h"
#include "support/panes.h"
#include "support/program_copy.h"

using namespace zlv;
using zlv_test::Answer;
using zlv_test::LoopbackServer;
using zlv_test::Pump;
using zlv_test::WaitUntil;

namespace {

const char kList[] = R"([{"trigger": {"url-filter": "ads/banner\\.js"}, "action": {"type": "block"}}])";
const char kPage[] =
    "<!DOCTYPE html><html><head><title>News</title><script src=\"/ads/banner.js\"></script></head>"
    "<body><p>Today's news</p><img src=\"/pictures/cat.png\"></body></html>";

void ServePage(LoopbackServer& server) {
  server.Serve("/news.html", {kPage});
  server.Serve("/ads/banner.js", {"", "text/javascript"});
  server.Serve("/pictures/cat.png", {"", "image/png"});
}

class ContentBlocking : public zlv_test::LoadedMainWindowTest {
 protected:
  // The list and the page served, the list in use and compiled.
  bool Serve() {
    lists.Serve("/list.json", {kList, "application/json"});
    ServePage(site);
    UseList(lists.URI("/list.json"));
    return WaitUntil([] { return ContentFilters::Get().Ready(); }, 60);
  }
  void UseList(const std::string& address) {
    EngineOptions next = InternetOptions::Get().Values();
    next.blockAds = true;
    next.filterLists = {address};
    next.adsAllowedOn.clear();
    InternetOptions::Get().Change(next);
  }
  // Opens the page in the top pane and waits until it has asked for all it will.
  bool Load(frmMain& f, LoopbackServer& server) {
    const int pictures = server.Requests("/pictures/cat.png");
    f.WB1.Navigate(server.URI("/news.html"));
    if (!WaitUntil([&] { return server.Requests("/pictures/cat.png") > pictures; }, 20)) return false;
    Pump(0.5);
    return true;
  }
  LoopbackServer lists, site;
};

}  // namespace

TEST_F(ContentBlocking, WhatTheListBlocksNeverReachesTheServerUnlessTheSiteIsAllowed) {
  ASSERT_TRUE(Serve());
  frmMain& f = Start(std::nullopt);

  ASSERT_TRUE(Load(f, site));
  EXPECT_EQ(site.Requests("/ads/banner.js"), 0);

  // Allow Ads on This Site, from the pane's menu: the page loads anew with its ads.
  auto allow = f.View(Pane::Top).Action("allow-ads");
  f.View(Pane::Top).Actions()->activate_action("allow-ads");
  ASSERT_TRUE(WaitUntil([&] { return site.Requests("/ads/banner.js") == 1; }, 20));
  bool allowed = false;
  allow->get_state(allowed);
  EXPECT_TRUE(allowed);
  EXPECT_EQ(InternetOptions::Get().Values().adsAllowedOn, std::vector<std::string>{"127.0.0.1"});

  // And blocked again.
  f.View(Pane::Top).Actions()->activate_action("allow-ads");
  ASSERT_TRUE(WaitUntil([&] { return site.Requests("/pictures/cat.png") >= 3; }, 20));
  Pump(0.5);
  EXPECT_EQ(site.Requests("/ads/banner.js"), 1);
  allow->get_state(allowed);
  EXPECT_FALSE(allowed);

  // Off in the Internet Options: nothing is blocked.
  EngineOptions off = InternetOptions::Get().Values();
  off.blockAds = false;
  InternetOptions::Get().Change(off);
  ASSERT_TRUE(Load(f, site));
  EXPECT_EQ(site.Requests("/ads/banner.js"), 2);
}

TEST_F(ContentBlocking, ADamagedListKeepsTheLastGoodOneAndSaysSoOnce) {
  ASSERT_TRUE(Serve());
  frmMain& f = Start(std::nullopt);

  lists.Serve("/list.json", {"[{\"trigger\": {\"url-filter\": ", "application/json"});
  ContentFilters::Get().FetchNow();
  ASSERT_TRUE(WaitUntil([&] { return f.notice.get_visible(); }, 30));
  EXPECT_NE(f.notice.Text().find("could not be updated"), std::string::npos) << f.notice.Text();
  EXPECT_NE(f.notice.Text().find("the last one is still used"), std::string::npos) << f.notice.Text();
  ASSERT_TRUE(Load(f, site));
  EXPECT_EQ(site.Requests("/ads/banner.js"), 0) << "the last good list still blocks";

  // Said once, however often it fails.
  const std::string said = f.notice.Text();
  ContentFilters::Get().FetchNow();
  Pump(2);
  EXPECT_EQ(f.notice.Text(), said);
}

// Two runs of the real program sharing the user's folders: the first fetches and
// compiles the list, the second starts with its server gone and still blocks.
TEST(ContentBlockingAcrossStarts, AStartWithoutTheListsServerUsesTheCompiledStore) {
  auto lists = std::make_unique<LoopbackServer>();
  LoopbackServer site;
  lists->Serve("/list.json", {kList, "application/json"});
  ServePage(site);
  const std::string user = zlv_test::MakeUserFolders();
  const std::string config = user + "/XDG_CONFIG_HOME/zelvane";
  g_mkdir_with_parents(config.c_str(), 0700);
  std::ofstream(config + "/internet-options.ini")
      << "[Privacy]\nBlockAds=true\nFilterLists=" << lists->URI("/list.json") << ";\n";
  const std::string folder = zlv_test::ProgramFolderWith("");
  const std::string store = user + "/XDG_CACHE_HOME/zelvane/content-filters";
  auto compiled = [&] {
    GDir* dir = g_dir_open(store.c_str(), 0, nullptr);
    bool found = false;
    for (const char* name; dir && (name = g_dir_read_name(dir));) found = found || g_str_has_suffix(name, ".fetched");
    if (dir) g_dir_close(dir);
    return found;
  };
  {
    zlv_test::ProgramCopy first(folder, zlv_test::TestDisplay(), user, {site.URI("/news.html")});
    ASSERT_FALSE(first.Window().empty());
    ASSERT_TRUE(WaitUntil(compiled, 60));
    first.Signal(SIGTERM);
    ASSERT_NE(first.Wait(), -1);
  }
  lists->Close();
  const int before = site.Requests("/ads/banner.js"), pictures = site.Requests("/pictures/cat.png");
  zlv_test::ProgramCopy second(folder, zlv_test::TestDisplay(), user, {site.URI("/news.html")});
  ASSERT_FALSE(second.Window().empty());
  ASSERT_TRUE(WaitUntil([&] { return site.Requests("/pictures/cat.png") > pictures; }, 30));
  Pump(1);
  EXPECT_EQ(site.Requests("/ads/banner.js"), before);
}

ZLV_GUI_TEST_MAIN()
