// A right-to-left language: the status bar's panels, the button strips and where the
// panes' menus open mirror with the rest of the window; the panes keep their places.
#include <string>

#include <gtkmm/popovermenu.h>

#include "mainwindow/frm_main.h"
#include "support/gui_test.h"
#include "support/panes.h"
#include "support/shown_main_window.h"

using namespace zlv;

namespace {

// Left and right edges of a widget in the other's pixels.
std::pair<float, float> Span(Gtk::Widget& w, Gtk::Widget& in) {
  graphene_rect_t r;
  if (!gtk_widget_compute_bounds(w.gobj(), in.gobj(), &r)) return {-1, -1};
  return {r.origin.x, r.origin.x + r.size.width};
}

// Left and right edges of the drawn menu (its frame, not its shadow) in the window's
// pixels.
std::pair<float, float> MenuSpan(Gtk::PopoverMenu& menu, Gtk::Window& window) {
  GdkSurface* surface = gtk_native_get_surface(GTK_NATIVE(menu.gobj()));
  Gtk::Widget* frame = menu.get_first_child();  // the menu's contents, inside its shadow
  graphene_rect_t r;
  if (!surface || !GDK_IS_POPUP(surface) || !frame || !gtk_widget_compute_bounds(frame->gobj(), GTK_WIDGET(menu.gobj()), &r))
    return {-1, -1};
  double mx = 0, my = 0, wx = 0, wy = 0;
  gtk_native_get_surface_transform(GTK_NATIVE(menu.gobj()), &mx, &my);
  gtk_native_get_surface_transform(GTK_NATIVE(window.gobj()), &wx, &wy);
  // The popup's place is its surface's within the window's surface.
  const float left = float(gdk_popup_get_position_x(GDK_POPUP(surface)) + mx - wx) + r.origin.x;
  return {left, left + r.size.width};
}

}  // namespace

TEST(RightToLeft, StatusBarStripsAndPaneMenusMirrorAndThePanesStay) {
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    gtk_widget_set_default_direction(rtl ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR);
    {
      zlv_test::ShownMainWindow w;
      frmMain& f = w.f;
      f.mnuShowButtons_Click();
      zlv_test::WaitForFrame(f);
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
      // Each pane's menu opens below its title panel from the panel's start, growing
      // towards the other side.
      for (Pane p : kPanes) {
        SCOPED_TRACE(zlv_test::Name(p));
        PaneControls& c = f.Controls(p);
        ASSERT_TRUE(zlv_test::Load(f, p, "b.html", "Page B?"));
        StatusBar::Panel& panel = *f.StatusBar.Panels(c.titlePanel);
        ASSERT_TRUE(zlv_test::WaitUntil([&] { return g_str_has_suffix(panel.Text().c_str(), c.marker.c_str()); }));
        f.StatusBar.signal_panel_click().emit(c.titlePanel);
        Gtk::PopoverMenu* menu = nullptr;
        ASSERT_TRUE(zlv_test::WaitUntil([&] { return (menu = f.menus.OpenPopup()) && menu->get_mapped(); }));
        zlv_test::Pump(0.3);
        const auto [left, right] = Span(panel.label, f);
        const auto [menuLeft, menuRight] = MenuSpan(*menu, f);
        ASSERT_GE(menuLeft, 0);
        if (rtl)
          EXPECT_NEAR(menuRight, right, 2);
        else
          EXPECT_NEAR(menuLeft, left, 2);
        menu->popdown();
        ASSERT_TRUE(zlv_test::WaitUntil([&] { return f.menus.OpenPopup() == nullptr; }));
      }
    }
    zlv_test::Pump(0.2);
  }
  gtk_widget_set_default_direction(GTK_TEXT_DIR_LTR);
}

// The navigate box mirrors with the window: its field at the reading start, GO! and the
// close button after it, on the left in right-to-left; the box stays centred.
TEST(RightToLeft, TheNavigateBoxMirrors) {
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl ? "right to left" : "left to right");
    gtk_widget_set_default_direction(rtl ? GTK_TEXT_DIR_RTL : GTK_TEXT_DIR_LTR);
    {
      zlv_test::ShownMainWindow w;
      frmMain& f = w.f;
      for (Pane p : kPanes) {
        SCOPED_TRACE(zlv_test::Name(p));
        PaneControls& c = f.Controls(p);
        f.View(p).OpenNavigateBox();
        zlv_test::WaitForFrame(f);
        zlv_test::WaitForFrame(f);
        TwipsContainer& box = *c.picNavigateBox;
        const auto field = Span(*c.txtNavigate, box), go = Span(*c.cmdGo, box);
        const auto close = Span(f.cmdCloseNav[p == Pane::Top ? 0 : 1], box);
        if (rtl) {
          EXPECT_LT(close.second, go.first + 1);
          EXPECT_LE(go.second, field.first + 1);
          EXPECT_NEAR(field.second, box.get_width(), 3);
        } else {
          EXPECT_NEAR(field.first, 0, 3);
          EXPECT_LE(field.second, go.first + 1);
          EXPECT_LT(go.second, close.first + 1);
        }
        // Centred on the window either way.
        const auto place = Span(box, f.client);
        EXPECT_NEAR((place.first + place.second) / 2, f.Width() / 30, 16);
        f.View(p).CloseNavigateBox();
      }
    }
    zlv_test::Pump(0.2);
  }
  gtk_widget_set_default_direction(GTK_TEXT_DIR_LTR);
}

ZLV_GUI_TEST_MAIN()
