// The navigate box with real keys: words go to the chosen search engine (here a loopback
// server standing in for one), and both panes' pages are suggested as the user types.
#include <gtkmm/entry.h>
#include <webkit/webkit.h>

#include <string>

#include <algorithm>
#include <optional>
#include <set>
#include <vector>

#include "history/address_suggestions.h"
#include "history/history.h"
#include "mainwindow/frm_main.h"
#include "options/internet_options.h"
#include "platform/caption_text.h"
#include "support/browser_window.h"
#include "support/gui_test.h"
#include "support/loopback_server.h"
#include "support/panes.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::FixtureURI;
using zlv_test::Idle;
using zlv_test::WaitUntil;
using zlv_test::Xdo;

namespace {

// The key goes to whichever window has the X focus, so each test gives the main window that focus
// first. A true result tells nothing about the program having handled the key, so callers wait for
// its effect.
bool Key(const char* keys) { return Xdo({"key", "--clearmodifiers", keys}); }

// Whether the window's keyboard focus is in the entry's text.
bool Typing(Gtk::Window& window, Gtk::Entry& entry) {
  // GTK 4 puts the focus on the text widget inside an entry, not on the entry itself, so the
  // entry's descendants count too.
  Gtk::Widget* focus = window.get_focus();
  return focus && (focus == &entry || focus->is_ancestor(entry));
}

// The part of the box's text in bold, "" when none is.
std::string StressedPart(Gtk::Entry& entry) {
  // The list stays the entry's own and is not released here.
  PangoAttrList* list = gtk_entry_get_attributes(entry.gobj());
  if (!list) return "";
  std::string out;
  // These are copies of the attributes, so both they and the list that holds them are freed below.
  GSList* all = pango_attr_list_get_attributes(list);
  const std::string text = entry.get_text();
  for (GSList* a = all; a; a = a->next) {
    auto* attr = static_cast<PangoAttribute*>(a->data);
    // Pango counts its indexes in bytes, as substr does on a std::string. An attribute open to the
    // end of the text has a huge end_index and is passed over; of several that fit, the last one
    // wins.
    if (attr->klass->type == PANGO_ATTR_WEIGHT && attr->end_index <= text.size())
      out = text.substr(attr->start_index, attr->end_index - attr->start_index);
  }
  g_slist_free_full(all, reinterpret_cast<GDestroyNotify>(pango_attribute_destroy));
  return out;
}

}  // namespace

TEST(SearchWords, TypedWordsGoToTheEngineEncodedAndAnAddressStaysAnAddress) {
  zlv_test::LoopbackServer engine;
  engine.Serve("/find", {"<!DOCTYPE html><title>Results</title><p>results"});
  engine.Serve("/page", {"<!DOCTYPE html><title>Page</title><p>page"});
  engine.Serve("/private", {"<!DOCTYPE html><title>Private</title><p>private"});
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

  struct Case {
    std::string typed, opened;
    int searches;      // the engine's requests so far
    std::string asks;  // the question answered yes before the page opens, if any
  } cases[] = {
      {"c++ tutorial & more", engine.URI("/find") + "?q=c%2B%2B%20tutorial%20%26%20more&from=zelvane", 1},
      // A number and a slash is a sum, not a numeric host, unless a name server knows it.
      {"6008/32768", engine.URI("/find") + "?q=6008%2F32768&from=zelvane", 2},
      // An address with a port is opened, not searched for.
      {"127.0.0.1:" + std::to_string(engine.Port()) + "/page", engine.URI("/page"), 2},
      // Credentials without a scheme open the page; the engine never sees the password.
      {"user:secret@127.0.0.1:" + std::to_string(engine.Port()) + "/private",
       "http://user@127.0.0.1:" + std::to_string(engine.Port()) + "/private", 2,
       "Sign in to 127.0.0.1 as \u201cuser\u201d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ASSERT_TRUE(Key("ctrl+l"));
    ASSERT_TRUE(WaitUntil([&] { return f.picTNavigateBox.get_visible() && Typing(f, f.txtTNavigate); }));
    ASSERT_TRUE(Xdo({"type", "--delay", "15", c.typed}));
    ASSERT_TRUE(WaitUntil([&] { return std::string(f.txtTNavigate.get_text()) == c.typed; }));
    ASSERT_TRUE(Key("Return"));
    if (!c.asks.empty()) {
      EXPECT_TRUE(WaitUntil([&] { return zlv_test::PromptText().find(c.asks) != std::string::npos; }))
          << zlv_test::PromptText();
      ASSERT_TRUE(zlv_test::PressPromptButton("PagePromptYes"));
    }
    EXPECT_TRUE(WaitUntil([&] { return f.WB1.LocationURL() == c.opened && Idle(f.WB1); })) << f.WB1.LocationURL();
    EXPECT_EQ(engine.Requests("/find"), c.searches);
    EXPECT_FALSE(f.picTNavigateBox.get_visible());
  }
  for (const std::string& sent : engine.Targets())
    if (sent.rfind("/find", 0) == 0) EXPECT_EQ(sent.find("secret"), std::string::npos) << sent;
  InternetOptions::Get().Change(EngineOptions{});
}

TEST(SearchWords, PagesOfBothPanesAreSuggestedAsYouTypeAndDownAndEnterOpenOne) {
  zlv_test::LoopbackServer site;
  site.Serve("/alpha-one", {"<!DOCTYPE html><title>Alpha One</title><p>1"});
  site.Serve("/alpha-two", {"<!DOCTYPE html><title>Alpha Two</title><p>2"});
  site.Serve("/beta", {"<!DOCTYPE html><title>Beta</title><p>b"});
  InternetOptions::Get().Change(EngineOptions{});
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  auto load = [&](WebBrowser& wb, const std::string& path, const char* title) {
    wb.Navigate(site.URI(path));
    return WaitUntil([&] { return wb.LocationURL() == site.URI(path) && Idle(wb) && wb.LocationName() == title; });
  };
  ASSERT_TRUE(load(f.WB1, "/alpha-one", "Alpha One"));
  ASSERT_TRUE(load(f.WB1, "/beta", "Beta"));
  ASSERT_TRUE(load(f.WB2, "/alpha-two", "Alpha Two"));
  ASSERT_TRUE(load(f.WB2, "/alpha-two", "Alpha Two"));
  History::Get().Flush();

  // In the bottom pane's box: the top pane's page and its own.
  ASSERT_TRUE(Xdo({"windowfocus", "--sync", std::to_string(zlv_test::XWindowOf(f))}));
  Gtk::Widget& page = f.WB2.widget();
  ASSERT_TRUE(zlv_test::ClickAt(f, page, page.get_width() / 2.0, page.get_height() / 2.0));
  ASSERT_TRUE(WaitUntil([&] { return f.FocusedPane() == Pane::Bottom; }));
  ASSERT_TRUE(Key("ctrl+l"));
  ASSERT_TRUE(WaitUntil([&] { return Typing(f, f.txtBNavigate); }));
  AddressSuggestions& s = *f.suggestions[1];
  // The pane's address is shown with its host stressed.
  EXPECT_EQ(std::string(f.txtBNavigate.get_text()), site.URI("/alpha-two"));
  EXPECT_EQ(StressedPart(f.txtBNavigate), "127.0.0.1");
  ASSERT_TRUE(Xdo({"type", "--delay", "30", "alp"}));
  ASSERT_TRUE(WaitUntil([&] { return std::string(f.txtBNavigate.get_text()) == "alp"; }));
  ASSERT_TRUE(WaitUntil([&] { return s.Shown() && s.Listed().size() == 2; }));
  EXPECT_EQ(StressedPart(f.txtBNavigate), "") << "typed text is plain";
  std::set<std::string> listed;
  for (const Suggestion& x : s.Listed()) listed.insert(x.url);
  EXPECT_EQ(listed, (std::set<std::string>{site.URI("/alpha-one"), site.URI("/alpha-two")}));
  EXPECT_EQ(std::string(f.txtBNavigate.get_text()), "alp") << "words of a title are not completed in the box";
  // The typed text's row is chosen as the list opens; Down goes to the first page, and
  // Enter opens it in this pane.
  ASSERT_NE(s.List().get_selected_row(), nullptr);
  EXPECT_EQ(s.List().get_selected_row()->get_index(), 0);
  const std::string chosen = s.Listed()[0].url;
  ASSERT_TRUE(Key("Down"));
  ASSERT_TRUE(WaitUntil([&] { return s.List().get_selected_row() && s.List().get_selected_row()->get_index() == 1; }));
  ASSERT_TRUE(Key("Return"));
  EXPECT_TRUE(WaitUntil([&] { return f.WB2.LocationURL() == chosen && Idle(f.WB2); })) << f.WB2.LocationURL();
  EXPECT_FALSE(f.picBNavigateBox.get_visible());
  EXPECT_FALSE(s.Shown());
  EXPECT_EQ(f.WB1.LocationURL(), site.URI("/beta"));

  // The address the text begins is completed, the rest selected; Escape closes the list
  // first, then the box.
  ASSERT_TRUE(Key("ctrl+l"));
  ASSERT_TRUE(WaitUntil([&] { return Typing(f, f.txtBNavigate); }));
  const std::string typed = "127.0.0.1:" + std::to_string(site.Port()) + "/b";
  ASSERT_TRUE(Xdo({"type", "--delay", "15", typed}));
  const std::string whole = "127.0.0.1:" + std::to_string(site.Port()) + "/beta";
  EXPECT_TRUE(WaitUntil([&] { return std::string(f.txtBNavigate.get_text()) == whole; }))
      << f.txtBNavigate.get_text();
  int start = 0, end = 0;
  EXPECT_TRUE(f.txtBNavigate.get_selection_bounds(start, end));
  EXPECT_EQ(start, static_cast<int>(typed.size()));
  EXPECT_EQ(end, static_cast<int>(whole.size()));
  ASSERT_TRUE(Key("Escape"));
  EXPECT_TRUE(WaitUntil([&] { return !s.Shown(); }));
  EXPECT_TRUE(f.picBNavigateBox.get_visible());
  ASSERT_TRUE(Key("Escape"));
  EXPECT_TRUE(WaitUntil([&] { return !f.picBNavigateBox.get_visible(); }));
}

namespace {

// The box typed into from the top pane's page, as Ctrl+L opens it.
bool StartTyping(frmMain& f) {
  if (!Xdo({"windowfocus", "--sync", std::to_string(zlv_test::XWindowOf(f))})) return false;
  Gtk::Widget& page = f.WB1.widget();
  if (!zlv_test::ClickAt(f, page, page.get_width() / 2.0, page.get_height() / 2.0)) return false;
  if (!WaitUntil([&] { return page.has_focus(); })) return false;
  return Key("ctrl+l") && WaitUntil([&] { return Typing(f, f.txtTNavigate); });
}

// A page in the history, then the top box typed into over a fixture page.
bool TypeAfterVisit(frmMain& f, const std::string& url, const std::string& title) {
  History::Get().AddVisit(url, title);
  History::Get().Flush();
  return zlv_test::Open(f.WB1, FixtureURI("a.html")) && StartTyping(f);
}

// Which addresses the view was sent to, in order.
struct SentAddresses {
  explicit SentAddresses(WebBrowser& wb) : view(wb.view()) {
    id = g_signal_connect(view, "notify::uri", G_CALLBACK(+[](WebKitWebView* v, GParamSpec*, gpointer self) {
                            if (const char* uri = webkit_web_view_get_uri(v))
                              static_cast<SentAddresses*>(self)->uris.push_back(uri);
                          }),
                          this);
  }
  ~SentAddresses() { g_signal_handler_disconnect(view, id); }
  WebKitWebView* view;
  gulong id = 0;
  std::vector<std::string> uris;
};

}  // namespace

// Words go to the engine chosen, though the options file still holds an address of the
// user's own from before.
TEST(SearchWords, WordsGoToTheChosenEngineWhenAnOwnAddressIsLeftInTheFile) {
  zlv_test::LoopbackServer own;
  own.Serve("/find", {"<!DOCTYPE html><title>Own</title><p>own"});
  EngineOptions left;
  left.search = SearchEngine::Bing;
  left.searchAddress = own.URI("/find") + "?q=%s";
  const OptionsRead read = ParseEngineOptions(FormatEngineOptions(left));
  ASSERT_TRUE(read.ignored.empty() && read.unreadable.empty());
  ASSERT_EQ(read.values.searchAddress, left.searchAddress);
  InternetOptions::Get().Change(read.values);

  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  ASSERT_TRUE(zlv_test::Open(f.WB1, FixtureURI("a.html")));
  ASSERT_TRUE(StartTyping(f));
  SentAddresses sent(f.WB1);
  ASSERT_TRUE(Xdo({"type", "--delay", "15", "zelvane words"}));
  ASSERT_TRUE(WaitUntil([&] { return f.txtTNavigate.get_text() == "zelvane words"; }));
  ASSERT_TRUE(Key("Return"));
  const std::string bing = "https://www.bing.com/search?q=zelvane%20words";
  EXPECT_TRUE(WaitUntil([&] { return std::find(sent.uris.begin(), sent.uris.end(), bing) != sent.uris.end(); }))
      << testing::PrintToString(sent.uris);
  zlv_test::Pump(0.3);
  EXPECT_EQ(own.Requests("/find"), 0);
  InternetOptions::Get().Change(EngineOptions{});
}

// A suggested page's title is shown as the page gave it, never read as markup, set apart
// from the row around it, the typed word in bold.
TEST(Suggestions, APageTitleShowsLiterallyIsolatedWithTheTypedWordInBold) {
  zlv_test::LoopbackServer site;
  const std::string title = "Q&A <i>x</i>";
  site.Serve("/qa", {"<!DOCTYPE html><title>Q&amp;A &lt;i&gt;x&lt;/i&gt;</title><p>q"});
  InternetOptions::Get().Change(EngineOptions{});
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  f.WB1.Navigate(site.URI("/qa"));
  ASSERT_TRUE(WaitUntil([&] { return Idle(f.WB1) && f.WB1.LocationName() == title; })) << f.WB1.LocationName();
  History::Get().Flush();
  ASSERT_TRUE(StartTyping(f));
  ASSERT_TRUE(Xdo({"type", "--delay", "30", "x"}));
  AddressSuggestions& s = *f.suggestions[0];
  ASSERT_TRUE(WaitUntil([&] { return s.Shown() && !s.Listed().empty(); }));
  ASSERT_EQ(s.Listed()[0].url, site.URI("/qa"));
  auto* row = s.List().get_row_at_index(1);
  ASSERT_NE(row, nullptr);
  auto* titleLabel = dynamic_cast<Gtk::Label*>(zlv_test::FindInTree(*row, [](Gtk::Widget& w) {
    return GTK_IS_LABEL(w.gobj());
  }));
  ASSERT_NE(titleLabel, nullptr);
  EXPECT_EQ(std::string(titleLabel->get_text()), Isolated(title));
  const std::string markup = titleLabel->get_label();
  EXPECT_NE(markup.find("<b>x</b>"), std::string::npos) << markup;
  EXPECT_EQ(markup.find("<i>"), std::string::npos) << markup;
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(Key("Escape"));
}

// BackSpace over a completion takes the completed rest away, and the box does not
// complete the same text again, not even once the program is idle.
TEST(Suggestions, BackSpaceTakesTheCompletionAwayForGood) {
  InternetOptions::Get().Change(EngineOptions{});
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  ASSERT_TRUE(TypeAfterVisit(f, "https://example.com/", "Example Domain"));
  ASSERT_TRUE(Xdo({"type", "--delay", "30", "exa"}));
  ASSERT_TRUE(WaitUntil([&] { return f.txtTNavigate.get_text() == "example.com/"; })) << f.txtTNavigate.get_text();
  int start = 0, end = 0;
  EXPECT_TRUE(f.txtTNavigate.get_selection_bounds(start, end));
  EXPECT_EQ(start, 3);
  EXPECT_EQ(end, 12);
  ASSERT_TRUE(Key("BackSpace"));
  ASSERT_TRUE(WaitUntil([&] { return f.txtTNavigate.get_text() == "exa"; })) << f.txtTNavigate.get_text();
  zlv_test::Pump(0.5);
  zlv_test::WaitForFrame(f);
  EXPECT_EQ(std::string(f.txtTNavigate.get_text()), "exa");
  EXPECT_FALSE(f.txtTNavigate.get_selection_bounds(start, end));
  // Typing on completes again.
  ASSERT_TRUE(Xdo({"type", "--delay", "30", "m"}));
  EXPECT_TRUE(WaitUntil([&] { return f.txtTNavigate.get_text() == "example.com/"; })) << f.txtTNavigate.get_text();
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(Key("Escape"));
}

// However the completed rest lost its selection (the cursor left before it or after it),
// what is typed next replaces it: the box then holds what the user typed, nothing more.
TEST(Suggestions, ACompletionThatLostItsSelectionIsStillReplaced) {
  InternetOptions::Get().Change(EngineOptions{});
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  ASSERT_TRUE(TypeAfterVisit(f, "https://target.example/target3.html?d=3", "Target"));
  const std::string typed = "target.example/target3.html?d=", whole = typed + "3";
  const int at = static_cast<int>(typed.size()), end = static_cast<int>(whole.size());
  struct Case {
    const char* why;
    int cursor;         // where the cursor is left, the selection gone
    bool key;           // a real key, else text put in as an input method would
    const char* typedOn;
  } cases[] = {
      {"a key with the cursor before the rest", at, true, "1"},
      {"a key with the cursor after the rest", end, true, "1"},
      {"input with the cursor before the rest", at, false, "10"},
      {"input with the cursor after the rest", end, false, "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    f.txtTNavigate.set_text("");
    ASSERT_TRUE(Xdo({"type", "--delay", "20", typed}));
    ASSERT_TRUE(WaitUntil([&] { return std::string(f.txtTNavigate.get_text()) == whole; })) << f.txtTNavigate.get_text();
    f.txtTNavigate.select_region(c.cursor, c.cursor);
    if (c.key) {
      ASSERT_TRUE(Xdo({"type", "--delay", "20", c.typedOn}));
    } else {
      int position = c.cursor;
      f.txtTNavigate.insert_text(c.typedOn, -1, position);
    }
    const std::string want = typed + c.typedOn;
    EXPECT_TRUE(WaitUntil([&] { return std::string(f.txtTNavigate.get_text()) == want; })) << f.txtTNavigate.get_text();
    zlv_test::Pump(0.3);
    EXPECT_EQ(std::string(f.txtTNavigate.get_text()), want);
  }
  ASSERT_TRUE(Key("Escape"));
  ASSERT_TRUE(Key("Escape"));
}

// The first row is chosen as the list opens: Enter opens it (the typed address), and
// Down then Enter opens the row after it (the first suggested page).
TEST(Suggestions, EnterOpensTheFirstRowAndDownEnterTheSecond) {
  zlv_test::LoopbackServer site;
  site.Serve("/guide/intro", {"<!DOCTYPE html><title>Intro</title><p>i"});
  site.Serve("/guide", {"<!DOCTYPE html><title>Guide</title><p>g"});
  InternetOptions::Get().Change(EngineOptions{});
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  ASSERT_TRUE(zlv_test::Open(f.WB1, site.URI("/guide/intro")));
  History::Get().Flush();
  const std::string typed = "127.0.0.1:" + std::to_string(site.Port()) + "/guide";
  struct Case {
    const char* keys;
    std::string opened;
  } cases[] = {{"Down Return", site.URI("/guide/intro")}, {"Return", site.URI("/guide")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ASSERT_TRUE(zlv_test::Open(f.WB1, FixtureURI("a.html")));
    ASSERT_TRUE(StartTyping(f));
    // Typed whole before the list can complete it: the box holds what was typed.
    ASSERT_TRUE(Xdo({"type", "--delay", "15", typed + "?"}));
    ASSERT_TRUE(Key("BackSpace"));
    ASSERT_TRUE(WaitUntil([&] { return std::string(f.txtTNavigate.get_text()) == typed && f.suggestions[0]->Shown(); }))
        << f.txtTNavigate.get_text();
    ASSERT_FALSE(f.suggestions[0]->Listed().empty());
    EXPECT_EQ(f.suggestions[0]->Listed()[0].url, site.URI("/guide/intro"));
    std::vector<std::string> keys = {"key", "--clearmodifiers"};
    for (const char* k : std::string(c.keys) == "Return" ? std::vector<const char*>{"Return"}
                                                         : std::vector<const char*>{"Down", "Return"})
      keys.push_back(k);
    ASSERT_TRUE(Xdo(keys));
    EXPECT_TRUE(WaitUntil([&] { return f.WB1.LocationURL() == c.opened && Idle(f.WB1); })) << f.WB1.LocationURL();
  }
}

// The box shows the pane's address whole: a long one widens the address field as far as
// the window has room, the box centred; a short one keeps the designed size.
TEST(AddressBox, ALongAddressWidensTheBoxAsFarAsTheWindowHasRoom) {
  zlv_test::LoopbackServer site;
  const std::string longPath = "/long/" + std::string(100, 'x'), longerPath = "/longer/" + std::string(400, 'x');
  site.Serve(longPath, {"<!DOCTYPE html><title>Long</title><p>l"});
  site.Serve(longerPath, {"<!DOCTYPE html><title>Longer</title><p>l"});
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  // The designed sizes, as large a font as this one makes them: what a short address gets.
  float designedBox = 0;
  // What sets the box's width: the whole address, the room in the window, or the designed size.
  enum Width { kWhole, kWindowsRoom, kDesigned };
  // The order matters: the about:blank case comes first because it records designedBox, which the
  // kWhole case compares with.
  struct Case {
    int windowPixels;
    std::string uri;
    Width width;
  } cases[] = {
      {1400, "about:blank", kDesigned},
      {1400, site.URI(longPath), kWhole},
      {1400, site.URI(longerPath), kWindowsRoom},
      {704, site.URI(longPath), kWindowsRoom},  // the window at its least
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.windowPixels << " px, " << c.uri);
    f.set_default_size(c.windowPixels, 600);
    ASSERT_TRUE(WaitUntil([&] { return std::abs(f.get_width() - c.windowPixels) <= 1; })) << f.get_width();
    f.WB1.Navigate(c.uri);
    ASSERT_TRUE(WaitUntil([&] { return f.WB1.LocationURL() == c.uri && Idle(f.WB1); })) << f.WB1.LocationURL();
    // The box is opened only after the window has its new size and the page its address, as both
    // decide the width.
    f.View(Pane::Top).OpenNavigateBox();
    zlv_test::Pump(0.2);
    const std::string shown = f.txtTNavigate.get_text();
    ASSERT_EQ(shown, c.uri);
    // A missing rectangle becomes all zeros, which fails the centring check below.
    const TwipsRect box = f.client.Rect(f.picTNavigateBox).value_or(TwipsRect{});
    const float outer = f.Width();
    // Positions are in twips, 15 to a pixel, so the tolerance is one pixel. In a window 21000
    // wide, a box of 5295 should start near 7852.
    EXPECT_NEAR(box.left, outer / 2 - box.width / 2, 15) << "centred";
    const float field = f.picTNavigateBox.Rect(f.txtTNavigate).value_or(TwipsRect{}).width;
    int text = 0, height = 0;
    // The entry makes the layout, so the text is measured in the entry's own font. The result is
    // in pixels, hence the factor of 15 below.
    f.txtTNavigate.create_pango_layout(shown)->get_pixel_size(text, height);
    switch (c.width) {
      case kWhole:
        EXPECT_GT(box.width, designedBox);
        // More than 255 twips, the 16-pixel margin and one pixel over: the address, not the
        // window, set this width.
        EXPECT_GT(box.left, 15 * 16 + 15);
        EXPECT_GE(field, 15 * text) << "the whole address";
        break;
      case kWindowsRoom:
        EXPECT_NEAR(box.left, 15 * 16, 15) << "as far as the window has room";
        // The address must not fit here, or the window's room would not be what limited the box.
        EXPECT_LT(field, 15 * text);
        break;
      case kDesigned:
        designedBox = box.width;
        // Lower bounds, not exact sizes, since a larger font makes the box and its field larger.
        EXPECT_GE(box.width, 5295);
        EXPECT_GE(field, 4275);
        break;
    }
    // Closed so that the next case opens it afresh, with its own address and window size.
    f.View(Pane::Top).CloseNavigateBox();
  }
}

// The box opens on the pane's address showing it from its first character, whether it
// fits the widened field or is longer than the window has room for, opened from the
// menu or with Ctrl+L (the address then selected).
TEST(AddressBox, OpensOnTheAddressFromItsFirstCharacter) {
  zlv_test::LoopbackServer site;
  const std::string fits = "/fits/" + std::string(100, 'x'), longer = "/longer/" + std::string(400, 'x');
  site.Serve(fits, {"<!DOCTYPE html><title>Fits</title><p>f"});
  site.Serve(longer, {"<!DOCTYPE html><title>Longer</title><p>l"});
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  f.set_default_size(1400, 700);
  ASSERT_TRUE(WaitUntil([&] { return std::abs(f.get_width() - 1400) <= 1; })) << f.get_width();
  auto scrolled = [&] {
    int offset = -1;
    g_object_get(gtk_editable_get_delegate(GTK_EDITABLE(f.txtTNavigate.gobj())), "scroll-offset", &offset, nullptr);
    return offset;
  };
  for (const std::string& path : {fits, longer}) {
    for (bool withKeys : {false, true}) {
      SCOPED_TRACE(path.substr(0, 10) + (withKeys ? ", Ctrl+L" : ", the menu"));
      ASSERT_TRUE(zlv_test::Open(f.WB1, site.URI(path)));
      if (withKeys)
        ASSERT_TRUE(StartTyping(f));
      else
        f.View(Pane::Top).OpenNavigateBox();
      ASSERT_TRUE(zlv_test::WaitForFrame(f));
      zlv_test::WaitForFrame(f);
      EXPECT_EQ(std::string(f.txtTNavigate.get_text()), site.URI(path));
      EXPECT_EQ(scrolled(), 0);
      if (withKeys) {
        int start = -1, end = -1;
        EXPECT_TRUE(f.txtTNavigate.get_selection_bounds(start, end));
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, static_cast<int>(site.URI(path).size()));
      }
      f.View(Pane::Top).CloseNavigateBox();
    }
  }
}

ZLV_GUI_TEST_MAIN()
