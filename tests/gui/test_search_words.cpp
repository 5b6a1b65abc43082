// Words typed in a navigate box with real keys go to the chosen search engine, here a
// loopback server standing in for one.
#include <gtkmm/entry.h>
#include <webkit/webkit.h>

#include <string>

#include "mainwindow/frm_main.h"
#include "platform/internet_options.h"
#include "support/gui_test.h"
#include "support/loopback_server.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::FixtureURI;
using zlv_test::WaitUntil;
using zlv_test::Xdo;

namespace {

bool Key(const char* keys) { return Xdo({"key", "--clearmodifiers", keys}); }

// Whether the window's keyboard focus is in the entry's text.
bool Typing(Gtk::Window& window, Gtk::Entry& entry) {
  Gtk::Widget* focus = window.get_focus();
  return focus && (focus == &entry || focus->is_ancestor(entry));
}

bool Idle(WebBrowser& wb) { return !webkit_web_view_is_loading(wb.view()); }

}  // namespace

TEST(SearchWords, TypedWordsGoToTheEngineEncodedAndAnAddressStaysAnAddress) {
  zlv_test::LoopbackServer engine;
  engine.Serve("/find", {"<!DOCTYPE html><title>Results</title><p>results"});
  engine.Serve("/page", {"<!DOCTYPE html><title>Page</title><p>page"});
  EngineOptions o;
  o.search = SearchEngine::Own;
  o.searchAddress = engine.URI("/find") + "?q=%s&from=zelvane";
  InternetOptions::Get().Change(o);

  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  ASSERT_TRUE(Xdo({"windowfocus", "--sync", std::to_string(zlv_test::XWindowOf(f))}));
  f.WB1.Navigate(FixtureURI("a.html"));
  ASSERT_TRUE(WaitUntil([&] { return f.WB1.LocationURL() == FixtureURI("a.html") && Idle(f.WB1); }));
  EXPECT_EQ(std::string(f.txtTNavigate.get_placeholder_text()), "Search or enter address");
  Gtk::Widget& page = f.WB1.widget();
  ASSERT_TRUE(zlv_test::ClickAt(f, page, page.get_width() / 2.0, page.get_height() / 2.0));
  ASSERT_TRUE(WaitUntil([&] { return page.has_focus(); }));

  ASSERT_TRUE(Key("ctrl+l"));
  ASSERT_TRUE(WaitUntil([&] { return f.picTNavigateBox.get_visible() && Typing(f, f.txtTNavigate); }));
  ASSERT_TRUE(Xdo({"type", "--delay", "15", "c++ tutorial & more"}));
  ASSERT_TRUE(WaitUntil([&] { return f.txtTNavigate.get_text() == "c++ tutorial & more"; }));
  ASSERT_TRUE(Key("Return"));
  const std::string results = engine.URI("/find") + "?q=c%2B%2B%20tutorial%20%26%20more&from=zelvane";
  EXPECT_TRUE(WaitUntil([&] { return f.WB1.LocationURL() == results && engine.Requests("/find") == 1; }))
      << f.WB1.LocationURL();
  EXPECT_FALSE(f.picTNavigateBox.get_visible());

  ASSERT_TRUE(WaitUntil([&] { return Idle(f.WB1) && f.WB1.LocationName() == "Results"; }));
  // An address with a port is opened, not searched for.
  ASSERT_TRUE(Key("ctrl+l"));
  ASSERT_TRUE(WaitUntil([&] { return Typing(f, f.txtTNavigate); }));
  const std::string typed = "127.0.0.1:" + std::to_string(engine.Port()) + "/page";
  ASSERT_TRUE(Xdo({"type", "--delay", "15", typed}));
  ASSERT_TRUE(WaitUntil([&] { return std::string(f.txtTNavigate.get_text()) == typed; }));
  ASSERT_TRUE(Key("Return"));
  EXPECT_TRUE(WaitUntil([&] { return engine.Requests("/page") >= 1; }));
  EXPECT_EQ(engine.Requests("/find"), 1);
  InternetOptions::Get().Change(EngineOptions{});
}

ZLV_GUI_TEST_MAIN()
