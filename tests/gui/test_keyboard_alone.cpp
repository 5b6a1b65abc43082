// The program used with the keyboard alone, under a real window manager (openbox): every
// key goes through the X server, as a user's does, and no pointer is used.
#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <webkit/webkit.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/web_session.h"
#include "mainwindow/frm_main.h"
#include "reading/frm_source.h"
#include "settings/module1.h"
#include "support/browser_window.h"
#include "support/gui_test.h"
#include "support/panes.h"
#include "support/program_copy.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::FocusWithin;
using zlv_test::Key;
using zlv_test::WaitUntil;
using zlv_test::Xdo;

namespace {

bool Activate(Gtk::Window& w) {
  Xdo({"windowactivate", "--sync", std::to_string(zlv_test::XWindowOf(w))});
  return WaitUntil([&] { return w.is_active(); }, 2);
}

// The main window shown and given the keyboard by the window manager.
struct Shown : zlv_test::ShownMainWindow {
  Shown() { EXPECT_TRUE(WaitUntil([&] { return Activate(f); }, 10)) << "openbox did not give the window the keyboard"; }
};

// One of our windows, opened by its keys and closed by a key, then the keyboard where it was.
struct WindowCase {
  const char* window;          // its name
  std::vector<std::string> open;  // the keys that open it, one press each
  const char* close;           // Escape, or Ctrl+W for a secondary window
  bool fromTitlePanel = false;    // opened from the top title panel rather than a page
};

}  // namespace

// Each window of ours closes with Escape (and the secondary ones with Ctrl+W too), and
// the keyboard is then back where it was when the window was opened: in the bottom
// pane's page, or on the title panel whose menu opened it.
TEST(KeyboardAlone, EscapeClosesEachWindowAndTheKeyboardComesBack) {
  Shown w;
  frmMain& f = w.f;
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "a.html"));
  ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "b.html"));
  webkit_settings_set_enable_caret_browsing(SharedWebSettings(), FALSE);
  Gtk::Widget& topPanel = f.StatusBar.Panels(1)->label;
  const WindowCase cases[] = {
      {"frmHistory", {"ctrl+h"}, "Escape"},
      {"frmHistory", {"ctrl+h"}, "ctrl+w"},
      {"Downloads", {"ctrl+shift+y"}, "Escape"},
      {"KeyboardShortcuts", {"ctrl+question"}, "Escape"},
      {"KeyboardShortcuts", {"ctrl+question"}, "ctrl+w"},
      {"frmOrganizeFavorites", {"alt+a", "o"}, "Escape"},
      {"frmOrganizeFavorites", {"alt+a", "o"}, "ctrl+w"},
      {"frmOptions", {"alt+o", "i"}, "Escape"},
      {"frmAbout", {"alt+h", "a"}, "Escape"},
      {"frmSource", {"Return", "v"}, "Escape", true},
      {"frmSource", {"Return", "v"}, "ctrl+w", true},
      {"InputBox", {"ctrl+b"}, "Escape"},
      {"PagePrompt", {"F7"}, "Escape"},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " closed by " + c.close);
    ASSERT_TRUE(Activate(f));
    Gtk::Widget& before = c.fromTitlePanel ? topPanel : f.WB2.widget();
    if (c.fromTitlePanel)
      ASSERT_TRUE(topPanel.grab_focus());
    else
      f.WB2.SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return FocusWithin(f, before); }, 5));
    // A modal box runs a main loop of its own until it closes: the closing key is sent
    // from the loop, once the window is shown and has the keyboard.
    bool shown = false, closed = false;
    auto closer = Glib::signal_timeout().connect(
        [&] {
          Gtk::Window* opened = zlv_test::ShownWindowNamed(c.window);
          if (!shown && opened && opened->is_active()) {
            shown = true;
            Key(c.close);
          } else if (shown && !opened) {
            closed = true;
          }
          return !closed;
        },
        100);
    for (const std::string& k : c.open) {
      ASSERT_TRUE(Key(k));
      zlv_test::Pump(0.2);
    }
    const bool done = WaitUntil([&] { return closed; }, 15);
    closer.disconnect();
    if (!done) {
      ADD_FAILURE() << (shown ? "still open" : "not shown with the keyboard");
      if (Gtk::Window* opened = zlv_test::ShownWindowNamed(c.window)) opened->close();
      continue;
    }
    EXPECT_TRUE(WaitUntil([&] { return f.is_active() && FocusWithin(f, before); }, 5))
        << "the keyboard is on " << (f.get_focus() ? G_OBJECT_TYPE_NAME(f.get_focus()->gobj()) : "nothing");
  }
  // Ctrl+W and Escape are the pages' in the main window: it stays.
  f.WB2.SetFocus();
  ASSERT_TRUE(Key("ctrl+w"));
  ASSERT_TRUE(Key("Escape"));
  zlv_test::Pump(0.5);
  EXPECT_TRUE(f.get_visible());
  EXPECT_FALSE(webkit_settings_get_enable_caret_browsing(SharedWebSettings())) << "Escape on the question said No";
}


namespace {

// The separator's place as config.ini keeps it after a save.
float StoredTopBar(frmMain& f) {
  f.SaveSize();
  const std::string value = zlv_test::EntryValue(zlv_test::ReadFile(ConfigPath()), "TopBar");
  return std::strtof(value.c_str(), nullptr);
}

bool Focused(Gtk::Widget& w) {
  return w.has_focus() && (w.get_state_flags() & Gtk::StateFlags::FOCUS_VISIBLE) == Gtk::StateFlags::FOCUS_VISIBLE;
}

}  // namespace

// At start the keyboard is in the top page, where its mark shows it. Ctrl+Tab leaves a
// page for that pane's own title panel, Tab goes on to the other panel and the separator,
// each showing that it has the keyboard; the arrow keys then move the separator by a step
// (Page Up and Down by ten, Home and End to the limits), and config.ini keeps each place.
TEST(KeyboardAlone, TabReachesTheTitlePanelsAndTheSeparatorWhichTheArrowsMove) {
  Shown w;
  frmMain& f = w.f;
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "a.html"));
  ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "b.html"));
  EXPECT_TRUE(WaitUntil([&] { return FocusWithin(f, f.WB1.widget()); }, 5))
      << "at start the keyboard is on " << (f.get_focus() ? G_OBJECT_TYPE_NAME(f.get_focus()->gobj()) : "nothing");
  Gtk::Widget& top = f.StatusBar.Panels(1)->label;
  Gtk::Widget& bottom = f.StatusBar.Panels(3)->label;
  struct Step {
    const char* key;
    Gtk::Widget& lands;
  };
  f.WB2.SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return FocusWithin(f, f.WB2.widget()); }, 5));
  for (const Step& s : {Step{"ctrl+Tab", bottom}, Step{"shift+Tab", top}, Step{"Tab", bottom},
                        Step{"Tab", f.picSeperator}, Step{"shift+Tab", bottom}, Step{"Tab", f.picSeperator}}) {
    SCOPED_TRACE(s.key);
    ASSERT_TRUE(Key(s.key));
    ASSERT_TRUE(WaitUntil([&] { return Focused(s.lands); }, 5))
        << "the keyboard is on " << (f.get_focus() ? G_OBJECT_TYPE_NAME(f.get_focus()->gobj()) : "nothing");
  }
  // From the top page, Ctrl+Tab reaches the top pane's panel.
  f.WB1.SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return FocusWithin(f, f.WB1.widget()); }, 5));
  ASSERT_TRUE(Key("ctrl+Tab"));
  ASSERT_TRUE(WaitUntil([&] { return Focused(top); }, 5));
  ASSERT_TRUE(Key("Tab"));
  ASSERT_TRUE(Key("Tab"));
  ASSERT_TRUE(WaitUntil([&] { return Focused(f.picSeperator); }, 5));

  const float limitLow = 1500, limitHigh = f.Height() - 2000;
  const float start = f.client.Rect(f.picSeperator)->top;
  ASSERT_EQ(StoredTopBar(f), start);
  struct Move {
    const char* key;
    float by;          // from the place before, or
    float at = -1;     // to a limit
  };
  float expected = start;
  for (const Move& m : {Move{"Down", 150}, Move{"Down", 150}, Move{"Up", -150}, Move{"Page_Down", 1500},
                        Move{"Page_Up", -1500}, Move{"End", 0, limitHigh}, Move{"Down", 0, limitHigh},
                        Move{"Home", 0, limitLow}, Move{"Up", 0, limitLow}, Move{"Page_Down", 1500}}) {
    SCOPED_TRACE(m.key);
    expected = m.at >= 0 ? m.at : expected + m.by;
    ASSERT_TRUE(Key(m.key));
    EXPECT_TRUE(WaitUntil([&] { return f.client.Rect(f.picSeperator)->top == expected; }, 5))
        << f.client.Rect(f.picSeperator)->top << " for " << expected;
    EXPECT_EQ(StoredTopBar(f), expected);
    EXPECT_EQ(f.client.Rect(f.WB1.widget())->height, expected) << "the top pane ends at the separator";
    EXPECT_TRUE(f.picSeperator.has_focus());
  }

  // Side by side, the upright separator is the stop, and Left and Right move it.
  f.SideBySide_Click();
  ASSERT_TRUE(WaitUntil([&] { return f.picSideSeparator.get_mapped(); }, 5));
  f.WB1.SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return FocusWithin(f, f.WB1.widget()); }, 5));
  for (const char* k : {"ctrl+Tab", "Tab", "Tab"}) ASSERT_TRUE(Key(k));
  ASSERT_TRUE(WaitUntil([&] { return Focused(f.picSideSeparator); }, 5))
      << "the keyboard is on " << (f.get_focus() ? G_OBJECT_TYPE_NAME(f.get_focus()->gobj()) : "nothing");
  const float left = f.client.Rect(f.picSideSeparator)->left;
  ASSERT_TRUE(Key("Right"));
  EXPECT_TRUE(WaitUntil([&] { return f.client.Rect(f.picSideSeparator)->left == left + 150; }, 5))
      << f.client.Rect(f.picSideSeparator)->left << " from " << left;
  ASSERT_TRUE(Key("Left"));
  ASSERT_TRUE(Key("Left"));
  EXPECT_TRUE(WaitUntil([&] { return f.client.Rect(f.picSideSeparator)->left == left - 150; }, 5));
  f.SideBySide_Click();
}

// F7's question is one the user asked for: Yes has the keyboard, showing it, and Enter
// turns caret browsing on; F7 again turns it off without asking.
TEST(KeyboardAlone, EnterAnswersYesToF7sQuestion) {
  Shown w;
  frmMain& f = w.f;
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "a.html"));
  webkit_settings_set_enable_caret_browsing(SharedWebSettings(), FALSE);
  f.WB1.SetFocus();
  ASSERT_TRUE(WaitUntil([&] { return FocusWithin(f, f.WB1.widget()); }, 5));
  ASSERT_TRUE(Key("F7"));
  Gtk::Window* question = nullptr;
  ASSERT_TRUE(WaitUntil([&] { return (question = zlv_test::ShownWindowNamed("PagePrompt")) && question->is_active(); }, 10));
  Gtk::Widget* yes = zlv_test::FindNamed(question, "PagePromptYes");
  ASSERT_NE(yes, nullptr);
  EXPECT_TRUE(WaitUntil([&] { return Focused(*yes); }, 5)) << "Yes has the keyboard, and shows it";
  ASSERT_TRUE(Key("Return"));
  EXPECT_TRUE(WaitUntil([] { return webkit_settings_get_enable_caret_browsing(SharedWebSettings()); }, 5));
  EXPECT_TRUE(WaitUntil([&] { return f.is_active() && FocusWithin(f, f.WB1.widget()); }, 5));
  ASSERT_TRUE(Key("F7"));
  EXPECT_TRUE(WaitUntil([] { return !webkit_settings_get_enable_caret_browsing(SharedWebSettings()); }, 5));
  EXPECT_EQ(zlv_test::ShownWindowNamed("PagePrompt"), nullptr);
}

ZLV_GUI_TEST_MAIN()
