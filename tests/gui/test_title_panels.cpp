// Page titles in the status bar's title panels: whatever direction marks a title holds,
// or whatever script it starts in, the panel still reads in the program's direction,
// its own mark first, as it is drawn.
#include <glib.h>
#include <pangomm/layout.h>

#include <algorithm>
#include <string>

#include "mainwindow/frm_main.h"
#include "support/gui_test.h"
#include "support/panes.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::WaitUntil;

namespace {

// Where each character of the panel's drawn text lies, in Pango units.
struct Drawn {
  int leftmost = 0;       // the left edge of the leftmost character
  int firstX = 0;         // the first character's left edge
  bool firstLeftToRight;  // the first character runs left to right
  bool lineLeftToRight;
};

Drawn DrawnText(PanelLabel& label) {
  Pango::Layout& layout = label.DrawnLayout();
  const std::string text = layout.get_text();
  Drawn d{};
  d.leftmost = G_MAXINT;
  for (const char* p = text.c_str(); *p; p = g_utf8_next_char(p)) {
    const Pango::Rectangle r = layout.index_to_pos(static_cast<int>(p - text.c_str()));
    d.leftmost = std::min(d.leftmost, std::min(r.get_x(), r.get_x() + r.get_width()));
  }
  const Pango::Rectangle first = layout.index_to_pos(0);
  d.firstX = std::min(first.get_x(), first.get_x() + first.get_width());
  d.firstLeftToRight = first.get_width() > 0;
  d.lineLeftToRight = pango_layout_line_get_resolved_direction(pango_layout_get_line_readonly(layout.gobj(), 0)) ==
                      PANGO_DIRECTION_LTR;
  return d;
}

}  // namespace

TEST(TitlePanels, ATitleInAnyDirectionLeavesThePanelReadingFromItsLeftEdge) {
  zlv_test::ShownMainWindow w;
  frmMain& f = w.f;
  // The top pane's links open in the other: its panel starts with the program's own mark.
  f.View(Pane::Top).SetFollowing(true);
  const struct {
    const char* what;
    std::string title;
  } cases[] = {
      {"an override in the middle", "zeta \u202Egpj.exe RTL"},
      {"an override first", "\u202Egpj.exe"},
      {"a right-to-left script first", "\u05E9\u05DC\u05D5\u05DD world"},
      {"a stray close of an isolate, then an override", "\u2069\u202Eabc"},
      {"an isolate opened and never closed", "\u2067\u05D0\u05D1 x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (Pane p : kPanes) {
      SCOPED_TRACE(zlv_test::Name(p));
      char* escaped = g_uri_escape_string(c.title.c_str(), nullptr, false);
      const std::string uri = zlv_test::FixtureURI("titled.html") + "?" + escaped;
      g_free(escaped);
      ASSERT_TRUE(zlv_test::Open(w.WB(p), uri));
      StatusBar::Panel& panel = *f.StatusBar.Panels(f.Controls(p).titlePanel);
      // The text a click goes by holds the title as the page gave it.
      ASSERT_TRUE(WaitUntil([&] { return panel.Text().find(c.title) != std::string::npos; }));
      ASSERT_TRUE(zlv_test::WaitForFrame(f));
      const Drawn d = DrawnText(panel.label);
      EXPECT_TRUE(d.lineLeftToRight);
      // Nothing is drawn left of the panel's text start, and the text starts there.
      EXPECT_EQ(d.leftmost, 0);
      if (p == Pane::Top) {
        // The mark comes first, at the left edge, read left to right.
        EXPECT_EQ(panel.label.Shown().rfind("\u21AA ", 0), 0u) << panel.label.Shown();
        EXPECT_EQ(d.firstX, 0);
        EXPECT_TRUE(d.firstLeftToRight);
      }
    }
  }
}

ZLV_GUI_TEST_MAIN()
