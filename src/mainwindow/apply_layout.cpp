// The layout on resize, applied to the live controls one step at a time.
#include "mainwindow/frm_main.h"
#include "mainwindow/layout.h"

namespace zlv {
namespace {

// A step whose read or write fails is abandoned; the next one runs regardless.
template <typename F>
void Step(F&& f) {
  try {
    f();
  } catch (...) {
  }
}

}  // namespace

void frmMain::ApplyLayout() {
  auto read = [this] {
    LayoutInput in;
    in.windowState = GetWindowState(*this);
    in.clientWidth = ClientWidth();
    in.clientHeight = ClientHeight();
    const TwipsRect sep = client.Rect(picSeperator).value_or(TwipsRect{});
    in.separatorTop = sep.top;
    in.separatorHeight = sep.height;
    in.separatorLeft = sep.left;
    in.separatorWidth = sep.width;
    in.statusBarHeight = StatusBar.Height();
    in.panel2Left = StatusBar.Panels(2)->Left;
    in.panel2Width = StatusBar.Panels(2)->Width;
    in.panel4Left = StatusBar.Panels(4)->Left;
    in.panel4Width = StatusBar.Panels(4)->Width;
    in.bottomStripWidth = picSeperator.Rect(BottomControls).value_or(TwipsRect{}).width;
    return in;
  };
  LayoutResult r = ComputeLayout(read());
  if (!r.acts) return;  // minimized: nothing moves
  // A maximized window refuses the size change; the rest follows the size it has. The
  // corrected size comes back as a new resize, which lays everything out again.
  Step([&] { if (r.outerWidth) SetOuterWidth(*this, *r.outerWidth); });
  Step([&] { if (r.outerHeight) SetOuterHeight(*this, *r.outerHeight); });
  Step([&] { client.SetTop(WB1.widget(), r.topPaneTop); });
  Step([&] { client.SetLeft(WB1.widget(), r.topPaneLeft); });
  Step([&] { client.SetWidth(WB1.widget(), r.topPaneWidth); });
  Step([&] { client.SetLeft(WB2.widget(), r.bottomPaneLeft); });
  Step([&] { client.SetWidth(WB2.widget(), r.bottomPaneWidth); });
  Step([&] { client.SetWidth(picSeperator, r.separatorWidth); });
  Step([&] { client.SetLeft(picSeperator, r.separatorLeft); });
  // A negative height is refused: the pane keeps the height it had.
  Step([&] { client.SetHeight(WB2.widget(), r.bottomPaneHeight); });
  Step([&] { SetParent(PBTop, StatusBar.widget()); });
  Step([&] { SetParent(PBBottom, StatusBar.widget()); });
  Step([&] {
    const TwipsRect& p = r.topProgress;
    PBTop.Move(p.left, p.top, p.width, p.height);
  });
  Step([&] {
    const TwipsRect& p = r.bottomProgress;
    PBBottom.Move(p.left, p.top, p.width, p.height);
  });
  Step([&] { picSeperator.SetLeft(BottomControls, r.bottomStripLeft); });
}

}  // namespace zlv
