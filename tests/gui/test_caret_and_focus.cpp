// F7's caret browsing and where the keyboard goes after the navigate box, with real
// keys and clicks under a real window manager (openbox), as a user meets them.
#include <gtkmm/button.h>
#include <gtkmm/textview.h>
#include <webkit/webkit.h>

#include <string>

#include "mainwindow/frm_main.h"
#include "reading/frm_source.h"
#include "reading/caret_browsing.h"
#include "engine/web_session.h"
#include "views/popup_window.h"
#include "support/browser_window.h"
#include "support/gui_test.h"
#include "support/panes.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::ClickAt;
using zlv_test::FixtureURI;
using zlv_test::FocusWithin;
using zlv_test::Idle;
using zlv_test::Key;
using zlv_test::WaitUntil;
using zlv_test::Xdo;

namespace {

// What every page of the program reads, each from its own view.
bool CaretOn(WebKitWebView* view) { return webkit_settings_get_enable_caret_browsing(webkit_web_view_get_settings(view)); }

// The main window shown and given the keyboard by the window manager.
struct Shown : zlv_test::ShownMainWindow {
  Shown() {
    // Off at the start, whatever a test before left.
    webkit_settings_set_enable_caret_browsing(SharedWebSettings(), FALSE);
    EXPECT_TRUE(WaitUntil([&] { return Activate(f); }, 10)) << "openbox did not give the window the keyboard";
  }
  static bool Activate(Gtk::Window& w) {
    Xdo({"windowactivate", "--sync", std::to_string(zlv_test::XWindowOf(w))});
    return WaitUntil([&] { return w.is_active(); }, 2);
  }
  bool Type(const std::string& text) { return Xdo({"type", "--delay", "15", text}); }
  bool BothCaret(bool on) { return CaretOn(f.WB1.view()) == on && CaretOn(f.WB2.view()) == on; }
};

// The caret-browsing question, once shown; nullptr when none came.
Gtk::Window* Question() {
  Gtk::Window* w = nullptr;
  WaitUntil([&] { return (w = zlv_test::ShownWindowNamed("PagePrompt")) && w->get_mapped(); }, 5);
  return w;
}

// Answers the question with a real click on one of its buttons.
bool Answer(Gtk::Window& question, const char* button) {
  auto* b = dynamic_cast<Gtk::Button*>(zlv_test::FindNamed(&question, button));
  if (!b || !Shown::Activate(question)) return false;
  return ClickAt(question, *b, b->get_width() / 2.0, b->get_height() / 2.0) &&
         WaitUntil([] { return zlv_test::ShownWindowNamed("PagePrompt") == nullptr; }, 5);
}

}  // namespace

// F7 asks before it turns caret browsing on in every page, and turns it off again
// without a question; the program lives through it on the start page, on a loaded
// page and with the source viewer open, and View Source and the navigate box still
// take typing while it is on.
TEST(CaretBrowsing, F7AsksTurnsItOnForBothPanesAndOffAgain) {
  struct Case {
    const char* name;
    Pane pane;         // the one with the keyboard, which keeps it
    const char* page;  // nullptr: the start page
    bool viewSource;   // of that pane's page
  };
  const Case cases[] = {{"start page", Pane::Top, nullptr, false},
                        {"page loaded", Pane::Bottom, "a.html", false},
                        {"View Source open", Pane::Bottom, "a.html", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shown w;
    frmMain& f = w.f;
    WebBrowser& wb = w.WB(c.pane);
    PaneControls& pc = f.Controls(c.pane);
    if (c.page) {
      ASSERT_TRUE(w.OpenFixture(c.pane, c.page));
    } else {
      wb.GoHome();
      ASSERT_TRUE(WaitUntil([&] { return wb.LocationName() == "Zelvane Start Page" && Idle(wb); }));
    }
    auto keyboardStayed = [&] {
      return WaitUntil([&] { return f.is_active() && wb.widget().has_focus() && f.FocusedPane() == c.pane; }, 5);
    };
    if (c.viewSource) {
      f.ViewSource_Click(c.pane);
      ASSERT_TRUE(WaitUntil([&] { return f.sourceWindow && f.sourceWindow->get_mapped(); }));
      zlv_test::Pump(0.3);
    }
    ASSERT_TRUE(Shown::Activate(f));
    wb.SetFocus();
    ASSERT_FALSE(w.BothCaret(true));

    // No is the safe answer: nothing changes.
    ASSERT_TRUE(Key("F7"));
    Gtk::Window* q = Question();
    ASSERT_NE(q, nullptr) << "F7 asked nothing";
    EXPECT_EQ(zlv_test::PromptText(), "Turn on caret browsing?");
    EXPECT_EQ(q->get_transient_for(), &f);
    ASSERT_TRUE(Answer(*q, "PagePromptNo"));
    zlv_test::Pump(0.3);
    EXPECT_TRUE(w.BothCaret(false));
    EXPECT_TRUE(keyboardStayed());

    // Yes turns it on in both panes at once.
    ASSERT_TRUE(Shown::Activate(f));
    ASSERT_TRUE(Key("F7"));
    q = Question();
    ASSERT_NE(q, nullptr);
    ASSERT_TRUE(Answer(*q, "PagePromptYes"));
    EXPECT_TRUE(WaitUntil([&] { return w.BothCaret(true); }));
    EXPECT_TRUE(CaretBrowsingOn());
    EXPECT_TRUE(keyboardStayed());
    zlv_test::Pump(0.5);  // the toolkit's own F7 handling failed from a timer

    // With it on, the navigate box and the source viewer still take typing.
    ASSERT_TRUE(Shown::Activate(f));
    ASSERT_TRUE(Key("ctrl+l"));
    ASSERT_TRUE(WaitUntil([&] { return pc.picNavigateBox->get_visible() && FocusWithin(f, *pc.txtNavigate); }));
    ASSERT_TRUE(w.Type(FixtureURI("b.html")));
    ASSERT_TRUE(WaitUntil([&] { return std::string(pc.txtNavigate->get_text()) == FixtureURI("b.html"); }));
    ASSERT_TRUE(Key("Return"));
    EXPECT_TRUE(WaitUntil([&] { return wb.LocationURL() == FixtureURI("b.html") && Idle(wb); }));
    if (c.viewSource) {
      ASSERT_TRUE(f.sourceWindow);
      frmSource& source = *f.sourceWindow;
      ASSERT_TRUE(Shown::Activate(source));
      source.txtSource.grab_focus();
      const int before = source.txtSource.get_buffer()->get_char_count();
      ASSERT_TRUE(w.Type("typed"));
      EXPECT_TRUE(WaitUntil([&] { return source.txtSource.get_buffer()->get_char_count() == before + 5; }));
      // F7 there is the same command: it turns caret browsing off.
      ASSERT_TRUE(Key("F7"));
      EXPECT_TRUE(WaitUntil([&] { return w.BothCaret(false); }));
      EXPECT_EQ(zlv_test::ShownWindowNamed("PagePrompt"), nullptr);
      EXPECT_TRUE(source.txtSource.get_cursor_visible());
      // And on again, over the source viewer.
      ASSERT_TRUE(Key("F7"));
      q = Question();
      ASSERT_NE(q, nullptr);
      EXPECT_EQ(q->get_transient_for(), &source);
      ASSERT_TRUE(Answer(*q, "PagePromptYes"));
      ASSERT_TRUE(WaitUntil([&] { return w.BothCaret(true); }));
    }

    // F7 again turns it off, without a question.
    ASSERT_TRUE(Shown::Activate(f));
    wb.SetFocus();
    ASSERT_TRUE(Key("F7"));
    EXPECT_TRUE(WaitUntil([&] { return w.BothCaret(false); }));
    zlv_test::Pump(0.3);
    EXPECT_EQ(zlv_test::ShownWindowNamed("PagePrompt"), nullptr);
    EXPECT_TRUE(w.BothCaret(false));
  }
}

// A page's own window shares the panes' setting, and F7 there is the same command.
TEST(CaretBrowsing, APagesOwnWindowSharesItAndTakesF7) {
  Shown w;
  ASSERT_TRUE(w.OpenFixture(Pane::Top, "a.html"));
  WebKitWebView* view = OpenPopupWindow(w.f.WB1.view(), {});
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(webkit_web_view_get_settings(view), SharedWebSettings());
  webkit_web_view_load_uri(view, FixtureURI("b.html").c_str());
  auto* window = dynamic_cast<Gtk::Window*>(Glib::wrap(GTK_WIDGET(view))->get_root());
  ASSERT_NE(window, nullptr);
  window->present();
  ASSERT_TRUE(WaitUntil([&] { return window->get_mapped() && !webkit_web_view_is_loading(view); }));
  ASSERT_TRUE(WaitUntil([&] { return Shown::Activate(*window); }, 10));
  gtk_widget_grab_focus(GTK_WIDGET(view));
  ASSERT_TRUE(Key("F7"));
  Gtk::Window* q = Question();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->get_transient_for(), window);
  ASSERT_TRUE(Answer(*q, "PagePromptYes"));
  EXPECT_TRUE(WaitUntil([&] { return CaretOn(view) && w.BothCaret(true); }));
  ASSERT_TRUE(Shown::Activate(*window));
  ASSERT_TRUE(Key("F7"));
  EXPECT_TRUE(WaitUntil([&] { return !CaretOn(view) && w.BothCaret(false); }));
  window->close();
  zlv_test::Pump(0.3);
}

// ------------------------------------------------ the keyboard after the navigate box

// Whichever way the bottom pane got the keyboard and the box sent it to its address,
// the bottom pane keeps the keyboard and its mark: Back and Find act on it, not on the
// top pane the toolkit would have picked.
TEST(NavigateBoxFocus, TheBottomPaneKeepsTheKeyboardAfterEnterOrGo) {
  struct Case {
    const char* name;
    bool byF6;    // else a click into the bottom page
    bool byGo;    // else Enter
  };
  const Case cases[] = {{"click, Enter", false, false},
                        {"click, GO!", false, true},
                        {"F6, Enter", true, false},
                        {"F6, GO!", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shown w;
    frmMain& f = w.f;
    ASSERT_TRUE(w.OpenFixture(Pane::Top, "untitled.html"));
    ASSERT_TRUE(w.OpenFixture(Pane::Top, "a.html"));
    ASSERT_TRUE(w.OpenFixture(Pane::Bottom, "a.html"));
    PaneControls& bottom = f.Controls(Pane::Bottom);
    if (c.byF6) {
      f.WB1.SetFocus();
      ASSERT_TRUE(WaitUntil([&] { return f.FocusedPane() == Pane::Top; }));
      ASSERT_TRUE(Key("F6"));
    } else {
      Gtk::Widget& page = f.WB2.widget();
      ASSERT_TRUE(ClickAt(f, page, page.get_width() / 2.0, page.get_height() / 2.0));
    }
    ASSERT_TRUE(WaitUntil([&] { return f.FocusedPane() == Pane::Bottom && f.WB2.widget().has_focus(); }));

    ASSERT_TRUE(Key("ctrl+l"));
    ASSERT_TRUE(WaitUntil([&] { return bottom.picNavigateBox->get_visible() && FocusWithin(f, *bottom.txtNavigate); }));
    ASSERT_TRUE(w.Type(FixtureURI("b.html")));
    ASSERT_TRUE(WaitUntil([&] { return std::string(bottom.txtNavigate->get_text()) == FixtureURI("b.html"); }));
    if (c.byGo) {
      ASSERT_TRUE(ClickAt(f, *bottom.cmdGo, bottom.cmdGo->get_width() / 2.0, bottom.cmdGo->get_height() / 2.0));
    } else {
      ASSERT_TRUE(Key("Return"));
    }
    ASSERT_TRUE(WaitUntil([&] { return f.WB2.LocationURL() == FixtureURI("b.html") && Idle(f.WB2); }));
    zlv_test::WaitForFrame(f);  // the toolkit moves a lost focus on at its next frame
    EXPECT_FALSE(bottom.picNavigateBox->get_visible());
    EXPECT_TRUE(f.WB2.widget().has_focus());
    EXPECT_FALSE(f.WB1.widget().has_focus());
    EXPECT_EQ(f.FocusedPane(), Pane::Bottom);
    EXPECT_TRUE(f.View(Pane::Bottom).FocusMarkShown());
    EXPECT_FALSE(f.View(Pane::Top).FocusMarkShown());

    ASSERT_TRUE(Key("alt+Left"));
    EXPECT_TRUE(WaitUntil([&] { return f.WB2.LocationURL() == FixtureURI("a.html") && Idle(f.WB2); }));
    zlv_test::Pump(0.3);
    EXPECT_EQ(f.WB1.LocationURL(), FixtureURI("a.html")) << "the top pane stays where it was";

    ASSERT_TRUE(Key("ctrl+f"));
    EXPECT_TRUE(WaitUntil([&] { return f.View(Pane::Bottom).findBar && f.View(Pane::Bottom).findBar->get_visible(); }));
    EXPECT_TRUE(!f.View(Pane::Top).findBar || !f.View(Pane::Top).findBar->get_visible());
  }
}

// A strip button reached from the keyboard and then hidden with its strip leaves the
// keyboard with the pane that had it, not with the one the toolkit would pick next.
TEST(NavigateBoxFocus, HidingTheButtonStripsLeavesTheKeyboardWithThePane) {
  Shown w;
  frmMain& f = w.f;
  for (Pane p : kPanes) ASSERT_TRUE(w.OpenFixture(p, "a.html"));
  for (Pane p : kPanes) {
    for (Pane strip : kPanes) {
      SCOPED_TRACE(std::string(p == Pane::Top ? "top" : "bottom") + " pane, a button of the " +
                   (strip == Pane::Top ? "top" : "bottom") + " strip");
      f.mnuShowButtons->Activate();
      ASSERT_TRUE(WaitUntil([&] { return f.BottomControls.get_mapped(); }));
      Gtk::Widget& page = w.WB(p).widget();
      ASSERT_TRUE(ClickAt(f, page, page.get_width() / 2.0, page.get_height() / 2.0));
      ASSERT_TRUE(WaitUntil([&] { return f.FocusedPane() == p && page.has_focus(); }));
      zlv_test::Pump(0.5);  // the page settles its own focus after the click
      ASSERT_TRUE(f.Controls(strip).cmdHome->grab_focus());
      ASSERT_TRUE(f.Controls(strip).cmdHome->has_focus());
      f.mnuShowButtons->Activate();
      ASSERT_FALSE(f.TopControls.get_visible());
      zlv_test::WaitForFrame(f);  // the toolkit moves a lost focus on at its next frame
      EXPECT_TRUE(page.has_focus());
      EXPECT_EQ(f.FocusedPane(), p);
      EXPECT_TRUE(f.View(p).FocusMarkShown());
    }
  }
}

ZLV_GUI_TEST_MAIN()
