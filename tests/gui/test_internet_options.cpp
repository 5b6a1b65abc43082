// The Internet Options window in a real main window: one window, options that reach both
// panes at once, cookies against a loopback server, and deleting browsing data.
#include <gtkmm/messagedialog.h>
#include <gtkmm/textview.h>

#include <chrono>
#include <memory>

#include <glib/gstdio.h>

#include "mainwindow/frm_main.h"
#include "options/frm_options.h"
#include "reading/frm_source.h"
#include "options/internet_options.h"
#include "options/last_pages.h"
#include "support/gui_test.h"
#include "support/loopback_server.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::LoopbackServer;
using zlv_test::WaitUntil;

namespace {

// The shown main window, started (both panes at home) on default options.
struct Shown : zlv_test::ShownMainWindow {
  // The default options go in before Form_Load, so the panes start from known values and not from
  // those an earlier test left in the shared InternetOptions. The wait then lets both home pages
  // finish, so a test's first navigation does not cut into them.
  Shown() {
    InternetOptions::Get().Change(EngineOptions{});
    f.Form_Load();
    WaitUntil([&] { return Idle(f.WB1) && Idle(f.WB2); });
  }
  // A view that has not begun its first load also reports that it is not loading; asking for an
  // address as well keeps such a pane from passing as idle.
  static bool Idle(WebBrowser& b) { return !b.LocationURL().empty() && !webkit_web_view_is_loading(b.view()); }
  // Each call activates the menu item again, so it both creates the window the first time and
  // brings it back later. The reference is taken straight after the activation, which must
  // therefore have filled optionsWindow by the time it returns.
  frmOptions& Options() {
    f.mnuInternetOptions->Activate();
    return *f.optionsWindow;
  }
  // Loads the address in both panes and waits until both have it.
  bool LoadBoth(const std::string& uri) {
    f.WB1.Navigate(uri);
    f.WB2.Navigate(uri);
    // Idle alone could still describe the page being left, so the address is compared too. The
    // comparison is exact: pass the address in the form the pane reports it, and not one that
    // redirects.
    return WaitUntil([&] { return f.WB1.LocationURL() == uri && f.WB2.LocationURL() == uri && Idle(f.WB1) && Idle(f.WB2); });
  }
};

// Toplevels include hidden windows, so visibility is tested besides the name: an options window
// that was closed by hiding it counts as none here.
std::vector<Gtk::Window*> ShownOptionsWindows() {
  std::vector<Gtk::Window*> out;
  for (Gtk::Window* w : Gtk::Window::list_toplevels())
    if (w->get_name() == "frmOptions" && w->get_visible()) out.push_back(w);
  return out;
}

// Sets a cookie at /set; /check and /again tell whether it came back.
void ServeCookieSite(LoopbackServer& site) {
  // The no-store header makes every visit a request the server can count and whose Cookie header
  // it can record. Path=/ lets the cookie set at /set travel to the other two paths, and each
  // page's title is its own path, so LocationName tells which one a pane shows.
  for (const char* path : {"/set", "/check", "/again"}) {
    zlv_test::Answer a;
    a.headers.push_back({"Cache-Control", "no-store"});
    if (std::string(path) == "/set") a.headers.push_back({"Set-Cookie", "zlv=kept; Path=/; Max-Age=3600"});
    a.body = std::string("<!DOCTYPE html><title>") + path + "</title><p>" + path;
    site.Serve(path, a);
  }
}

// Asks the engine's network process for its cookie policy; the answer also means that
// every change sent before it has arrived there.
bool EnginePolicyIs(WebBrowser& b, CookiePolicy want) {
  struct Answer {
    bool done = false;
    WebKitCookieAcceptPolicy policy{};
  } answer;
  // The call returns at once and its callback runs from the main loop, so the answer is only there
  // once WaitUntil has run that loop. The lambda captures nothing because it has to convert to a C
  // callback; the struct reaches it through the user data pointer.
  webkit_cookie_manager_get_accept_policy(
      webkit_network_session_get_cookie_manager(webkit_web_view_get_network_session(b.view())), nullptr,
      [](GObject* source, GAsyncResult* result, gpointer p) {
        auto* a = static_cast<Answer*>(p);
        a->policy = webkit_cookie_manager_get_accept_policy_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
        a->done = true;
      },
      &answer);
  if (!WaitUntil([&] { return answer.done; })) return false;
  // VisitedOnly is the remaining case and stands for the engine's policy of refusing third-party
  // cookies.
  const WebKitCookieAcceptPolicy expected = want == CookiePolicy::Always ? WEBKIT_COOKIE_POLICY_ACCEPT_ALWAYS
                                            : want == CookiePolicy::Never ? WEBKIT_COOKIE_POLICY_ACCEPT_NEVER
                                                                          : WEBKIT_COOKIE_POLICY_ACCEPT_NO_THIRD_PARTY;
  return answer.policy == expected;
}

// How many cookies the session holds, as the network process answers.
int StoredCookies(WebBrowser& b) {
  // The count starts at -1 so that an answer that has not come cannot be read as an empty store;
  // callers wait for exactly 0 after clearing.
  struct Answer {
    bool done = false;
    int count = -1;
  } answer;
  webkit_cookie_manager_get_all_cookies(
      webkit_network_session_get_cookie_manager(webkit_web_view_get_network_session(b.view())), nullptr,
      [](GObject* source, GAsyncResult* result, gpointer p) {
        auto* a = static_cast<Answer*>(p);
        GList* cookies = webkit_cookie_manager_get_all_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
        a->count = static_cast<int>(g_list_length(cookies));
        // The finish call hands over both the list and the cookies in it, so both are freed here,
        // after counting. An empty store comes as a null list, which counts as 0 and is fine to
        // free.
        g_list_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free));
        a->done = true;
      },
      &answer);
  WaitUntil([&] { return answer.done; });
  return answer.count;
}

}  // namespace

TEST(InternetOptions, OneWindowThatCloseAndEscapeClose) {
  Shown s;
  EXPECT_TRUE(ShownOptionsWindows().empty());
  frmOptions& first = s.Options();
  ASSERT_TRUE(WaitUntil([&] { return ShownOptionsWindows().size() == 1; }));
  EXPECT_EQ(first.get_title(), "Internet Options");
  EXPECT_FALSE(first.get_modal());
  EXPECT_EQ(first.get_transient_for(), &s.f);
  std::vector<std::string> tabs;
  for (int i = 0; i < first.pages.get_n_pages(); ++i) tabs.push_back(first.pages.get_tab_label_text(*first.pages.get_nth_page(i)));
  // The order matters beyond this test: others in this file pick a page by its index, 1 for
  // Privacy and 2 for Connections.
  EXPECT_EQ(tabs, (std::vector<std::string>{"General", "Privacy", "Connections", "Search and History"}));

  // The main window takes input while the options are open; a second click brings the
  // same window forward.
  s.f.present();
  EXPECT_EQ(&s.Options(), &first);
  EXPECT_EQ(ShownOptionsWindows().size(), 1u);
  EXPECT_TRUE(WaitUntil([&] { return first.is_active(); }));

  // Escape, pressed on the keyboard, closes it; so does Close. It opens again as it was.
  const std::string xid = std::to_string(zlv_test::XWindowOf(first));
  // The key goes to whichever window has the keyboard focus, so the focus is moved first, and
  // --sync waits until it has arrived.
  ASSERT_TRUE(zlv_test::Xdo({"windowfocus", "--sync", xid}));
  ASSERT_TRUE(zlv_test::Xdo({"key", "--clearmodifiers", "Escape"}));
  EXPECT_TRUE(WaitUntil([&] { return ShownOptionsWindows().empty(); }));
  // Getting the same object back shows that closing only hides the window. The references to it
  // that the tests hold depend on this.
  EXPECT_EQ(&s.Options(), &first);
  ASSERT_TRUE(WaitUntil([&] { return ShownOptionsWindows().size() == 1; }));
  first.cmdClose.activate();
  EXPECT_TRUE(WaitUntil([&] { return ShownOptionsWindows().empty(); }));
}

// The rows run in order and build on each other, because a refused choice must leave the previous
// row's home page in force. The bad address therefore still expects a.html from the row before it,
// and the empty address still expects about:blank.
TEST(InternetOptions, HomeGoesToTheChosenHomePageInBothPanes) {
  Shown s;
  frmOptions& o = s.Options();
  const std::string page = zlv_test::FixtureURI("a.html"), other = zlv_test::FixtureURI("untitled.html");
  struct Case {
    const char* what;
    std::function<void()> choose;
    std::string home;   // where Home goes afterwards
    bool refused;       // a message shows in the window
  };
  // An address is typed and taken with Enter on the keyboard.
  auto type = [&](const std::string& text) {
    // The text is set directly, but Enter is a real key press sent by another process. It arrives
    // through the main loop, hence the short pump before the caller looks at the result.
    o.txtHomeAddress.set_text(text);
    o.txtHomeAddress.grab_focus();
    ASSERT_TRUE(zlv_test::Xdo({"windowfocus", "--sync", std::to_string(zlv_test::XWindowOf(o))}));
    ASSERT_TRUE(zlv_test::Xdo({"key", "--clearmodifiers", "Return"}));
    zlv_test::Pump(0.2);
  };
  const Case cases[] = {
      {"a typed address", [&] { type(page); }, page, false},
      {"a bad address is refused", [&] { type("javascript:alert(1)"); }, page, true},
      {"an address taken with its button",
       [&] {
         o.txtHomeAddress.set_text(other);
         o.cmdHomeAddress.activate();
         // The button's click takes effect in the main loop, not inside activate(), so the row
         // waits for the stored address before the checks below read it.
         WaitUntil([&] { return InternetOptions::Get().Values().homeAddress == other; });
       },
       other, false},
      {"a blank page", [&] { o.optHomeBlank.set_active(true); }, "about:blank", false},
      {"choosing an empty address is refused", [&] { o.txtHomeAddress.set_text(""); o.optHomeAddress.set_active(true); },
       "about:blank", true},
      {"the start page", [&] { o.optHomeStart.set_active(true); }, "zelvane://start/", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both panes first go to b.html, which is no row's home page. Otherwise a row that expects the
    // same home as the one before would pass without Home doing anything.
    ASSERT_TRUE(s.LoadBoth(zlv_test::FixtureURI("b.html")));
    c.choose();
    EXPECT_EQ(o.lblHomeError.get_visible(), c.refused) << o.lblHomeError.get_text();
    // After a refusal the radio button must fall back as well: choosing an empty address while the
    // blank page is in force leaves home at Blank, so optHomeAddress has to be inactive again
    // although the row has just activated it.
    EXPECT_EQ(o.optHomeAddress.get_active(), InternetOptions::Get().Values().home == HomePage::Address)
        << "the window shows what holds";
    s.f.View(Pane::Top).Home();
    s.f.View(Pane::Bottom).Home();
    EXPECT_TRUE(WaitUntil([&] { return s.f.WB1.LocationURL() == c.home && s.f.WB2.LocationURL() == c.home; }))
        << s.f.WB1.LocationURL() << " / " << s.f.WB2.LocationURL();
  }
  // The typed address is kept while another home page is chosen, and comes back with it.
  EXPECT_EQ(InternetOptions::Get().Values().homeAddress, other);
  // Reading the options file again and comparing it with the values in memory shows that they were
  // saved without closing the window or the program.
  EXPECT_EQ(LoadEngineOptions(InternetOptions::FilePath()), InternetOptions::Get().Values()) << "kept at each change";
}

TEST(InternetOptions, JavaScriptOffStopsScriptsInBothPanesAtOnce) {
  Shown s;
  frmOptions& o = s.Options();
  const std::string page = zlv_test::FixtureURI("script-ticks.html");
  // rfind with position 0 is a prefix test, so a title such as "tick 12" counts and the page's
  // title without scripts does not.
  auto ticking = [&](WebBrowser& b) { return b.LocationName().rfind("tick ", 0) == 0; };
  ASSERT_TRUE(s.LoadBoth(page));
  ASSERT_TRUE(WaitUntil([&] { return ticking(s.f.WB1) && ticking(s.f.WB2); }));

  // The change reaches the pages' process a moment later; from then on both titles
  // stand still for ten ticks' time, which running scripts never allow.
  o.chkJavaScript.set_active(false);
  EXPECT_FALSE(InternetOptions::Get().Values().javaScript);
  std::string top, bottom;
  auto still = std::chrono::steady_clock::now();
  EXPECT_TRUE(WaitUntil([&] {
    // A change in either title restarts the clock, so the wait ends only when both have stood
    // still together for more than 500 ms. The remembered titles start empty, so the first pass
    // records the current ones and starts the measurement.
    if (s.f.WB1.LocationName() != top || s.f.WB2.LocationName() != bottom) {
      top = s.f.WB1.LocationName();
      bottom = s.f.WB2.LocationName();
      still = std::chrono::steady_clock::now();
    }
    return std::chrono::steady_clock::now() - still > std::chrono::milliseconds(500);
  })) << "the scripts still run: " << top << " / " << bottom;
  // A stopped title could also belong to a page whose timers were merely halted. Loading the page
  // again shows that none of its scripts run at all, since its title then stays the one written in
  // its markup.
  s.f.View(Pane::Top).Refresh();
  s.f.View(Pane::Bottom).Refresh();
  EXPECT_TRUE(WaitUntil([&] { return s.f.WB1.LocationName() == "No script ran" && s.f.WB2.LocationName() == "No script ran"; }));

  // View Source still shows the page with scripts off.
  s.f.ViewSource_Click(Pane::Bottom);
  ASSERT_TRUE(WaitUntil([&] { return s.f.sourceWindow != nullptr; }));
  // The name of the script call appears in the page's text only if the window holds the source and
  // not the rendered page.
  EXPECT_NE(std::string(s.f.sourceWindow->txtSource.get_buffer()->get_text()).find("setInterval"), std::string::npos);
  s.f.sourceWindow.reset();

  o.chkJavaScript.set_active(true);
  s.f.View(Pane::Top).Refresh();
  s.f.View(Pane::Bottom).Refresh();
  EXPECT_TRUE(WaitUntil([&] { return ticking(s.f.WB1) && ticking(s.f.WB2); }));
}

// The engine checks spelling while the box is ticked, with the dictionaries loaded once
// a page has the keyboard; the choice is kept at once, and the box follows a change made
// elsewhere.
TEST(InternetOptions, SpellCheckingFollowsItsBoxAndIsKept) {
  Shown s;
  frmOptions& o = s.Options();
  WebKitWebContext* context = webkit_web_view_get_context(s.f.WB1.view());
  EXPECT_TRUE(o.chkSpellChecking.get_active());
  EXPECT_TRUE(webkit_web_context_get_spell_checking_enabled(context));
  // Focus comes before the languages are read, because the dictionaries are loaded only once a
  // page has the keyboard.
  s.f.WB1.SetFocus();
  const gchar* const* languages = webkit_web_context_get_spell_checking_languages(context);
  // The list ends with a null entry, so both a null pointer and a first entry of null mean that no
  // dictionary was loaded.
  ASSERT_TRUE(languages && *languages) << "no dictionary for the locale's language";

  o.chkSpellChecking.set_active(false);
  EXPECT_FALSE(webkit_web_context_get_spell_checking_enabled(context));
  EXPECT_FALSE(LoadEngineOptions(InternetOptions::FilePath()).spellChecking);

  // Change takes a whole set of options, so the current values are copied and one field altered;
  // starting from a fresh EngineOptions would reset the rest to defaults.
  EngineOptions on = InternetOptions::Get().Values();
  on.spellChecking = true;
  InternetOptions::Get().Change(on);
  EXPECT_TRUE(o.chkSpellChecking.get_active());
  EXPECT_TRUE(webkit_web_context_get_spell_checking_enabled(context));
  EXPECT_TRUE(LoadEngineOptions(InternetOptions::FilePath()).spellChecking);
}

TEST(InternetOptions, CookiesNeverKeepsASitesCookieFromComingBack) {
  LoopbackServer site;
  ServeCookieSite(site);
  Shown s;
  frmOptions& o = s.Options();
  struct Case {
    Gtk::CheckButton* choice;
    CookiePolicy policy;
    bool comesBack;
  } cases[] = {{&o.optCookiesVisited, CookiePolicy::VisitedOnly, true},
               {&o.optCookiesNever, CookiePolicy::Never, false},
               {&o.optCookiesAlways, CookiePolicy::Always, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.policy));
    bool cleared = false;
    // Each row must start without cookies, or the Never row would still find the one that the
    // VisitedOnly row stored. A time span of 0 clears cookies of any age. The count is asked for
    // as well, so the row goes on only when the network process itself reports none.
    webkit_website_data_manager_clear(
        webkit_network_session_get_website_data_manager(webkit_web_view_get_network_session(s.f.WB1.view())),
        WEBKIT_WEBSITE_DATA_COOKIES, 0, nullptr,
        [](GObject*, GAsyncResult*, gpointer done) { *static_cast<bool*>(done) = true; }, &cleared);
    ASSERT_TRUE(WaitUntil([&] { return cleared && StoredCookies(s.f.WB1) == 0; }));
    c.choice->set_active(true);
    EXPECT_EQ(InternetOptions::Get().Values().cookies, c.policy);
    // This check also acts as a barrier: once the network process answers with the new policy, the
    // Set-Cookie of the next request is judged by it and not by the previous row's.
    EXPECT_TRUE(EnginePolicyIs(s.f.WB1, c.policy));
    // The top pane is given the cookie; the bottom pane, on the same session, asks again.
    const std::string set = "/set?" + std::to_string(static_cast<int>(c.policy));
    // The server's counts run on across the rows, so each wait is for one request more than
    // before. The policy number in the query gives every row its own address, which keeps the page
    // left by the previous row from satisfying the wait.
    const int sets = site.Requests("/set"), checks = site.Requests("/check");
    s.f.WB1.Navigate(site.URI(set));
    ASSERT_TRUE(WaitUntil([&] { return site.Requests("/set") == sets + 1 && s.f.WB1.LocationURL() == site.URI(set) && Shown::Idle(s.f.WB1); }));
    EXPECT_EQ(StoredCookies(s.f.WB1), c.comesBack ? 1 : 0);
    s.f.WB2.Navigate(site.URI("/check"));
    ASSERT_TRUE(WaitUntil([&] { return site.Requests("/check") == checks + 1; }));
    EXPECT_EQ(site.LastHeader("/check", "Cookie") == "zlv=kept", c.comesBack) << site.LastHeader("/check", "Cookie");
  }
}

TEST(InternetOptions, DeleteBrowsingDataAsksThenTakesCookiesAndHistory) {
  LoopbackServer site;
  ServeCookieSite(site);
  Shown s;
  frmOptions& o = s.Options();
  // Two visits give each pane both things the deletion must take: the cookie from /set and an
  // entry to go back to from /check.
  for (WebBrowser* b : {&s.f.WB1, &s.f.WB2}) {
    b->Navigate(site.URI("/set"));
    ASSERT_TRUE(WaitUntil([&] { return b->LocationName() == "/set"; }));
    b->Navigate(site.URI("/check"));
    ASSERT_TRUE(WaitUntil([&] { return b->LocationName() == "/check" && webkit_web_view_can_go_back(b->view()); }));
  }
  ASSERT_EQ(site.LastHeader("/check", "Cookie"), "zlv=kept");
  // What an earlier close kept of the panes' pages.
  const std::string kept = InternetOptions::Folder() + "/last-pages-top.session";
  zlv_test::WriteFile(kept, "kept pages");

  // Cancel goes first because it must leave everything in place, which also leaves the cookie, the
  // history and the kept file there for the Delete round to remove.
  for (const auto response : {Gtk::ResponseType::CANCEL, Gtk::ResponseType::ACCEPT}) {
    SCOPED_TRACE(response == Gtk::ResponseType::ACCEPT ? "Delete" : "Cancel");
    o.cmdDeleteData.activate();
    // DeleteConfirmation() is tested for null before use, as the dialog appears only once the main
    // loop has handled the button.
    ASSERT_TRUE(WaitUntil([&] { return o.DeleteConfirmation() && o.DeleteConfirmation()->get_visible(); }));
    EXPECT_TRUE(o.DeleteConfirmation()->get_modal());
    const std::string says = o.DeleteConfirmation()->property_secondary_text().get_value();
    for (const char* what : {"cookies and site data", "cache", "history of both panes"})
      EXPECT_NE(says.find(what), std::string::npos) << what << " is not named in: " << says;
    o.DeleteConfirmation()->response(response);
    if (response == Gtk::ResponseType::ACCEPT)
      ASSERT_TRUE(WaitUntil([&] { return o.lblDeleteData.get_text() == "Browsing data deleted."; }));
    // Each pane still shows its page, loaded again.
    EXPECT_TRUE(WaitUntil([&] { return Shown::Idle(s.f.WB1) && Shown::Idle(s.f.WB2); }));
    const bool deleted = response == Gtk::ResponseType::ACCEPT;
    EXPECT_EQ(zlv_test::FileExists(kept), !deleted) << "the kept pages go at once with the rest";
    for (WebBrowser* b : {&s.f.WB1, &s.f.WB2}) {
      EXPECT_EQ(b->LocationURL(), site.URI("/check"));
      EXPECT_EQ(webkit_web_view_can_go_back(b->view()), !deleted) << "Back stays only when nothing was deleted";
    }
    EXPECT_EQ(s.f.cmdBackT.get_sensitive(), !deleted);
    const int asked = site.Requests("/again");
    s.f.WB2.Navigate(site.URI("/again"));
    ASSERT_TRUE(WaitUntil([&] { return site.Requests("/again") == asked + 1; }));
    EXPECT_EQ(site.LastHeader("/again", "Cookie"), deleted ? "" : "zlv=kept");
    ASSERT_TRUE(WaitUntil([&] { return Shown::Idle(s.f.WB2); }));
    // Going back works in both rounds, since the visit to /again put /check behind it even after
    // the history was deleted. It returns the bottom pane to /check, where the next round expects
    // it.
    s.f.WB2.GoBack();
    ASSERT_TRUE(WaitUntil([&] { return Shown::Idle(s.f.WB2) && s.f.WB2.LocationURL() == site.URI("/check"); }));
  }
}

TEST(InternetOptions, DownloadsGoToTheChosenFolder) {
  LoopbackServer site;
  zlv_test::Answer file;
  file.body = "the file's own bytes";
  file.type = "application/octet-stream";
  file.headers.push_back({"Content-Disposition", "attachment; filename=\"fetched.txt\""});
  site.Serve("/fetched.txt", file);
  Shown s;
  frmOptions& o = s.Options();
  o.pages.set_current_page(1);
  const std::string usual = o.lblDownloadFolder.get_text();
  EXPECT_FALSE(o.cmdDownloadDefault.get_sensitive()) << "the default is in use";

  const std::string chosen = zlv_test::MakeTempFolder("chosen downloads");
  EngineOptions next = InternetOptions::Get().Values();
  next.downloadFolder = chosen;  // as the folder chooser sets it
  InternetOptions::Get().Change(next);
  EXPECT_EQ(std::string(o.lblDownloadFolder.get_text()), chosen);
  s.f.WB1.Navigate(site.URI("/fetched.txt"));
  // The wait compares the content and not just the file's presence, so a download that is still
  // being written does not end it early.
  EXPECT_TRUE(WaitUntil([&] { return zlv_test::ReadFile(chosen + "/fetched.txt") == file.body; }));

  o.cmdDownloadDefault.activate();
  // An empty downloadFolder means the default folder, so the label must show the usual path again
  // and not an empty text.
  EXPECT_TRUE(WaitUntil([] { return InternetOptions::Get().Values().downloadFolder.empty(); }));
  EXPECT_EQ(std::string(o.lblDownloadFolder.get_text()), usual);
}

// The loopback server stands in for a proxy: it is asked for the whole address.
TEST(InternetOptions, ManualProxyCarriesBothPanesExceptBypassedHosts) {
  LoopbackServer proxy;
  // Names under .invalid never resolve, so the title served for this address can reach a pane only
  // through the proxy.
  const std::string far = "http://far-away.invalid/";
  proxy.Serve(far, {"<!DOCTYPE html><title>Through the proxy</title>", "text/html", {}, 200});
  Shown s;
  frmOptions& o = s.Options();
  o.pages.set_current_page(2);
  auto use = [&](const std::string& host, const std::string& port, const std::string& bypass) {
    o.txtProxyHost.set_text(host);
    o.txtProxyPort.set_text(port);
    o.txtProxyBypass.set_text(bypass);
    o.cmdProxyApply.activate();  // it clicks when its press is released, in the main loop
  };
  const std::string port = std::to_string(proxy.Port());
  // Each row breaks one field and keeps the others valid: no host, a port above 65535, then a
  // bypass entry that is no host name. None may change the mode, so it is still System after every
  // row.
  for (auto [host, p, bypass] : {std::tuple{"", port.c_str(), ""}, std::tuple{"127.0.0.1", "99999", ""},
                                 std::tuple{"127.0.0.1", port.c_str(), "not a host!"}}) {
    SCOPED_TRACE(std::string(host) + ":" + p + " " + bypass);
    // The label is hidden by hand so that the message of the previous row cannot satisfy this
    // row's wait.
    o.lblProxyError.set_visible(false);
    use(host, p, bypass);
    EXPECT_TRUE(WaitUntil([&] { return o.lblProxyError.get_visible(); }));
    EXPECT_EQ(InternetOptions::Get().Values().proxy, ProxyMode::System);
    EXPECT_TRUE(o.optProxySystem.get_active());
  }

  // The bypass list names only localhost, which does not match the far address, so both panes must
  // go through the proxy.
  use("127.0.0.1", port, "localhost");
  EXPECT_TRUE(WaitUntil([] { return InternetOptions::Get().Values().proxy == ProxyMode::Manual; }));
  EXPECT_FALSE(o.lblProxyError.get_visible());
  s.f.WB1.Navigate(far);
  s.f.WB2.Navigate(far);
  EXPECT_TRUE(WaitUntil([&] {
    return s.f.WB1.LocationName() == "Through the proxy" && s.f.WB2.LocationName() == "Through the proxy";
  }));

  // A bypassed host, and no proxy at all, go direct (and find no such host).
  const std::vector<std::function<void()>> direct = {
      [&] {
        use("127.0.0.1", port, "localhost, *.invalid");
        // The mode is already Manual here, so it cannot show that the new values were taken. The
        // length of the list can: it goes from one entry to two.
        WaitUntil([] { return InternetOptions::Get().Values().proxyBypass.size() == 2; });
      },
      [&] { o.optProxyNone.set_active(true); }};
  for (const auto& choose : direct) {
    choose();
    // The count is taken after the choice and before the navigation. If it has not moved once the
    // pane is idle on another title, the proxy was not asked, which a failed page alone would not
    // prove.
    const int asked = proxy.Requests(far);
    s.f.WB1.Navigate(far);
    EXPECT_TRUE(WaitUntil([&] { return s.f.WB1.LocationName() != "Through the proxy" && Shown::Idle(s.f.WB1); }));
    EXPECT_EQ(proxy.Requests(far), asked);
  }
  o.optProxySystem.set_active(true);
}

// One bad value in the options file costs that option alone: the window says which, once,
// every other option applies, and a change afterwards writes that change alone, so the
// file still holds all the user wrote (the bad value and an unknown key too).
TEST(InternetOptions, ABadValueCostsItsOptionAloneAndAChangeKeepsTheFile) {
  EngineOptions user;  // nothing in it loads a page from outside
  user.home = HomePage::Blank;
  user.homeAddress = "https://example.org/home";
  user.search = SearchEngine::Bing;
  user.spellChecking = false;
  user.cookies = CookiePolicy::Never;
  user.sideBySide = true;
  user.sideSeparatorLeft = 6000;
  const std::string good = FormatEngineOptions(user) + "\n[Future]\nKey=kept\n";
  auto with = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    const size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  const struct {
    std::string bad;  // the line in place of the user's own
    std::string replaces;
    void (*lost)(EngineOptions&);
  } cases[] = {
      {"SeparatorLeft=-500", "SeparatorLeft=6000", [](EngineOptions& o) { o.sideSeparatorLeft = 0; }},
      {"SeparatorLeft=99999999999999", "SeparatorLeft=6000", [](EngineOptions& o) { o.sideSeparatorLeft = 0; }},
      {"SeparatorLeft=2147483648", "SeparatorLeft=6000", [](EngineOptions& o) { o.sideSeparatorLeft = 0; }},
      {"SeparatorLeft=abc", "SeparatorLeft=6000", [](EngineOptions& o) { o.sideSeparatorLeft = 0; }},
      {"SideBySide=yes", "SideBySide=true", [](EngineOptions& o) { o.sideBySide = false; }},
      {"SeparatorLeft=6000\nSeparatorLeft=-1", "SeparatorLeft=6000", [](EngineOptions& o) { o.sideSeparatorLeft = 0; }},
      {"Cookies=sometimes", "Cookies=never", [](EngineOptions& o) { o.cookies = CookiePolicy::VisitedOnly; }},
      {"Days=0", "Days=90", [](EngineOptions&) {}},
  };
  const std::string path = InternetOptions::FilePath();
  g_mkdir_with_parents(InternetOptions::Folder().c_str(), 0700);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bad);
    const std::string file = with(c.replaces, c.bad);
    zlv_test::WriteFile(path, file);
    InternetOptions::Get().ReadFileAgain();
    EngineOptions want = user;
    c.lost(want);
    EXPECT_EQ(InternetOptions::Get().Values(), want);
    {
      zlv_test::ShownMainWindow shown;
      frmMain& f = shown.f;
      f.Form_Load();
      ASSERT_TRUE(WaitUntil([&] { return f.notice.get_visible(); }));
      const std::string said = f.notice.Text();
      const std::string lastLine = c.bad.substr(c.bad.rfind('\n') + 1);
      EXPECT_NE(said.find(lastLine), std::string::npos) << said;
      EXPECT_EQ(zlv_test::Occurrences(said, "could not be read"), 1u) << said;
      EXPECT_NE(said.find("The other options apply."), std::string::npos) << said;
      // An option changed now writes that option alone.
      EngineOptions next = InternetOptions::Get().Values();
      next.javaScript = false;
      InternetOptions::Get().Change(next);
      const std::string after = zlv_test::ReadFile(path);
      for (const std::string& kept : {c.bad, std::string("HomeAddress=https://example.org/home"), std::string("Engine=bing"),
                                      std::string("SpellChecking=false"), std::string("Key=kept"),
                                      std::string("JavaScript=false")})
        EXPECT_NE(after.find(kept), std::string::npos) << kept << " in\n" << after;
      EXPECT_FALSE(f.restoreOffer.get_visible());
    }
  }
  InternetOptions::Get().Change(EngineOptions{});
}

// A change that cannot be written (here the file's place is taken by a folder, which
// stops even the superuser) is said in the window, once, and still applies for the run.
TEST(InternetOptions, AChangeThatCannotBeSavedIsSaid) {
  Shown shown;
  frmMain& f = shown.f;
  const std::string path = InternetOptions::FilePath();
  g_remove(path.c_str());
  ASSERT_EQ(g_mkdir_with_parents(path.c_str(), 0700), 0);
  EngineOptions next = InternetOptions::Get().Values();
  next.javaScript = false;
  InternetOptions::Get().Change(next);
  ASSERT_TRUE(WaitUntil([&] { return f.notice.get_visible(); }));
  const std::string said = f.notice.Text();
  EXPECT_NE(said.find("Your Internet Options cannot be saved: "), std::string::npos) << said;
  EXPECT_NE(said.find(path), std::string::npos) << "names the file: " << said;
  EXPECT_FALSE(InternetOptions::Get().Values().javaScript) << "the change applies for the run";
  next.javaScript = true;
  InternetOptions::Get().Change(next);
  EXPECT_EQ(zlv_test::Occurrences(f.notice.Text(), "cannot be saved"), 1u) << "said once";
  ASSERT_EQ(g_rmdir(path.c_str()), 0);
  InternetOptions::Get().Change(EngineOptions{});
}

ZLV_GUI_TEST_MAIN()
