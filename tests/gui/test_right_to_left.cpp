// A right-to-left language: the status bar's panels and the button strips mirror with
// the rest of the window; the panes keep their places.
#include <string>

#include "mainwindow/frm_main.h"
#include "support/gui_test.h"
#include "support/shown_main_window.h"

using namespace zlv;

namespace {

// Left and right edges of a widget in the other's pixels.
std::pair<float, float> Span(Gtk::Widget& w, Gtk::Widget& in) {
  graphene_rect_t r;
  if (!gtk_widget_compute_bounds(w.gobj(), in.gobj(), &r)) return {-1, -1};
  return {r.origin.x, r.origin.x + r.size.width};
}

}  // namespace

TEST(RightToLeft, StatusBarAndStripsMirrorAndThePanesStay) {
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    gtk_widget_set_default_direction(rtl ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR);
    {
      zlv_test::ShownMainWindow w;
      frmMain& f = w.f;
      f.mnuShowButtons_Click();
      zlv_test::Pump(0.3);
      Gtk::Widget& bar = f.StatusBar.widget();
      const float width = float(bar.get_width());
      // Panels 1 to 4 follow one another from the bar's start: its right edge when mirrored.
      float edge = rtl ? width : 0;
      for (int i = 1; i <= StatusBar::kPanelCount; ++i) {
        SCOPED_TRACE("panel " + std::to_string(i));
        const auto [left, right] = Span(f.StatusBar.Panels(i)->label, bar);
        EXPECT_NEAR(rtl ? right : left, edge, 1);
        edge = rtl ? left : right;
      }
      // Each progress bar still over its own panel.
      for (auto [pb, panel] : {std::pair{&f.PBTop, 2}, std::pair{&f.PBBottom, 4}}) {
        const auto [pl, pr] = Span(pb->widget(), bar);
        const auto [l, r] = Span(f.StatusBar.Panels(panel)->label, bar);
        EXPECT_GE(pl, l);
        EXPECT_LE(pr, r);
      }
      // The top strip at the separator's start, Back first in reading order.
      const float sepWidth = float(f.picSeperator.get_width());
      const auto top = Span(f.TopControls, f.picSeperator), bottom = Span(f.BottomControls, f.picSeperator);
      EXPECT_NEAR(rtl ? top.second : top.first, rtl ? sepWidth : 0, 1);
      EXPECT_NEAR(rtl ? bottom.first : bottom.second, rtl ? 0 : sepWidth, 1);
      const auto back = Span(f.cmdBackT, f.TopControls), forward = Span(f.cmdForwardT, f.TopControls);
      EXPECT_EQ(back.first > forward.first, rtl);
      // The panes do not move: the top page spans the window from its left edge.
      const auto page = Span(f.WB1.widget(), f.client);
      EXPECT_NEAR(page.first, 0, 1);
      EXPECT_NEAR(page.second, f.client.get_width(), 1);
    }
    zlv_test::Pump(0.2);
  }
  gtk_widget_set_default_direction(GTK_TEXT_DIR_LTR);
}

ZLV_GUI_TEST_MAIN()
