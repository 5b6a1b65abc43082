// The two panes in the real main window: title panels, the status bar click, back and
// forward states, progress, pop-up refusal, the navigate box and the strip buttons.
#include <gio/gio.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "mainwindow/frm_main.h"
#include "platform/caption_text.h"
#include "panes/quick_links.h"
#include "options/engine_options.h"
#include "settings/module1.h"
#include "support/gui_test.h"
#include "support/panes.h"
#include "support/shown_main_window.h"
#include "support/silent_server.h"

using namespace zlv;
using zlv_test::ClickAt;
using zlv_test::FixtureURI;
using zlv_test::Idle;
using zlv_test::Load;
using zlv_test::Name;
using zlv_test::Other;
using zlv_test::SilentServer;
using zlv_test::Pump;
using zlv_test::WaitUntil;

// Pretends a window manager framed the window, so outer and client width differ.
void SetFrameExtents(Gtk::Window& window, int left, int right, int top, int bottom);

namespace {

const std::string kGap(27, ' ');
const char* kTop = "?";
const char* kBottom = "\u00BF";

struct Shown : zlv_test::ShownMainWindow {
  PaneControls& C(Pane p) { return f.Controls(p); }
  std::string Panel(int i) { return f.StatusBar.Panels(i)->Text(); }
};

bool WaitForURL(WebBrowser& wb, const std::string& uri) {
  return WaitUntil([&] { return wb.LocationURL() == uri && Idle(wb); });
}

void CloseOpenPopup(frmMain& f) {
  if (Gtk::PopoverMenu* p = f.menus.OpenPopup()) {
    WaitUntil([&] { return p->get_visible(); }, 2);
    p->popdown();
  }
  EXPECT_TRUE(WaitUntil([&] { return f.menus.OpenPopup() == nullptr; }, 2));
}

// A loopback port that nothing listens on any more.
int FreeLoopbackPort() {
  GSocket* s = g_socket_new(G_SOCKET_FAMILY_IPV4, G_SOCKET_TYPE_STREAM, G_SOCKET_PROTOCOL_TCP, nullptr);
  GInetAddress* loopback = g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4);
  GSocketAddress* any = g_inet_socket_address_new(loopback, 0);
  int port = 0;
  if (g_socket_bind(s, any, FALSE, nullptr)) {
    GSocketAddress* bound = g_socket_get_local_address(s, nullptr);
    port = g_inet_socket_address_get_port(G_INET_SOCKET_ADDRESS(bound));
    g_object_unref(bound);
  }
  g_object_unref(any);
  g_object_unref(loopback);
  g_socket_close(s, nullptr);
  g_object_unref(s);
  return port;
}

}  // namespace

// The panel's text ends in the gap and the marker a click goes by; it shows the title
// alone, with an ellipsis only when the title itself is too long for it.
TEST(PaneEvents, TitlePanelIsTheTitleThen27SpacesAndTheMarker) {
  struct Case {
    const char* page;
    const char* title;
    bool cut;
  };
  const Case cases[] = {{"a.html", "Page A", false},
                        {"untitled.html", "", false},
                        {"b.html", "Page B?", false},
                        {"plain.pdf", "plain.pdf", false},
                        {"long-title.html",
                         "A title far longer than the status bar panel that shows it, so it is cut short", true}};
  Shown w;
  for (Pane p : kPanes) {
    const int panel = p == Pane::Top ? 1 : 3;
    const std::string marker = p == Pane::Top ? kTop : kBottom;
    const std::string other = w.Panel(p == Pane::Top ? 3 : 1);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(Name(p)) + " " + c.page);
      ASSERT_TRUE(Load(w.f, p, c.page, c.title));
      const std::string want = std::string(c.title) + kGap + marker;
      EXPECT_TRUE(WaitUntil([&] { return w.Panel(panel) == want; }, 3)) << "[" << w.Panel(panel) << "]";
      PanelLabel& label = w.f.StatusBar.Panels(panel)->label;
      // Drawn set apart from the panel's own words.
      EXPECT_EQ(label.Shown(), *c.title ? zlv::Isolated(c.title) : std::string());
      EXPECT_EQ(label.IsCut(), c.cut);
      EXPECT_EQ(w.Panel(p == Pane::Top ? 3 : 1), other);
      EXPECT_EQ(w.Panel(2), "");
      EXPECT_EQ(w.Panel(4), "");
    }
    // The empty page has no name, and its panel shows nothing.
    w.C(p).WB->Navigate("about:blank");
    EXPECT_TRUE(WaitUntil([&] { return w.Panel(panel) == kGap + marker; }, 5)) << "[" << w.Panel(panel) << "]";
    EXPECT_EQ(w.f.StatusBar.Panels(panel)->label.Shown(), "");
  }
}

TEST(PaneEvents, PanelClickOpensTheMenuItsLastCharacterNames) {
  Shown w;
  frmMain& f = w.f;
  const float barTop = f.StatusBar.Top();
  EXPECT_EQ(barTop, f.ClientHeight() - f.StatusBar.Height());
  struct Click {
    int panel;
    const char* menu;  // nullptr: no menu opens
    float x;
  };
  auto clicks = [&](const std::vector<Click>& table) {
    for (const Click& c : table) {
      SCOPED_TRACE("panel " + std::to_string(c.panel) + " [" + w.Panel(c.panel) + "]");
      CloseOpenPopup(f);
      const auto before = f.menus.LastPopup();
      f.StatusBar.signal_panel_click().emit(c.panel);
      if (!c.menu) {
        EXPECT_EQ(f.menus.OpenPopup(), nullptr);
        EXPECT_EQ(f.menus.LastPopup().has_value(), before.has_value());
        continue;
      }
      ASSERT_TRUE(f.menus.LastPopup().has_value());
      EXPECT_EQ(f.menus.LastPopup()->menu, c.menu);
      EXPECT_EQ(f.menus.LastPopup()->x, c.x);
      EXPECT_EQ(f.menus.LastPopup()->y, barTop);
      EXPECT_NE(f.menus.OpenPopup(), nullptr);
    }
  };
  // The design texts end in ":": no pane owns them yet.
  clicks({{1, nullptr, 0}, {2, nullptr, 0}, {3, nullptr, 0}, {4, nullptr, 0}});
  EXPECT_FALSE(f.menus.LastPopup().has_value());

  ASSERT_TRUE(Load(f, Pane::Top, "untitled.html", ""));  // an empty title still opens the menu
  ASSERT_TRUE(Load(f, Pane::Bottom, "b.html", "Page B?"));
  ASSERT_TRUE(WaitUntil([&] { return w.Panel(1) == kGap + kTop && w.Panel(3) == "Page B?" + kGap + kBottom; }));
  clicks({{1, "mnuTopMenu", 0}, {2, nullptr, 0}, {3, "mnuBottomMenu", 3600}, {4, nullptr, 0},
          {1, "mnuTopMenu", 0}});

  // The text decides, never the index: each menu opens at its own title panel.
  f.StatusBar.Panels(1)->SetText("");
  f.StatusBar.Panels(2)->SetText("x\u00BF");
  f.StatusBar.Panels(4)->SetText("?");
  clicks({{1, nullptr, 0}, {2, "mnuBottomMenu", 3600}, {4, "mnuTopMenu", 0}, {3, "mnuBottomMenu", 3600}});
  CloseOpenPopup(f);
}

TEST(PaneEvents, RealPointerClickOnTheTitlePanelOpensThePaneMenu) {
  Shown w;
  frmMain& f = w.f;
  ASSERT_TRUE(Load(f, Pane::Bottom, "a.html", "Page A"));
  ASSERT_TRUE(WaitUntil([&] { return w.Panel(3) == "Page A" + kGap + kBottom; }));
  ASSERT_TRUE(ClickAt(f, f.StatusBar.Panels(3)->label, 20, 5));
  ASSERT_TRUE(WaitUntil([&] { return f.menus.OpenPopup() && f.menus.OpenPopup()->get_visible(); }, 5));
  EXPECT_EQ(f.menus.LastPopup()->menu, "mnuBottomMenu");
  EXPECT_EQ(f.menus.LastPopup()->x, 3600);
  EXPECT_EQ(f.menus.LastPopup()->y, f.StatusBar.Top());
  CloseOpenPopup(f);
  // The progress panel beside it opens nothing.
  ASSERT_TRUE(ClickAt(f, f.StatusBar.Panels(4)->label, 20, 5));
  Pump(0.3);
  EXPECT_EQ(f.menus.OpenPopup(), nullptr);
}

// One pane's history drives its own Back and Forward items and buttons, and nothing of
// the other pane: its panel, progress bar and commands keep their design state.
TEST(PaneEvents, BackAndForwardFollowTheirOwnPaneOnly) {
  for (Pane p : kPanes) {
    SCOPED_TRACE(Name(p));
    Shown w;
    PaneControls& c = w.C(p);
    PaneControls& o = w.C(Other(p));
    auto expect_state = [&](bool back, bool forward) {
      EXPECT_TRUE(WaitUntil([&] { return c.mnuPrevious->Enabled() == back && c.mnuNext->Enabled() == forward; }, 3));
      EXPECT_EQ(c.cmdBack->get_sensitive(), back);
      EXPECT_EQ(c.cmdForward->get_sensitive(), forward);
      EXPECT_TRUE(o.mnuPrevious->Enabled() && o.mnuNext->Enabled());
      EXPECT_TRUE(o.cmdBack->get_sensitive() && o.cmdForward->get_sensitive());
    };
    ASSERT_TRUE(Load(w.f, p, "a.html", "Page A"));
    ASSERT_TRUE(Load(w.f, p, "b.html", "Page B?"));
    expect_state(true, false);
    c.mnuPrevious->Activate();
    ASSERT_TRUE(WaitForURL(*c.WB, FixtureURI("a.html")));
    expect_state(false, true);
    // A report of another command changes nothing.
    c.WB->signal_command_state_change().emit(3, true);
    c.WB->signal_command_state_change().emit(0, true);
    expect_state(false, true);
    for (MenuItem* m : {c.mnuNavigateBox, c.mnuStop, c.mnuRefresh, c.mnuHome, c.mnuViewSource})
      EXPECT_TRUE(m->Enabled()) << m->Name();

    EXPECT_EQ(w.Panel(o.titlePanel), p == Pane::Top ? "Bottom Browser:" : "Top Browser:");
    EXPECT_EQ(o.PB->Min(), 0);
    EXPECT_EQ(o.PB->Max(), 100);
    EXPECT_EQ(o.PB->Value(), 0);
    EXPECT_EQ(c.PB->Value(), c.PB->Max());  // its own bar shows the finished load
  }
}

TEST(PaneEvents, ProgressStoresStandAlone) {
  struct Report {
    int progress, max;
    float min_after, max_after, value_after;
  };
  const Report reports[] = {
      {20, 100, 0, 100, 20},
      {50, 0, 0, 100, 50},    // the bar refuses the maximum; the value is still stored
      {30, 200, 0, 200, 30},
      {250, 200, 0, 200, 30},  // a value beyond the range is refused alone
      {10, -5, 0, 200, 10},
      {-1, 300, 0, 300, 10},
      {300, 300, 0, 300, 300},
  };
  for (Pane p : kPanes) {
    SCOPED_TRACE(Name(p));
    Shown w;
    PaneControls& c = w.C(p);
    PaneControls& o = w.C(Other(p));
    for (const Report& r : reports) {
      SCOPED_TRACE(std::to_string(r.progress) + "/" + std::to_string(r.max));
      c.WB->signal_progress_change().emit(r.progress, r.max);
      EXPECT_EQ(c.PB->Min(), r.min_after);
      EXPECT_EQ(c.PB->Max(), r.max_after);
      EXPECT_EQ(c.PB->Value(), r.value_after);
      EXPECT_EQ(o.PB->Max(), 100);
      EXPECT_EQ(o.PB->Value(), 0);
    }
    EXPECT_DOUBLE_EQ(c.PB->DrawnFraction(), 1.0);
  }
}

TEST(PaneEvents, DisablePopUpsFollowsTheCheckMarkAndRefusesBothPanes) {
  Shown w;
  frmMain& f = w.f;
  ASSERT_FALSE(f.mnuDisablePopUps->Checked());
  struct Case {
    bool disabled;
    const char* title;
  };
  for (const Case& c : {Case{true, "refused"}, Case{false, "opened"}}) {
    f.mnuDisablePopUps->Activate();
    EXPECT_EQ(f.mnuDisablePopUps->Checked(), c.disabled);
    for (Pane p : kPanes) {
      SCOPED_TRACE(std::string(Name(p)) + " " + c.title);
      WebBrowser& wb = *w.C(p).WB;
      ASSERT_TRUE(Load(f, p, "a.html", "Page A"));
      const size_t windows = Gtk::Window::list_toplevels().size();
      ASSERT_TRUE(Load(f, p, "popup.html", "ready"));
      ASSERT_TRUE(ClickAt(f, wb.widget(), 20, 20));  // a page opens windows only from a click
      ASSERT_TRUE(WaitUntil([&] { return wb.LocationName() == "refused" || wb.LocationName() == "opened"; }));
      EXPECT_EQ(wb.LocationName(), c.title);
      if (c.disabled) {
        Pump(0.3);
        EXPECT_EQ(Gtk::Window::list_toplevels().size(), windows);
      } else {
        // The page's own close of a pop-up still loading its first page can wait for that
        // load, so it closes the pop-up once the pop-up shows its page.
        EXPECT_TRUE(WaitUntil([&] {
          const auto all = Gtk::Window::list_toplevels();
          return all.size() == windows + 1 &&
                 std::any_of(all.begin(), all.end(), [&](Gtk::Window* x) { return x != &f && x->get_title() == "Page A"; });
        }));
        webkit_web_view_evaluate_javascript(wb.view(), "w.close()", -1, nullptr, nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return Gtk::Window::list_toplevels().size() == windows; }));
      }
    }
  }
  // The check mark is the setting: a click turns it over, whatever came before.
  f.mnuDisablePopUps_Click();
  EXPECT_TRUE(f.mnuDisablePopUps->Checked());
  f.mnuDisablePopUps_Click();
  EXPECT_FALSE(f.mnuDisablePopUps->Checked());
}

TEST(NavigateBox, OpensOnTheSeparatorCentredOnTheOuterWidth) {
  Shown w;
  frmMain& f = w.f;
  SetFrameExtents(f, 11, 9, 30, 6);
  ASSERT_EQ(f.Width(), f.ClientWidth() + 20 * 15) << "the frame counts in the outer width";
  ASSERT_TRUE(Load(f, Pane::Top, "a.html", "Page A"));
  ASSERT_TRUE(Load(f, Pane::Bottom, "b.html", "Page B?"));
  for (float height : {45.0f, 405.0f}) {
    if (height == 405.0f) f.mnuShowButtons->Activate();
    const TwipsRect sep = *f.client.Rect(f.picSeperator);
    ASSERT_EQ(sep.height, height);
    for (Pane p : kPanes) {
      SCOPED_TRACE(std::string(Name(p)) + " separator " + std::to_string(height));
      PaneControls& c = w.C(p);
      c.txtNavigate->set_text("typed before");
      Gtk::Widget* focus = f.get_focus();
      c.mnuNavigateBox->Activate();
      EXPECT_TRUE(c.picNavigateBox->get_visible());
      // The box only shows itself: the keyboard stays put and nothing is selected.
      EXPECT_EQ(f.get_focus(), focus);
      int start = 0, end = 0;
      EXPECT_FALSE(c.txtNavigate->get_selection_bounds(start, end));
      EXPECT_EQ(std::string(c.txtNavigate->get_text()), c.WB->LocationURL());
      const TwipsRect box = *f.client.Rect(*c.picNavigateBox);
      // As designed, or wider where the address needs it (a fixture's file address may).
      EXPECT_GE(box.width, 5295);
      EXPECT_EQ(box.height, 375);
      EXPECT_FLOAT_EQ(box.left, f.Width() / 2 - box.width / 2);
      if (p == Pane::Top)
        EXPECT_EQ(box.top + box.height, sep.top);
      else
        EXPECT_EQ(box.top, sep.top + sep.height);
      // Opening again gives the address back, whatever was typed.
      c.txtNavigate->set_text("half-typed");
      c.mnuNavigateBox->Activate();
      EXPECT_EQ(std::string(c.txtNavigate->get_text()), c.WB->LocationURL());
    }
  }
  // Both boxes may be open at once, and both share the left edge.
  EXPECT_TRUE(f.picTNavigateBox.get_visible() && f.picBNavigateBox.get_visible());
  EXPECT_EQ(f.client.Rect(f.picTNavigateBox)->left, f.client.Rect(f.picBNavigateBox)->left);
}

TEST(NavigateBox, GoEnterAndCloseButton) {
  enum Via { GoButton, Enter };
  struct Case {
    std::string text;
    Via via;
    bool stays_open;
    std::string goes_to;  // "" : the pane keeps its page
  };
  const Case cases[] = {
      {FixtureURI("b.html"), Enter, false, FixtureURI("b.html")},
      {"", GoButton, true, ""},
      {"", Enter, true, ""},
      {"   ", GoButton, false, "about:blank"},  // not empty: handed on as typed
      {FixtureURI("b.html"), Enter, false, FixtureURI("b.html")},
      {FixtureURI("untitled.html"), GoButton, false, FixtureURI("untitled.html")},
  };
  for (Pane p : kPanes) {
    Shown w;
    frmMain& f = w.f;
    PaneControls& c = w.C(p);
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(Name(p)) + " [" + k.text + "] " + (k.via == Enter ? "Enter" : "GO!"));
      ASSERT_TRUE(Load(f, p, "a.html", "Page A"));
      c.mnuNavigateBox->Activate();
      c.txtNavigate->set_text(k.text);
      Gtk::Widget* focus = nullptr;
      if (k.via == Enter) {
        ASSERT_TRUE(ClickAt(f, *c.txtNavigate, 5, 5));  // the keyboard goes where the user clicked
        ASSERT_TRUE(WaitUntil([&] { return f.is_active() && (focus = f.get_focus()) && focus->is_ancestor(*c.txtNavigate); }, 2)) << f.is_active() << " " << (f.get_focus() ? G_OBJECT_TYPE_NAME(f.get_focus()->gobj()) : "none");
        ASSERT_TRUE(zlv_test::Xdo({"key", "Return"}));

      } else {
        c.txtNavigate->grab_focus();
        focus = f.get_focus();
        c.cmdGo->activate();
      }
      if (k.stays_open) {
        Pump(0.5);
        EXPECT_TRUE(c.picNavigateBox->get_visible());
        EXPECT_EQ(c.WB->LocationURL(), FixtureURI("a.html"));
        EXPECT_EQ(f.get_focus(), focus);
      } else {
        EXPECT_TRUE(WaitUntil([&] { return !c.picNavigateBox->get_visible(); }, 2));
        EXPECT_TRUE(WaitForURL(*c.WB, k.goes_to)) << c.WB->LocationURL();
      }
      EXPECT_FALSE(w.C(Other(p)).picNavigateBox->get_visible());
    }
    // The close button hides the box and hands the keyboard to the pane.
    c.mnuNavigateBox->Activate();
    c.txtNavigate->grab_focus();
    f.cmdCloseNav[c.closeNavIndex].activate();
    EXPECT_TRUE(WaitUntil([&] { return !c.picNavigateBox->get_visible(); }, 2));
    ASSERT_NE(f.get_focus(), nullptr);
    EXPECT_EQ(f.get_focus()->gobj(), GTK_WIDGET(c.WB->view()));
  }
}

// Every strip button does what its pane-menu item does; the Goto entries have no button.
TEST(PaneCommands, StripButtonsDoWhatTheirMenuItemsDo) {
  SilentServer server;
  struct Command {
    const char* name;
    MenuItem* PaneControls::*item;
    Gtk::Button* PaneControls::*button;
    std::function<void(frmMain&, Pane)> before;
    std::function<bool(frmMain&, Pane)> done;
  };
  auto wb = [](frmMain& f, Pane p) -> WebBrowser& { return *f.Controls(p).WB; };
  auto at = [&](const std::string& uri) {
    return [&, uri](frmMain& f, Pane p) { return WaitForURL(wb(f, p), uri); };
  };
  auto load = [](std::vector<std::pair<const char*, const char*>> pages) {
    return [pages](frmMain& f, Pane p) {
      for (auto [page, title] : pages) ASSERT_TRUE(Load(f, p, page, title));
    };
  };
  const Command commands[] = {
      {"Home", &PaneControls::mnuHome, &PaneControls::cmdHome, load({{"a.html", "Page A"}}), at(kHomeURI)},
      {"Back", &PaneControls::mnuPrevious, &PaneControls::cmdBack,
       load({{"a.html", "Page A"}, {"b.html", "Page B?"}}), at(FixtureURI("a.html"))},
      {"Forward", &PaneControls::mnuNext, &PaneControls::cmdForward,
       [&](frmMain& f, Pane p) {
         load({{"a.html", "Page A"}, {"b.html", "Page B?"}})(f, p);
         wb(f, p).GoBack();
         ASSERT_TRUE(WaitForURL(wb(f, p), FixtureURI("a.html")));
         ASSERT_TRUE(WaitUntil([&] { return f.Controls(p).mnuNext->Enabled(); }));
       },
       at(FixtureURI("b.html"))},
      {"Refresh", &PaneControls::mnuRefresh, &PaneControls::cmdRefresh,
       [&](frmMain& f, Pane p) {
         load({{"a.html", "Page A"}})(f, p);
         Pump(0.2);
         f.StatusBar.Panels(f.Controls(p).titlePanel)->SetText("stale");
       },
       [](frmMain& f, Pane p) {
         const PaneControls& c = f.Controls(p);
         return WaitUntil([&] { return f.StatusBar.Panels(c.titlePanel)->Text() == "Page A" + kGap + c.marker; });
       }},
      {"Stop", &PaneControls::mnuStop, &PaneControls::cmdStop,
       [&](frmMain& f, Pane p) {
         wb(f, p).Navigate(server.URI());
         ASSERT_TRUE(WaitUntil([&] { return !Idle(wb(f, p)); }));
         Pump(0.5);
         ASSERT_FALSE(Idle(wb(f, p))) << "the silent server keeps the page loading";
       },
       [&](frmMain& f, Pane p) { return WaitUntil([&] { return Idle(wb(f, p)); }, 3); }},
      {"Navigate box", &PaneControls::mnuNavigateBox, &PaneControls::cmdNav, load({{"b.html", "Page B?"}}),
       [](frmMain& f, Pane p) {
         const PaneControls& c = f.Controls(p);
         return WaitUntil([&] {
           return c.picNavigateBox->get_visible() && std::string(c.txtNavigate->get_text()) == FixtureURI("b.html");
         });
       }},
      {"Site", &PaneControls::mnuSite, nullptr, load({{"a.html", "Page A"}}),
       [&](frmMain& f, Pane p) { return WaitUntil([&] { return wb(f, p).LocationURL() == kSiteAddress; }); }},
      {"Forums", &PaneControls::mnuForums, nullptr, load({{"a.html", "Page A"}}),
       [&](frmMain& f, Pane p) { return WaitUntil([&] { return wb(f, p).LocationURL() == kForumsAddress; }); }},
  };
  for (Pane p : kPanes) {
    Shown w;
    frmMain& f = w.f;
    PaneControls& c = f.Controls(p);
    f.mnuShowButtons->Activate();  // the strips are on screen, as for a user
    for (const Command& cmd : commands) {
      for (bool button : {false, true}) {
        if (button && !cmd.button) continue;
        SCOPED_TRACE(std::string(Name(p)) + " " + cmd.name + (button ? " button" : " menu item"));
        c.picNavigateBox->set_visible(false);
        cmd.before(f, p);
        if (testing::Test::HasFatalFailure()) return;
        const std::string other = f.Controls(Other(p)).WB->LocationURL();
        if (button)
          (c.*cmd.button)->activate();
        else
          (c.*cmd.item)->Activate();
        EXPECT_TRUE(cmd.done(f, p));
        if (cmd.item != &PaneControls::mnuNavigateBox) {
          EXPECT_FALSE(c.picNavigateBox->get_visible());
        }
        EXPECT_EQ(f.Controls(Other(p)).WB->LocationURL(), other);
        EXPECT_FALSE(f.Controls(Other(p)).picNavigateBox->get_visible());
        c.WB->Stop();
      }
    }
  }
}

TEST(PaneCommands, FailingOperationsLeaveTheProgramRunning) {
  const std::string refused = "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/";
  Shown w;
  frmMain& f = w.f;
  f.mnuShowButtons->Activate();
  for (Pane p : kPanes) {
    SCOPED_TRACE(Name(p));
    PaneControls& c = w.C(p);
    // Nothing to go back or forward to, nothing to stop or reload.
    for (MenuItem* m : {c.mnuPrevious, c.mnuNext, c.mnuStop, c.mnuRefresh}) m->Activate();
    for (Gtk::Button* b : {c.cmdBack, c.cmdForward, c.cmdStop, c.cmdRefresh}) b->activate();
    Pump(0.5);
    // Addresses that cannot load: a port the browser will not use, a port nobody
    // listens on, a scheme nobody serves.
    for (const std::string& address : {std::string("http://127.0.0.1:9/"), refused, std::string("nosuch://x/")}) {
      SCOPED_TRACE(address);
      c.mnuNavigateBox->Activate();
      c.txtNavigate->set_text(address);
      c.cmdGo->activate();
      EXPECT_TRUE(WaitUntil([&] { return !c.picNavigateBox->get_visible(); }, 2));
      Pump(0.5);
      EXPECT_TRUE(WaitUntil([&] { return Idle(*c.WB); }));
      c.mnuPrevious->Activate();
      c.mnuRefresh->Activate();
      Pump(0.3);
    }
  }
  // The window still works.
  EXPECT_TRUE(f.get_visible());
  for (Pane p : kPanes) {
    ASSERT_TRUE(Load(f, p, "a.html", "Page A"));
    EXPECT_TRUE(WaitUntil([&] { return w.Panel(w.C(p).titlePanel) == "Page A" + kGap + w.C(p).marker; }));
  }
}

ZLV_GUI_TEST_MAIN()

// Last, so the X11 macros cannot reach anything above.
#include "platform/x11_window.h"

void SetFrameExtents(Gtk::Window& window, int left, int right, int top, int bottom) {
#ifdef ZLV_HAVE_X11
  Display* dpy = nullptr;
  Window xid = 0;
  if (!zlv::X11Handles(window, &dpy, &xid)) return;
  long v[4] = {left, right, top, bottom};
  XChangeProperty(dpy, xid, XInternAtom(dpy, "_NET_FRAME_EXTENTS", False), XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(v), 4);
  XSync(dpy, False);
#endif
}
