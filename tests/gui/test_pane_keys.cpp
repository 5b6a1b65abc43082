// The keys for the focused pane, the focus itself, Swap Panes and the separator's
// double-click, all through real input in the real main window.
#include <gtkmm/entry.h>
#include <webkit/webkit.h>

#include <string>
#include <vector>

#include "mainwindow/frm_main.h"
#include "support/gui_test.h"
#include "support/loopback_server.h"
#include "support/panes.h"
#include "support/shown_main_window.h"
#include "support/silent_server.h"

using namespace zlv;
using zlv_test::FixtureURI;
using zlv_test::FocusWithin;
using zlv_test::Idle;
using zlv_test::Key;
using zlv_test::Name;
using zlv_test::PointerTo;
using zlv_test::Pump;
using zlv_test::RunScript;
using zlv_test::WaitUntil;
using zlv_test::Xdo;

namespace {

const std::string kGap(27, ' ');



// Counts the loads a browser finishes.
struct LoadCounter {
  explicit LoadCounter(WebBrowser& wb) : view(wb.view()) {
    id = g_signal_connect(view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent e, gpointer self) {
                            if (e == WEBKIT_LOAD_FINISHED) ++static_cast<LoadCounter*>(self)->finished;
                          }),
                          this);
  }
  ~LoadCounter() { g_signal_handler_disconnect(view, id); }
  WebKitWebView* view;
  gulong id = 0;
  int finished = 0;
};

// The main window shown with no settings steps, driven through the X server.
struct Shown : zlv_test::ShownMainWindow {
  Shown() { Xdo({"windowfocus", "--sync", std::to_string(zlv_test::XWindowOf(f))}); }
  // Each pane three pages deep, at b.html: one step back is untitled.html, two are a.html.
  bool History() {
    for (Pane p : kPanes)
      if (!OpenFixture(p, "a.html") || !OpenFixture(p, "untitled.html") || !OpenFixture(p, "b.html")) return false;
    return true;
  }
};

}  // namespace

TEST(FocusedPane, TheTopPaneAtStartAndF6MovesTheFocusAndItsMark) {
  Shown w;
  frmMain& f = w.f;
  EXPECT_EQ(f.FocusedPane(), Pane::Top);
  EXPECT_TRUE(f.View(Pane::Top).FocusMarkShown());
  EXPECT_FALSE(f.View(Pane::Bottom).FocusMarkShown());
  ASSERT_TRUE(w.FocusByClick(Pane::Bottom));
  EXPECT_TRUE(f.View(Pane::Bottom).FocusMarkShown());
  EXPECT_FALSE(f.View(Pane::Top).FocusMarkShown());
  for (Pane to : {Pane::Top, Pane::Bottom, Pane::Top}) {
    SCOPED_TRACE(std::string("F6 to the ") + Name(to));
    ASSERT_TRUE(Key("F6"));
    EXPECT_TRUE(WaitUntil([&] { return f.FocusedPane() == to && w.WB(to).widget().has_focus(); }));
    EXPECT_TRUE(f.View(to).FocusMarkShown());
    EXPECT_FALSE(f.View(frmMain::Other(to)).FocusMarkShown());
  }
  // The mark lies along the top page's lower edge, the one beside the separator.
  const TwipsRect page = f.client.Rect(f.WB1.widget()).value_or(TwipsRect{});
  zlv_test::WaitForFrame(f);
  std::vector<Gtk::Widget*> shown;
  for (Gtk::Widget* c = f.client.get_first_child(); c; c = c->get_next_sibling())
    if (c->has_css_class("zlv-focus-mark") && c->get_visible()) shown.push_back(c);
  ASSERT_EQ(shown.size(), 1u);
  double x = 0, y = 0;
  shown[0]->translate_coordinates(f.client, 0, shown[0]->get_height(), x, y);
  EXPECT_NEAR(y * 15, page.top + page.height, 15);
  EXPECT_GE(shown[0]->get_height(), 1);
  EXPECT_EQ(shown[0]->get_width(), f.WB1.widget().get_width());
}

// Each key goes to the pane with the focus and leaves the other pane as it was.
TEST(FocusedPane, KeysAndMouseButtonsActOnTheFocusedPaneOnly) {
  Shown w;
  frmMain& f = w.f;
  ASSERT_TRUE(w.History());
  struct Case {
    const char* what;
    std::vector<std::string> input;  // xdotool arguments
    std::string page;                // where the focused pane ends
  };
  const std::vector<Case> cases = {
      {"Alt+Left", {"key", "--clearmodifiers", "alt+Left"}, "untitled.html"},
      {"Alt+Right", {"key", "--clearmodifiers", "alt+Right"}, "b.html"},
      {"mouse back", {"click", "8"}, "untitled.html"},
      {"mouse forward", {"click", "9"}, "b.html"},
  };
  for (Pane p : kPanes) {
    ASSERT_TRUE(w.FocusByClick(p));
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(Name(p)) + " " + c.what);
      WebBrowser& other = w.WB(frmMain::Other(p));
      const std::string otherURL = other.LocationURL();
      ASSERT_TRUE(Xdo(c.input));
      EXPECT_TRUE(WaitUntil([&] { return w.WB(p).LocationURL() == FixtureURI(c.page) && Idle(w.WB(p)); }));
      Pump(0.3);  // a second go from the same input would show here
      EXPECT_EQ(w.WB(p).LocationURL(), FixtureURI(c.page));
      EXPECT_EQ(other.LocationURL(), otherURL);
    }
    // Reload, by either key: the focused page loads again, the other does not.
    for (const char* key : {"F5", "ctrl+r"}) {
      SCOPED_TRACE(std::string(Name(p)) + " " + key);
      LoadCounter mine(w.WB(p)), theirs(w.WB(frmMain::Other(p)));
      ASSERT_TRUE(Key(key));
      EXPECT_TRUE(WaitUntil([&] { return mine.finished == 1; }));
      Pump(0.3);
      EXPECT_EQ(mine.finished, 1);
      EXPECT_EQ(theirs.finished, 0);
    }
  }
  // Home for the focused pane only.
  ASSERT_TRUE(w.FocusByClick(Pane::Bottom));
  ASSERT_TRUE(Key("alt+Home"));
  EXPECT_TRUE(WaitUntil([&] { return f.WB2.LocationName() == "Zelvane Start Page"; }));
  EXPECT_EQ(f.WB1.LocationURL(), FixtureURI("b.html"));
}

TEST(FocusedPane, EscapeStopsTheFocusedPanesLoadOnly) {
  Shown w;
  frmMain& f = w.f;
  ASSERT_TRUE(w.History());
  zlv_test::SilentServer server;
  for (Pane p : kPanes) {
    SCOPED_TRACE(Name(p));
    ASSERT_TRUE(w.FocusByClick(p));
    for (Pane q : kPanes) w.WB(q).Navigate(server.URI() + Name(q));
    // At once: a stop before the engine has started the load holds as well.
    ASSERT_TRUE(WaitUntil([&] { return !Idle(f.WB1) && !Idle(f.WB2); }));
    ASSERT_TRUE(Key("Escape"));
    EXPECT_TRUE(WaitUntil([&] { return Idle(w.WB(p)); }));
    Pump(0.3);
    EXPECT_FALSE(Idle(w.WB(frmMain::Other(p)))) << "the other pane still loads";
    w.WB(frmMain::Other(p)).Stop();
    ASSERT_TRUE(WaitUntil([&] { return Idle(f.WB1) && Idle(f.WB2); }));
  }
}

// Ctrl+L opens the focused pane's box with the address selected and the keyboard in it;
// Escape there closes it as its close button does, and the page has the keyboard again.
TEST(FocusedPane, CtrlLOpensTheNavigateBoxAndEscapeClosesIt) {
  Shown w;
  frmMain& f = w.f;
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "a.html"));
  ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "b.html"));
  for (Pane p : kPanes) {
    SCOPED_TRACE(Name(p));
    PaneControls& c = f.Controls(p);
    PaneControls& o = f.Controls(frmMain::Other(p));
    ASSERT_TRUE(w.FocusByClick(p));
    c.txtNavigate->set_text("typed before");
    ASSERT_TRUE(Key("ctrl+l"));
    ASSERT_TRUE(WaitUntil([&] { return c.picNavigateBox->get_visible() && FocusWithin(f, *c.txtNavigate); }));
    EXPECT_FALSE(o.picNavigateBox->get_visible());
    EXPECT_EQ(std::string(c.txtNavigate->get_text()), c.WB->LocationURL());
    int start = -1, end = -1;
    EXPECT_TRUE(c.txtNavigate->get_selection_bounds(start, end));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, static_cast<int>(c.txtNavigate->get_text_length()));
    // Typing replaces the selected address.
    ASSERT_TRUE(Xdo({"type", "--delay", "20", "zz"}));
    EXPECT_TRUE(WaitUntil([&] { return c.txtNavigate->get_text() == "zz"; }));
    // The first Escape closes the suggestions for what was typed, the second the box.
    ASSERT_TRUE(Key("Escape"));
    zlv_test::Pump(0.2);
    EXPECT_TRUE(c.picNavigateBox->get_visible());
    ASSERT_TRUE(Key("Escape"));
    EXPECT_TRUE(WaitUntil([&] { return !c.picNavigateBox->get_visible() && c.WB->widget().has_focus(); }));
    EXPECT_EQ(f.FocusedPane(), p);
  }
  // The menu command still opens the box without taking the keyboard.
  ASSERT_TRUE(w.FocusByClick(Pane::Top));
  f.mnuTNavigateBox->Activate();
  Pump(0.2);
  EXPECT_TRUE(f.picTNavigateBox.get_visible());
  EXPECT_TRUE(f.WB1.widget().has_focus());
}

// Swap Panes hands each pane the other's page and history; titles and Back/Forward
// follow, and swapping again gives back the start.
TEST(SwapPanes, ExchangesPagesHistoriesTitlesAndBackForwardAndTwiceIsTheStart) {
  Shown w;
  frmMain& f = w.f;
  // The top pane at b.html with a page behind it; the bottom at a.html with one ahead.
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "a.html"));
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "b.html"));
  ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "b.html"));
  ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "untitled.html"));
  ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "a.html"));
  f.WB2.GoBack();
  ASSERT_TRUE(WaitUntil([&] { return f.WB2.LocationURL() == FixtureURI("untitled.html") && Idle(f.WB2); }));

  struct State {
    std::string url, title, panel;
    bool back, forward;
    std::vector<std::string> behind, ahead;
  };
  auto state = [&](Pane p) {
    PaneControls& c = f.Controls(p);
    State s{c.WB->LocationURL(), c.WB->LocationName(), f.StatusBar.Panels(c.titlePanel)->Text(),
            c.cmdBack->get_sensitive(), c.cmdForward->get_sensitive(), {}, {}};
    EXPECT_EQ(c.mnuPrevious->Enabled(), s.back);
    EXPECT_EQ(c.mnuNext->Enabled(), s.forward);
    WebKitBackForwardList* list = webkit_web_view_get_back_forward_list(c.WB->view());
    for (GList* l = webkit_back_forward_list_get_back_list(list); l; l = l->next)
      s.behind.push_back(webkit_back_forward_list_item_get_uri(WEBKIT_BACK_FORWARD_LIST_ITEM(l->data)));
    for (GList* l = webkit_back_forward_list_get_forward_list(list); l; l = l->next)
      s.ahead.push_back(webkit_back_forward_list_item_get_uri(WEBKIT_BACK_FORWARD_LIST_ITEM(l->data)));
    return s;
  };
  auto expectSame = [](const State& got, const State& want, const std::string& marker) {
    EXPECT_EQ(got.url, want.url);
    EXPECT_EQ(got.title, want.title);
    EXPECT_EQ(got.panel, want.title + kGap + marker);
    EXPECT_EQ(got.back, want.back);
    EXPECT_EQ(got.forward, want.forward);
    EXPECT_EQ(got.behind, want.behind);
    EXPECT_EQ(got.ahead, want.ahead);
  };
  const State top = state(Pane::Top), bottom = state(Pane::Bottom);
  ASSERT_TRUE(top.back && !top.forward && bottom.back && bottom.forward);
  ASSERT_EQ(top.panel, "Page B?" + kGap + "?");

  auto settled = [&](const State& topWant, const State& bottomWant) {
    return WaitUntil([&] {
      return f.WB1.LocationURL() == topWant.url && f.WB2.LocationURL() == bottomWant.url && Idle(f.WB1) &&
             Idle(f.WB2) && f.StatusBar.Panels(1)->Text() == topWant.title + kGap + "?" &&
             f.StatusBar.Panels(3)->Text() == bottomWant.title + kGap + "\u00BF" &&
             f.cmdBackT.get_sensitive() == topWant.back && f.cmdForwardT.get_sensitive() == topWant.forward &&
             f.cmdBackB.get_sensitive() == bottomWant.back && f.cmdForwardB.get_sensitive() == bottomWant.forward;
    });
  };
  // By its key, from a focused page.
  ASSERT_TRUE(w.FocusByClick(Pane::Top));
  ASSERT_TRUE(Key("ctrl+shift+s"));
  EXPECT_TRUE(settled(bottom, top));
  {
    SCOPED_TRACE("swapped");
    expectSame(state(Pane::Top), bottom, "?");
    expectSame(state(Pane::Bottom), top, "\u00BF");
  }
  // The history really moved: the top pane goes forward where the bottom pane could.
  ASSERT_TRUE(Key("alt+Right"));
  EXPECT_TRUE(WaitUntil([&] { return f.WB1.LocationURL() == FixtureURI("a.html") && Idle(f.WB1); }));
  ASSERT_TRUE(Key("alt+Left"));
  EXPECT_TRUE(WaitUntil([&] { return f.WB1.LocationURL() == FixtureURI("untitled.html") && Idle(f.WB1); }));

  // Again, from the Options menu's entry, which runs the same action.
  f.menus.Actions()->activate_action("swap-panes");
  EXPECT_TRUE(settled(top, bottom));
  {
    SCOPED_TRACE("swapped twice");
    expectSame(state(Pane::Top), top, "?");
    expectSame(state(Pane::Bottom), bottom, "\u00BF");
  }
}

// The pages themselves change hands: what was typed, where each is scrolled to and its
// running scripts go with it, and nothing is loaded or sent again, not even the page
// that came from a form. The keyboard, the titles and each pane's mouse buttons follow.
TEST(SwapPanes, ThePagesChangeHandsLiveAndNothingIsSentAgain) {
  zlv_test::LoopbackServer server;
  // Each page draws a number when it loads and counts while it runs.
  const std::string live =
      "<script>window.loaded = String(Math.random()); window.ticks = 0; setInterval(() => ++window.ticks, 20);"
      "</script>";
  const std::string tall = "<style>body { margin: 0; height: 5000px }</style>";
  server.Serve("/first", {"<!DOCTYPE html><title>First</title>" + live});
  server.Serve("/write", {"<!DOCTYPE html><title>Write</title>" + tall +
                          "<textarea id=t style='position:absolute; left:10px; top:10px; width:300px; "
                          "height:80px'></textarea>" + live});
  server.Serve("/order", {"<!DOCTYPE html><title>Order</title><form method=post action=/posted>"
                          "<input name=item value=tea></form>" + live});
  server.Serve("/posted", {"<!DOCTYPE html><title>Posted</title>" + tall + "Thank you" + live});
  Shown w;
  frmMain& f = w.f;
  auto at = [&](Pane p, const std::string& path, const std::string& title) {
    return WaitUntil([&] {
      return w.WB(p).LocationURL() == server.URI(path) && w.WB(p).LocationName() == title && Idle(w.WB(p));
    });
  };
  // The top pane at a page typed into, one page deep; the bottom at a form's answer.
  w.WB(Pane::Top).Navigate(server.URI("/first"));
  ASSERT_TRUE(at(Pane::Top, "/first", "First"));
  w.WB(Pane::Top).Navigate(server.URI("/write"));
  ASSERT_TRUE(at(Pane::Top, "/write", "Write"));
  w.WB(Pane::Bottom).Navigate(server.URI("/order"));
  ASSERT_TRUE(at(Pane::Bottom, "/order", "Order"));
  RunScript(f.WB2.view(), "document.forms[0].submit()");
  ASSERT_TRUE(at(Pane::Bottom, "/posted", "Posted"));
  ASSERT_EQ(server.LastMethod("/posted"), "POST");
  ASSERT_EQ(server.LastBody("/posted"), "item=tea");

  ASSERT_TRUE(PointerTo(w.f, f.WB1.widget(), 60, 40) && Xdo({"click", "1"}));
  // Keys reach the field once the page itself knows it has the keyboard.
  ASSERT_TRUE(WaitUntil([&] {
    return f.FocusedPane() == Pane::Top &&
           RunScript(f.WB1.view(), "document.hasFocus() + document.activeElement.id") == "truet";
  }));
  ASSERT_TRUE(Xdo({"type", "--delay", "20", "typed by hand"}));
  const char* typed = "document.getElementById('t').value";
  ASSERT_TRUE(WaitUntil([&] { return RunScript(f.WB1.view(), typed) == "typed by hand"; })) << RunScript(f.WB1.view(), typed);
  RunScript(f.WB1.view(), "window.scrollTo(0, 1200)");
  RunScript(f.WB2.view(), "window.scrollTo(0, 700)");

  struct Live {
    std::string loaded, scrolled;
    int ticks;
  };
  auto live_state = [&](WebBrowser& wb) {
    return Live{RunScript(wb.view(), "window.loaded"), RunScript(wb.view(), "String(window.scrollY)"),
                std::stoi("0" + RunScript(wb.view(), "String(window.ticks)"))};
  };
  const Live write = live_state(f.WB1), posted = live_state(f.WB2);
  ASSERT_EQ(write.scrolled, "1200");
  ASSERT_EQ(posted.scrolled, "700");
  LoadCounter writeLoads(f.WB1), postedLoads(f.WB2);  // they count their pages, wherever they go
  Gtk::Widget *writeView = &f.WB1.widget(), *postedView = &f.WB2.widget();
  const TwipsRect topPlace = *f.client.Rect(*writeView), bottomPlace = *f.client.Rect(*postedView);
  auto same_page = [&](WebBrowser& wb, const Live& before) {
    const Live now = live_state(wb);
    EXPECT_EQ(now.loaded, before.loaded) << "loaded again";
    EXPECT_EQ(now.scrolled, before.scrolled);
    EXPECT_GT(now.ticks, before.ticks) << "its scripts stopped or started over";
  };
  auto titles = [&](const std::string& top, const std::string& bottom) {
    return WaitUntil([&] {
      return f.StatusBar.Panels(1)->Text() == top + kGap + "?" && f.StatusBar.Panels(3)->Text() == bottom + kGap + "\u00BF";
    });
  };

  ASSERT_TRUE(Key("ctrl+shift+s"));
  EXPECT_TRUE(titles("Posted", "Write"));
  {
    SCOPED_TRACE("swapped");
    EXPECT_EQ(f.WB1.LocationURL(), server.URI("/posted"));
    EXPECT_EQ(f.WB2.LocationURL(), server.URI("/write"));
    EXPECT_EQ(RunScript(f.WB2.view(), typed), "typed by hand");
    // The very widgets traded places.
    EXPECT_EQ(&f.WB1.widget(), postedView);
    EXPECT_EQ(&f.WB2.widget(), writeView);
    EXPECT_EQ(f.client.Rect(*postedView)->top, topPlace.top);
    EXPECT_EQ(f.client.Rect(*postedView)->height, topPlace.height);
    EXPECT_EQ(f.client.Rect(*writeView)->top, bottomPlace.top);
    EXPECT_EQ(f.client.Rect(*writeView)->height, bottomPlace.height);
    same_page(f.WB1, posted);
    same_page(f.WB2, write);
    // The keyboard stays with the pane the user works in, on the page it now shows.
    EXPECT_EQ(f.FocusedPane(), Pane::Top);
    EXPECT_TRUE(f.WB1.widget().has_focus());
    EXPECT_TRUE(f.View(Pane::Top).FocusMarkShown());
    EXPECT_FALSE(f.View(Pane::Bottom).FocusMarkShown());
    for (Pane p : kPanes) EXPECT_TRUE(f.Controls(p).cmdBack->get_sensitive()) << Name(p);
  }

  // Again, from the menu: the start, with the caret still in the field.
  f.menus.Actions()->activate_action("swap-panes");
  EXPECT_TRUE(titles("Write", "Posted"));
  {
    SCOPED_TRACE("swapped twice");
    EXPECT_EQ(f.WB1.LocationURL(), server.URI("/write"));
    EXPECT_EQ(f.WB2.LocationURL(), server.URI("/posted"));
    same_page(f.WB1, write);
    same_page(f.WB2, posted);
    EXPECT_TRUE(f.WB1.widget().has_focus());
    ASSERT_TRUE(Xdo({"type", "--delay", "20", "!"}));
    EXPECT_TRUE(WaitUntil([&] { return RunScript(f.WB1.view(), typed) == "typed by hand!"; }));
  }
  Pump(0.3);  // a load or a form sent again would have finished by now
  EXPECT_EQ(writeLoads.finished, 0);
  EXPECT_EQ(postedLoads.finished, 0);
  EXPECT_EQ(server.Requests("/posted"), 1);
  EXPECT_EQ(server.Requests("/write"), 1);

  // Swapped, each pane's mouse buttons go through the history of the page it now shows.
  ASSERT_TRUE(Key("ctrl+shift+s"));
  ASSERT_TRUE(titles("Posted", "Write"));
  ASSERT_TRUE(PointerTo(w.f, f.WB2.widget(), 200, 200) && Xdo({"click", "8"}));
  EXPECT_TRUE(at(Pane::Bottom, "/first", "First"));
  ASSERT_TRUE(Xdo({"click", "9"}));
  EXPECT_TRUE(at(Pane::Bottom, "/write", "Write"));
  EXPECT_EQ(f.WB1.LocationURL(), server.URI("/posted"));
  ASSERT_TRUE(PointerTo(w.f, f.WB1.widget(), 200, 200) && Xdo({"click", "8"}));
  EXPECT_TRUE(at(Pane::Top, "/order", "Order"));
  EXPECT_EQ(f.WB2.LocationURL(), server.URI("/write"));
  EXPECT_EQ(server.Requests("/posted"), 1);
}

TEST(SwapPanes, IsTheLastEntryOfTheOptionsMenuWithItsKey) {
  Shown w;
  auto options = w.f.mnuOptions->Model();
  auto last = options->get_item_link(options->get_n_items() - 1, Gio::MenuModel::Link::SECTION);
  ASSERT_TRUE(last);
  ASSERT_EQ(last->get_n_items(), 1);
  auto text = [&](Gio::MenuModel::Attribute a) {
    auto v = last->get_item_attribute(0, a, Glib::VARIANT_TYPE_STRING);
    return std::string(Glib::VariantBase::cast_dynamic<Glib::Variant<Glib::ustring>>(v).get().raw());
  };
  EXPECT_EQ(text(Gio::MenuModel::Attribute::LABEL), "_Swap Panes");
  EXPECT_EQ(text(Gio::MenuModel::Attribute::ACTION), "win.swap-panes");
  GVariant* accel = g_menu_model_get_item_attribute_value(last->gobj(), 0, "accel", G_VARIANT_TYPE_STRING);
  ASSERT_NE(accel, nullptr);
  EXPECT_STREQ(g_variant_get_string(accel, nullptr), "<Control><Shift>s");
  g_variant_unref(accel);
}

// A double-click on the bare separator puts it halfway between the menu bar and the
// status bar, the panes and navigate boxes moving with it as in a drag.
TEST(Separator, DoubleClickCentresIt) {
  for (bool strips : {false, true}) {
    SCOPED_TRACE(strips ? "with the button strips" : "thin");
    Shown w;
    frmMain& f = w.f;
    if (strips) f.mnuShowButtons->Activate();
    ASSERT_TRUE(f.client.SetTop(f.picSeperator, 1800));
    f.ApplyLayout();
    zlv_test::WaitForFrame(f);
    const TwipsRect sep = f.client.Rect(f.picSeperator).value_or(TwipsRect{});
    const float want = (f.ClientHeight() - f.StatusBar.Height() - sep.height) / 2;
    // The middle, clear of both strips.
    ASSERT_TRUE(PointerTo(w.f, f.picSeperator, f.picSeperator.get_width() / 2.0, f.picSeperator.get_height() / 2.0));
    ASSERT_EQ(f.picSeperator.pick(f.picSeperator.get_width() / 2.0, f.picSeperator.get_height() / 2.0),
              &f.picSeperator);
    ASSERT_TRUE(Xdo({"click", "--repeat", "2", "--delay", "60", "1"}));
    EXPECT_TRUE(WaitUntil([&] { return f.client.Rect(f.picSeperator)->top == want; }, 5));
    Pump(0.2);
    const TwipsRect now = f.client.Rect(f.picSeperator).value_or(TwipsRect{});
    EXPECT_EQ(now.top, want);
    EXPECT_EQ(f.client.Rect(f.WB1.widget())->height, want);
    EXPECT_EQ(f.client.Rect(f.WB2.widget())->top, want + now.height);
    EXPECT_EQ(f.client.Rect(f.WB2.widget())->height, f.ClientHeight() - f.StatusBar.Height() - want - now.height);
    EXPECT_EQ(f.client.Rect(f.picTNavigateBox)->top, want - f.client.Rect(f.picTNavigateBox)->height);
    // A single click there moves nothing.
    ASSERT_TRUE(f.client.SetTop(f.picSeperator, 1800));
    Pump(0.6);  // longer than a double-click's time
    ASSERT_TRUE(Xdo({"click", "1"}));
    Pump(0.4);
    EXPECT_EQ(f.client.Rect(f.picSeperator)->top, 1800);
  }
}

ZLV_GUI_TEST_MAIN()
