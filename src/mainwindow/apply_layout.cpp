// The layout on resize, applied to the live controls one step at a time.
#include <gdkmm/surface.h>
#include <gdkmm/toplevel.h>

#include <glib.h>

#include <memory>

#include "mainwindow/frm_main.h"
#include "mainwindow/layout.h"
#include "platform/x11_window.h"

namespace zlv {
void frmMain::ApplyLayout() {
  // A change of size may come with a new frame (maximizing, a window manager's own).
  RefreshFrameExtents(*this);
  if (side_by_side_) {
    if (GetWindowState(*this) == WindowState::Minimized) {
      layout_owed_ = true;
      return;
    }
    ApplySideBySideLayout();
    return;
  }
  const auto* panel2 = StatusBar.Panels(2);
  const auto* panel4 = StatusBar.Panels(4);
  if (!panel2 || !panel4) {
    g_warning("ApplyLayout: the status bar has no panel 2 or 4 to place the progress bars in; nothing is laid out");
    return;
  }
  // Each step measures the controls as they stand when it runs, so later steps see
  // what earlier ones wrote. The state matters only to the first step: a maximized
  // window refuses the size corrections by itself.
  auto measure = [this, panel2, panel4] {
    LayoutInput in;
    in.windowState = WindowState::Normal;
    in.screen = !page_full_screen_ ? (full_screen_ ? ScreenMode::FullScreen : ScreenMode::Windowed)
                : *page_full_screen_ == Pane::Top ? ScreenMode::TopPageFull
                                                  : ScreenMode::BottomPageFull;
    in.clientWidth = ClientWidth();
    in.clientHeight = ClientHeight();
    const TwipsRect sep = client.Rect(picSeperator).value_or(TwipsRect{});
    in.separatorTop = sep.top;
    in.separatorHeight = sep.height;
    in.separatorLeft = sep.left;
    in.separatorWidth = sep.width;
    in.statusBarHeight = StatusBar.Height();
    in.panel2Left = panel2->Left;
    in.panel2Width = panel2->Width;
    in.panel4Left = panel4->Left;
    in.panel4Width = panel4->Width;
    in.bottomStripWidth = picSeperator.Rect(*Controls(Pane::Bottom).strip).value_or(TwipsRect{}).width;
    in.whole = !whole_ ? WholeWindow::Neither : *whole_ == Pane::Top ? WholeWindow::Top : WholeWindow::Bottom;
    return ComputeLayout(in);
  };

  if (GetWindowState(*this) == WindowState::Minimized) {
    // Nothing moves now. The size may change while the window is away, so the layout
    // runs again when it comes back, as it would on any other change of size.
    layout_owed_ = true;
    return;
  }

  PaneControls &top = Controls(Pane::Top), &bottom = Controls(Pane::Bottom);
  HoldLoadedSeparator();
  // The corrected size comes back as a new resize, which lays everything out again. A
  // maximized or tiled window refuses it by itself.
  if (auto w = measure().outerWidth) SetOuterWidth(*this, *w);
  if (auto h = measure().outerHeight) SetOuterHeight(*this, *h);
  // Each write that is refused leaves its control where it was, and the writes after it
  // still run.
  bool placed = client.SetTop(top.WB->widget(), measure().topPaneTop);
  placed &= client.SetLeft(top.WB->widget(), measure().topPaneLeft);
  placed &= client.SetWidth(top.WB->widget(), measure().topPaneWidth);
  placed &= client.SetLeft(bottom.WB->widget(), measure().bottomPaneLeft);
  placed &= client.SetWidth(bottom.WB->widget(), measure().bottomPaneWidth);
  placed &= client.SetWidth(picSeperator, measure().separatorWidth);
  placed &= client.SetLeft(picSeperator, measure().separatorLeft);
  // Negative on a tiny window: the pane keeps the height it had.
  if (const float h = measure().bottomPaneHeight; h >= 0) placed &= client.SetHeight(bottom.WB->widget(), h);
  // Once moved there, they stay: a second move changes nothing.
  SetParent(*top.PB, StatusBar.widget());
  SetParent(*bottom.PB, StatusBar.widget());
  // Where its panel leaves a bar no room (a negative size), the bar keeps its place.
  for (auto [bar, r] : {std::pair{top.PB, measure().topProgress}, std::pair{bottom.PB, measure().bottomProgress}})
    if (r.width >= 0 && r.height >= 0) placed &= bar->Move(r.left, r.top, r.width, r.height);
  placed &= picSeperator.SetLeft(*bottom.strip, measure().bottomStripLeft);
  if (auto r = measure().wholePane) placed &= client.SetRect(View(*whole_).Browser().widget(), *r);
  if (auto r = measure().fullPage) placed &= client.SetRect(View(*page_full_screen_).Browser().widget(), *r);
  if (!placed)
    g_warning("ApplyLayout: a control refused its place for a client area of %g x %g twips; it stays where it was",
              static_cast<double>(ClientWidth()), static_cast<double>(ClientHeight()));
  PlaceFullScreenHint();
}

void frmMain::LayOutOnRestore() {
  auto top = std::dynamic_pointer_cast<Gdk::Toplevel>(get_surface());
  if (!top) return;
  top->property_state().signal_changed().connect(sigc::track_obj(
      [this] {
        if (!layout_owed_ || GetWindowState(*this) == WindowState::Minimized) return;
        layout_owed_ = false;
        ApplyLayout();
      },
      *this));
}

}  // namespace zlv
