// The layout on resize, applied to the live controls one step at a time.
#include <gdkmm/surface.h>
#include <gdkmm/toplevel.h>

#include <memory>
#include <stdexcept>

#include "mainwindow/frm_main.h"
#include "mainwindow/isolated_step.h"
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
  // Each step measures the controls as they stand when it runs, so later steps see
  // what earlier ones wrote. The state matters only to the first step: a maximized
  // window refuses the size corrections by itself.
  auto measure = [this] {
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
    const auto* panel2 = StatusBar.Panels(2);
    const auto* panel4 = StatusBar.Panels(4);
    if (!panel2 || !panel4) throw std::runtime_error("status bar panel missing");
    in.panel2Left = panel2->Left;
    in.panel2Width = panel2->Width;
    in.panel4Left = panel4->Left;
    in.panel4Width = panel4->Width;
    in.bottomStripWidth = picSeperator.Rect(*Controls(Pane::Bottom).strip).value_or(TwipsRect{}).width;
    in.whole = !whole_ ? WholeWindow::Neither : *whole_ == Pane::Top ? WholeWindow::Top : WholeWindow::Bottom;
    return ComputeLayout(in);
  };

  bool minimized = false;
  Step([&] { minimized = GetWindowState(*this) == WindowState::Minimized; });
  if (minimized) {
    // Nothing moves now. The size may change while the window is away, so the layout
    // runs again when it comes back, as it would on any other change of size.
    layout_owed_ = true;
    return;
  }

  PaneControls &top = Controls(Pane::Top), &bottom = Controls(Pane::Bottom);
  Step([&] { HoldLoadedSeparator(); });
  // The corrected size comes back as a new resize, which lays everything out again.
  Step([&] { if (auto w = measure().outerWidth) SetOuterWidth(*this, *w); });
  Step([&] { if (auto h = measure().outerHeight) SetOuterHeight(*this, *h); });
  Step([&] { client.SetTop(top.WB->widget(), measure().topPaneTop); });
  Step([&] { client.SetLeft(top.WB->widget(), measure().topPaneLeft); });
  Step([&] { client.SetWidth(top.WB->widget(), measure().topPaneWidth); });
  Step([&] { client.SetLeft(bottom.WB->widget(), measure().bottomPaneLeft); });
  Step([&] { client.SetWidth(bottom.WB->widget(), measure().bottomPaneWidth); });
  Step([&] { client.SetWidth(picSeperator, measure().separatorWidth); });
  Step([&] { client.SetLeft(picSeperator, measure().separatorLeft); });
  // A negative height is refused: the pane keeps the height it had.
  Step([&] { client.SetHeight(bottom.WB->widget(), measure().bottomPaneHeight); });
  Step([&] { SetParent(*top.PB, StatusBar.widget()); });
  Step([&] { SetParent(*bottom.PB, StatusBar.widget()); });
  Step([&] {
    const TwipsRect p = measure().topProgress;
    top.PB->Move(p.left, p.top, p.width, p.height);
  });
  Step([&] {
    const TwipsRect p = measure().bottomProgress;
    bottom.PB->Move(p.left, p.top, p.width, p.height);
  });
  Step([&] { picSeperator.SetLeft(*bottom.strip, measure().bottomStripLeft); });
  Step([&] {
    if (auto r = measure().wholePane) client.SetRect(View(*whole_).Browser().widget(), *r);
  });
  Step([&] {
    if (auto r = measure().fullPage) client.SetRect(View(*page_full_screen_).Browser().widget(), *r);
  });
  Step([&] { PlaceFullScreenHint(); });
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
