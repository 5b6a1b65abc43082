// View Source from the real main window: which pane's markup, a fresh window each time,
// pages that fake or empty their markup, and reads that outlive their window.
#include <gtkmm/scrolledwindow.h>

#include <string>

#include "mainwindow/frm_main.h"
#include "reading/frm_source.h"
#include "settings/module1.h"
#include "support/gui_test.h"
#include "support/panes.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::FixtureURI;
using zlv_test::Load;
using zlv_test::Pump;
using zlv_test::WaitUntil;

namespace {

using Shown = zlv_test::ShownMainWindow;

std::string Text(const frmSource& s) { return const_cast<frmSource&>(s).txtSource.get_buffer()->get_text(); }

int ShownSourceWindows() {
  int n = 0;
  for (Gtk::Window* w : Gtk::Window::list_toplevels())
    n += w->get_visible() && w->get_title() == "View Source Code";
  return n;
}

// View Source through the pane's menu item; waits for a window other than the one open.
frmSource* ViewSource(frmMain& f, Pane p) {
  if (f.sourceWindow) f.sourceWindow->set_name("replaced");
  f.Controls(p).mnuViewSource->Activate();
  WaitUntil([&] { return f.sourceWindow && f.sourceWindow->get_name() != "replaced" && f.sourceWindow->get_visible(); });
  return f.sourceWindow && f.sourceWindow->get_name() != "replaced" ? f.sourceWindow.get() : nullptr;
}

}  // namespace

TEST(SourceViewer, ShowsTheChosenPaneAndReplacesAnOpenWindow) {
  Shown w;
  frmMain& f = w.f;
  ASSERT_TRUE(Load(f, Pane::Top, "a.html", "Page A"));
  ASSERT_TRUE(Load(f, Pane::Bottom, "b.html", "Page B?"));

  frmSource* first = ViewSource(f, Pane::Top);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->get_title(), "View Source Code");
  EXPECT_EQ(first->get_transient_for(), nullptr);
  EXPECT_FALSE(first->get_modal());
  EXPECT_NE(Text(*first).find("<p id=\"a\">First page</p>"), std::string::npos) << Text(*first);
  EXPECT_EQ(Text(*first).find("<html"), std::string::npos) << "the markup inside the root element";
  // What the user does to the window is not kept.
  first->txtSource.get_buffer()->set_text("edited");
  first->set_default_size(700, 500);

  frmSource* second = ViewSource(f, Pane::Bottom);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(Text(*second).find("<p id=\"b\">Second page</p>"), std::string::npos) << Text(*second);
  EXPECT_EQ(Text(*second).find("edited"), std::string::npos);
  // Two thirds of the main window each way, whatever the user made of the last one.
  int width = 0, height = 0;
  second->get_default_size(width, height);
  EXPECT_EQ(width, int(f.Width() * 2 / 3 / 15));
  EXPECT_EQ(height, int(f.Height() * 2 / 3 / 15));
  EXPECT_EQ(ShownSourceWindows(), 1);
}

TEST(SourceViewer, TextIsTheRealMarkupWrappedAndFillsTheWindow) {
  struct Case {
    const char* page;
    const char* title;
    const char* contains;  // nullptr: the text is empty
  };
  const Case cases[] = {
      {"fake-source.html", "Faked", "<p>real body</p>"},  // the page's own innerHTML lies
      {"empty-root.html", "", nullptr},                   // a root element with nothing in it
  };
  for (Pane p : kPanes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(p == Pane::Top ? "top " : "bottom ") + c.page);
      Shown w;
      frmMain& f = w.f;
      WebBrowser& wb = *f.Controls(p).WB;
      wb.Navigate(FixtureURI(c.page));
      ASSERT_TRUE(WaitUntil([&] { return wb.LocationURL() == FixtureURI(c.page) && !webkit_web_view_is_loading(wb.view()); }));
      frmSource* s = ViewSource(f, p);
      ASSERT_NE(s, nullptr);
      if (c.contains) {
        EXPECT_NE(Text(*s).find(c.contains), std::string::npos) << Text(*s);
        EXPECT_NE(Text(*s), "FAKED");
      } else {
        EXPECT_EQ(Text(*s), "");
      }
      // Long lines wrap: no horizontal scroll bar, and the text box covers the client
      // area but for the Close button's row, its text clear of the edges.
      Gtk::ScrolledWindow* scroller = &s->Scroller();
      Gtk::PolicyType h, v;
      scroller->get_policy(h, v);
      EXPECT_EQ(h, Gtk::PolicyType::NEVER);
      EXPECT_NE(v, Gtk::PolicyType::NEVER);
      EXPECT_NE(s->txtSource.get_wrap_mode(), Gtk::WrapMode::NONE);
      EXPECT_GE(s->txtSource.get_left_margin(), 6);
      EXPECT_GE(s->txtSource.get_right_margin(), 6);
      EXPECT_GE(s->txtSource.get_top_margin(), 4);
      for (int size : {0, 500}) {
        if (size) s->set_default_size(size, size - 100);
        // The text box from the top, across the whole width, down to the Close button's
        // row; the button whole inside the client area (which a frame the toolkit draws
        // itself, as on Wayland, does not include).
        auto fills = [&] {
          Gtk::Widget* area = s->get_child();
          graphene_rect_t text, close;
          if (!area || !gtk_widget_compute_bounds(GTK_WIDGET(scroller->gobj()), area->gobj(), &text) ||
              !gtk_widget_compute_bounds(GTK_WIDGET(s->cmdClose.gobj()), area->gobj(), &close))
            return false;
          return close.size.height > 0 && text.origin.x == 0 && text.origin.y == 0 &&
                 scroller->get_width() == area->get_width() &&
                 text.size.height + s->cmdClose.get_margin_top() <= close.origin.y &&
                 close.origin.y - text.size.height <= 2 * s->cmdClose.get_margin_top() &&
                 close.origin.y + close.size.height <= area->get_height();
        };
        EXPECT_TRUE(WaitUntil(fills, 3)) << scroller->get_width() << "x" << scroller->get_height() << " in "
                                         << s->get_width() << "x" << s->get_height();
      }
    }
  }
}

// A wrap inside a long word shows no hyphen the text does not have: every character,
// the loaded text's and what the user types later, is set without hyphenation.
TEST(SourceViewer, WrapsInsideWordsWithoutHyphens) {
  frmSource s("<p>" + std::string(40, 'x') + "click" + std::string(300, 'y') + "</p>\u00E9");
  s.present();
  ASSERT_TRUE(WaitUntil([&] { return s.get_mapped(); }));
  auto buffer = s.txtSource.get_buffer();
  buffer->place_cursor(buffer->get_iter_at_offset(10));
  buffer->insert_at_cursor("typed-in text");
  buffer->insert(buffer->end(), "\nat the end");
  auto tag = buffer->get_tag_table()->lookup(frmSource::kNoHyphensTag);
  ASSERT_TRUE(tag);
  EXPECT_FALSE(tag->property_insert_hyphens().get_value());
  EXPECT_TRUE(tag->property_insert_hyphens_set().get_value());
  int untagged = 0;
  for (auto it = buffer->begin(); it != buffer->end(); ++it) untagged += !it.has_tag(tag);
  EXPECT_EQ(untagged, 0);
  s.close();
}

TEST(SourceViewer, OpensAgainAfterTheUserClosedIt) {
  Shown w;
  frmMain& f = w.f;
  ASSERT_TRUE(Load(f, Pane::Top, "a.html", "Page A"));
  ASSERT_TRUE(Load(f, Pane::Bottom, "b.html", "Page B?"));
  ASSERT_NE(ViewSource(f, Pane::Bottom), nullptr);
  f.sourceWindow->close();
  ASSERT_TRUE(WaitUntil([&] { return f.sourceWindow == nullptr; }));
  EXPECT_EQ(ShownSourceWindows(), 0);

  frmSource* again = ViewSource(f, Pane::Top);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(Text(*again).find("First page"), std::string::npos);

  // Closed and asked for again at once: the new window stays.
  f.sourceWindow->close();
  f.mnuViewSourceB->Activate();
  EXPECT_TRUE(WaitUntil([&] { return f.sourceWindow && f.sourceWindow->get_visible() && Text(*f.sourceWindow).find("Second page") != std::string::npos; }));
  Pump(0.5);
  ASSERT_NE(f.sourceWindow, nullptr);
  EXPECT_TRUE(f.sourceWindow->get_visible());
  EXPECT_EQ(ShownSourceWindows(), 1);
}

// Each closed window goes for good, with its text: nothing it made outlives it.
TEST(SourceViewer, ClosedWindowsAndTheirTextAreFreed) {
  Shown w;
  frmMain& f = w.f;
  ASSERT_TRUE(Load(f, Pane::Top, "a.html", "Page A"));
  int finalized = 0;
  auto count = [](gpointer n, GObject*) { ++*static_cast<int*>(n); };
  constexpr int kTimes = 3;
  for (int i = 0; i < kTimes; ++i) {
    frmSource* s = ViewSource(f, Pane::Top);
    ASSERT_NE(s, nullptr);
    g_object_weak_ref(G_OBJECT(s->gobj()), count, &finalized);
    g_object_weak_ref(G_OBJECT(s->txtSource.get_buffer()->gobj()), count, &finalized);
    s->close();
    ASSERT_TRUE(WaitUntil([&] { return f.sourceWindow == nullptr; }));
  }
  EXPECT_TRUE(WaitUntil([&] { return finalized == 2 * kTimes; })) << finalized << " of " << 2 * kTimes;
}

TEST(SourceViewer, ReadsWithoutAPageOrWithoutAnOwnerEndSafely) {
  {
    // A pane that has shown nothing yet: a window opens all the same.
    Shown w;
    ASSERT_NE(ViewSource(w.f, Pane::Bottom), nullptr);
    EXPECT_EQ(ShownSourceWindows(), 1);
  }
  EXPECT_EQ(ShownSourceWindows(), 0);
  {
    // The main window goes while the read is still under way.
    Shown w;
    ASSERT_TRUE(Load(w.f, Pane::Top, "a.html", "Page A"));
    w.f.mnuViewSourceT->Activate();
  }
  Pump(1.0);
  EXPECT_EQ(ShownSourceWindows(), 0);
  {
    // The main window has closed, but is still there when the read ends.
    Shown w;
    ASSERT_TRUE(Load(w.f, Pane::Top, "a.html", "Page A"));
    w.f.mnuViewSourceT->Activate();
    w.f.close();
    Pump(1.0);
    EXPECT_EQ(w.f.sourceWindow, nullptr);
    EXPECT_EQ(ShownSourceWindows(), 0);
  }
}

TEST(SourceViewer, TextThatIsNotUtf8IsMendedNotDropped) {
  frmSource s(std::string("<p>caf\xe9</p>\xff<b>end</b>", 22));
  const std::string text = Text(s);
  EXPECT_TRUE(g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr));
  EXPECT_EQ(text.rfind("<p>caf", 0), 0u) << text;
  EXPECT_NE(text.find("<b>end</b>"), std::string::npos) << text;
}

ZLV_GUI_TEST_MAIN()
