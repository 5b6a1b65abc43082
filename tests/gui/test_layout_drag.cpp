// The main window's layout on resize, the separator drag driven by real pointer events,
// and showing or hiding the navigation-button strips.
#include <gtkmm/popovermenubar.h>

#include <cmath>
#include <string>
#include <vector>

#include "mainwindow/frm_main.h"
#include "mainwindow/layout.h"
#include "settings/module1.h"
#include "support/gui_test.h"

// Last: Xlib's macros clash with the C++ headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>

using namespace zlv;
using zlv_test::Pump;
using zlv_test::WaitUntil;
using zlv_test::Xdo;

namespace {

constexpr float kTwips = 15;  // per pixel

// Properties a window manager would set on the window; there is none under the test X
// server, so the test plays its part.
void SetWindowProperty(Gtk::Window& w, const char* name, Atom type, const std::vector<long>& values) {
  auto surface = w.get_surface();
  ASSERT_TRUE(surface && GDK_IS_X11_SURFACE(surface->gobj()));
  Display* dpy = gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface->gobj()));
  const ::Window xid = gdk_x11_surface_get_xid(surface->gobj());
  const Atom prop = XInternAtom(dpy, name, False);
  if (values.empty())
    XDeleteProperty(dpy, xid, prop);
  else
    XChangeProperty(dpy, xid, prop, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
  XFlush(dpy);
}

void SetNetWmState(Gtk::Window& w, const std::vector<const char*>& states) {
  auto surface = w.get_surface();
  Display* dpy = gdk_x11_display_get_xdisplay(gdk_surface_get_display(surface->gobj()));
  std::vector<long> atoms;
  for (const char* s : states) atoms.push_back(static_cast<long>(XInternAtom(dpy, s, False)));
  SetWindowProperty(w, "_NET_WM_STATE", XA_ATOM, atoms);
}

// left, right, top, bottom in pixels.
void SetFrameExtents(Gtk::Window& w, const std::vector<long>& extents) {
  SetWindowProperty(w, "_NET_FRAME_EXTENTS", XA_CARDINAL, extents);
}

// A shown main window of the given size in pixels (menu bar included), with its X id
// and ways to drive it through the X server like a user would.
struct Shown {
  frmMain f{frmMain::Steps{}};
  std::string xid;
  std::vector<int> held;  // buttons down, let go at the end whatever happened

  explicit Shown(int width, int height, bool maximized = false) {
    f.set_default_size(width, height);
    if (maximized) f.maximize();
    f.present();
    EXPECT_TRUE(WaitUntil([&] { return f.get_mapped() && f.get_width() == width && f.get_height() == height &&
                                       f.ClientWidth() > 0; }));
    Pump(0.2);
    xid = std::to_string(zlv_test::XWindowOf(f));
    Xdo({"windowfocus", "--sync", xid});
  }
  ~Shown() {
    for (int b : held) Xdo({"mouseup", std::to_string(b)});
    f.close();
    Pump(0.05);
  }

  TwipsRect Rect(Gtk::Widget& w) { return f.client.Rect(w).value_or(TwipsRect{-1, -1, -1, -1}); }
  TwipsRect Sep() { return Rect(f.picSeperator); }

  // Resizes from outside, as a user or window manager does, and waits until the window
  // has settled at the size it ends up with.
  bool ResizeTo(int width, int height, int endWidth, int endHeight) {
    Xdo({"windowsize", xid, std::to_string(width), std::to_string(height)});
    const bool ok = WaitUntil([&] { return f.get_width() == endWidth && f.get_height() == endHeight; }, 5);
    Pump(0.3);  // a layout that kept correcting the size would show up here
    return ok && f.get_width() == endWidth && f.get_height() == endHeight;
  }

  // Pointer position in window pixels of a point of a widget.
  std::pair<int, int> At(Gtk::Widget& w, double x, double y) {
    double wx = 0, wy = 0;
    w.translate_coordinates(f, x, y, wx, wy);
    return {static_cast<int>(std::lround(wx)), static_cast<int>(std::lround(wy))};
  }
  void MoveTo(std::pair<int, int> p) {
    Xdo({"mousemove", "--window", xid, std::to_string(p.first), std::to_string(p.second)});
  }
  void Down(int button) {
    Xdo({"mousedown", std::to_string(button)});
    held.push_back(button);
    Pump(0.1);
  }
  void Up(int button) {
    Xdo({"mouseup", std::to_string(button)});
    std::erase(held, button);
    Pump(0.1);
  }
  // Moves the pointer and waits until the separator's top is as expected, or a while.
  bool MoveAndExpectTop(std::pair<int, int> p, float top) {
    MoveTo(p);
    const bool ok = WaitUntil([&] { return Sep().top == top; }, 3);
    Pump(0.1);
    return ok && Sep().top == top;
  }
  // Moves the pointer and lets the window handle it; for moves that must change nothing.
  void MoveAndSettle(std::pair<int, int> p) {
    MoveTo(p);
    Pump(0.3);
  }

  // What the resize layout leaves, for the size the window has now. The top pane's
  // height and the bottom pane's top are never touched; keptBottomPaneHeight is what the
  // bottom pane must still have when its computed height is below zero.
  void ExpectLaidOut(float keptTopPaneHeight, float keptBottomPaneTop, float keptBottomPaneHeight) {
    const float cw = f.ClientWidth(), ch = f.ClientHeight();
    const TwipsRect wb1 = Rect(f.WB1.widget()), wb2 = Rect(f.WB2.widget()), sep = Sep();
    EXPECT_EQ(wb1.left, 0);
    EXPECT_EQ(wb1.top, 0);
    EXPECT_EQ(wb1.width, cw);
    EXPECT_EQ(wb1.height, keptTopPaneHeight);
    EXPECT_EQ(wb2.left, 0);
    EXPECT_EQ(wb2.top, keptBottomPaneTop);
    EXPECT_EQ(wb2.width, cw);
    const float bottomHeight = ch - (f.StatusBar.Height() + (sep.top + sep.height));
    EXPECT_EQ(wb2.height, bottomHeight >= 0 ? bottomHeight : keptBottomPaneHeight);
    EXPECT_EQ(sep.left, 0);
    EXPECT_EQ(sep.width, cw);
    EXPECT_EQ(f.picSeperator.Rect(f.BottomControls)->left, cw - 2355);
    EXPECT_EQ(f.picSeperator.Rect(f.TopControls)->left, 0);
    // The progress bars lie in the status bar, inside panels 2 and 4.
    for (auto [bar, panel] : {std::pair{&f.PBTop, 2}, std::pair{&f.PBBottom, 4}}) {
      SCOPED_TRACE(panel);
      ASSERT_EQ(bar->parent(), &f.StatusBar.widget());
      const TwipsRect r = f.StatusBar.widget().Rect(bar->widget()).value_or(TwipsRect{});
      const auto* p = f.StatusBar.Panels(panel);
      EXPECT_EQ(r.left, p->Left + 30);
      EXPECT_EQ(r.top, 50);
      EXPECT_EQ(r.width, p->Width - 35);
      EXPECT_EQ(r.height, 265);
    }
  }

  // After a drag step: the panes and boxes hang on the separator, the bottom pane
  // reaches the status bar.
  void ExpectGluedToSeparator() {
    const TwipsRect sep = Sep(), wb1 = Rect(f.WB1.widget()), wb2 = Rect(f.WB2.widget());
    EXPECT_EQ(sep.left, 0);
    EXPECT_EQ(wb1.height, sep.top);
    EXPECT_EQ(wb2.top, sep.top + sep.height);
    EXPECT_EQ(wb2.top + wb2.height, f.StatusBar.Top());
    EXPECT_EQ(f.StatusBar.Top(), f.ClientHeight() - f.StatusBar.Height());
    const TwipsRect tbox = Rect(f.picTNavigateBox), bbox = Rect(f.picBNavigateBox);
    EXPECT_EQ(tbox.top + tbox.height, sep.top);
    EXPECT_EQ(bbox.top, sep.top + sep.height);
    EXPECT_EQ(tbox.left, f.Width() / 2 - tbox.width / 2);
    EXPECT_EQ(bbox.left, f.Width() / 2 - bbox.width / 2);
  }
};

}  // namespace

// Window sizes are whole pixels here: 15 twips each. The menu bar is part of the outer
// size but not of the client area, and there is no frame without a window manager.
TEST(Layout, ResizeEnforcesTheMinimumAndStretchesTheControls) {
  struct Case {
    const char* name;
    int width, height;        // asked for, in pixels
    int endWidth, endHeight;  // where the window settles
  };
  const Case cases[] = {
      {"far below in both: outer size set to 10560 x 5670", 300, 200, 704, 378},
      {"narrow only: the height stays", 500, 800, 704, 800},
      {"short only: the width stays", 900, 150, 900, 378},
      {"one pixel narrow (client 10545)", 703, 600, 704, 600},
      {"exactly the minimum width is left alone", 704, 601, 704, 601},
      {"larger: no correction", 1000, 700, 1000, 700},
      {"back below the minimum", 640, 300, 704, 378},
      // The toolkit would take the same correction as already done and skip it.
      {"below the minimum again, from the minimum", 600, 300, 704, 378},
  };
  Shown w(800, 600);
  // The layout never moves the top pane's height, the bottom pane's top or the separator.
  const float topPaneHeight = w.Rect(w.f.WB1.widget()).height;
  const float bottomPaneTop = w.Rect(w.f.WB2.widget()).top;
  const TwipsRect sep = w.Sep();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(w.ResizeTo(c.width, c.height, c.endWidth, c.endHeight))
        << w.f.get_width() << "x" << w.f.get_height();
    EXPECT_EQ(w.f.Width(), c.endWidth * kTwips);
    EXPECT_EQ(w.f.Height(), c.endHeight * kTwips);
    const int menuBar = w.f.menuBar->get_height();
    EXPECT_EQ(w.f.ClientWidth(), c.endWidth * kTwips);
    EXPECT_EQ(w.f.ClientHeight(), (c.endHeight - menuBar) * kTwips);
    EXPECT_EQ(w.Sep().top, sep.top);
    EXPECT_EQ(w.Sep().height, sep.height);
    w.ExpectLaidOut(topPaneHeight, bottomPaneTop, -1);
  }
  // At the minimum the client area is shorter than 5670 by the menu bar, yet the window
  // is not made taller again: the correction is of the outer size.
  EXPECT_LT(w.f.ClientHeight(), kMinClientHeight);
  EXPECT_EQ(w.f.Height(), kMinClientHeight);
}

TEST(Layout, BottomPaneHeightBelowZeroKeepsThePreviousHeight) {
  Shown w(800, 900);
  // The separator as a stored setting can put it: lower than a small window reaches.
  ASSERT_TRUE(w.f.client.SetTop(w.f.picSeperator, 11000));
  ASSERT_TRUE(w.ResizeTo(800, 890, 800, 890));
  const TwipsRect before = w.Rect(w.f.WB2.widget());
  ASSERT_EQ(before.height, w.f.ClientHeight() - (330 + 11045));
  ASSERT_TRUE(w.ResizeTo(800, 500, 800, 500));
  EXPECT_EQ(w.Rect(w.f.WB2.widget()).height, before.height);
  EXPECT_EQ(w.Rect(w.f.WB2.widget()).top, before.top);
  EXPECT_EQ(w.Sep().top, 11000);  // left where it was, outside the client area
  EXPECT_EQ(w.Rect(w.f.WB2.widget()).width, 800 * kTwips);  // the other steps still ran
  w.ExpectLaidOut(w.Rect(w.f.WB1.widget()).height, before.top, before.height);
}

TEST(Layout, MaximizedRefusesTheSizeCorrectionTheRestFollows) {
  // Maximized on a screen too small for the minimum size.
  Shown w(800, 600, /*maximized=*/true);
  ASSERT_EQ(GetWindowState(w.f), WindowState::Maximized);
  const TwipsRect wb2 = w.Rect(w.f.WB2.widget());
  ASSERT_TRUE(w.ResizeTo(300, 200, 300, 200));
  EXPECT_EQ(w.f.Width(), 300 * kTwips);
  EXPECT_EQ(w.f.Height(), 200 * kTwips);
  EXPECT_EQ(w.Sep().width, 300 * kTwips);
  // The separator now lies below the client area: the bottom pane keeps its height.
  w.ExpectLaidOut(w.Rect(w.f.WB1.widget()).height, wb2.top, wb2.height);
}

TEST(Layout, MinimizedNothingMovesUntilTheWindowComesBack) {
  Shown w(800, 600);
  SetNetWmState(w.f, {"_NET_WM_STATE_HIDDEN"});
  ASSERT_TRUE(WaitUntil([&] { return GetWindowState(w.f) == WindowState::Minimized; }));
  std::vector<TwipsRect> before;
  Gtk::Widget* controls[] = {&w.f.WB1.widget(), &w.f.WB2.widget(), &w.f.picSeperator};
  for (Gtk::Widget* c : controls) before.push_back(w.Rect(*c));
  const float stripLeft = w.f.picSeperator.Rect(w.f.BottomControls)->left;

  // Resized while away, below the minimum: nothing is corrected, nothing moves.
  ASSERT_TRUE(w.ResizeTo(500, 250, 500, 250));
  for (size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(i);
    const TwipsRect now = w.Rect(*controls[i]);
    EXPECT_EQ(now.left, before[i].left);
    EXPECT_EQ(now.top, before[i].top);
    EXPECT_EQ(now.width, before[i].width);
    EXPECT_EQ(now.height, before[i].height);
  }
  EXPECT_EQ(w.f.picSeperator.Rect(w.f.BottomControls)->left, stripLeft);

  // Back from minimized: the owed layout runs for the size the window has now.
  SetNetWmState(w.f, {});
  EXPECT_TRUE(WaitUntil([&] { return w.f.get_width() == 704 && w.f.get_height() == 378; }, 5));
  Pump(0.3);
  w.ExpectLaidOut(before[0].height, before[1].top, -1);
}

// A window manager's frame counts in the outer size, while the test is on the client
// area. Both comparisons are strict.
TEST(Layout, FrameCountsInTheOuterSize) {
  constexpr int kSides = 4 + 4, kTopBottom = 20 + 4;  // frame, in pixels
  constexpr int kMenuBar = 24;
  struct Case {
    const char* name;
    int width, height;  // inside the frame, menu bar included
    int endWidth, endHeight;
  };
  const Case cases[] = {
      {"outer 10620 but client 10500: set back to an outer 10560", 700, 500, 704 - kSides, 500},
      {"client width exactly 10560, outer 10680: left alone", 704, 500, 704, 500},
      {"client height 5655: outer set to 5670", 800, 377 + kMenuBar, 800, 378 - kTopBottom},
      {"client height exactly 5670: left alone", 800, 378 + kMenuBar, 800, 378 + kMenuBar},
  };
  Shown w(800, 600);
  ASSERT_EQ(w.f.menuBar->get_height(), kMenuBar);
  SetFrameExtents(w.f, {4, 4, 20, 4});
  Pump(0.2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(w.ResizeTo(c.width, c.height, c.endWidth, c.endHeight))
        << w.f.get_width() << "x" << w.f.get_height();
    EXPECT_EQ(w.f.Width(), (c.endWidth + kSides) * kTwips);
    EXPECT_EQ(w.f.Height(), (c.endHeight + kTopBottom) * kTwips);
    EXPECT_EQ(w.f.ClientWidth(), c.endWidth * kTwips);
    w.ExpectLaidOut(w.Rect(w.f.WB1.widget()).height, w.Rect(w.f.WB2.widget()).top, -1);
  }
}

// Outer size 10560 x 8910 (704 x 594 pixels), so the lower stop is at 6910.
TEST(SeparatorDrag, LeftButtonDragsWithinTheStops) {
  Shown w(704, 594);
  ASSERT_EQ(w.f.Height(), 8910);
  const TwipsRect sep = w.Sep();
  ASSERT_EQ(sep.top, 3240);
  const auto press = w.At(w.f.picSeperator, 300, 1);
  w.MoveTo(press);
  w.Down(1);
  EXPECT_EQ(w.f.DragStartY, 15);  // one pixel into the bar

  struct Move {
    const char* name;
    int dy;  // pixels from the press
    float top;
  };
  const Move moves[] = {
      {"down 20 px: the bar follows the pointer", 20, 3240 + 300},
      {"up 30 px", -10, 3240 - 150},
      {"far up: stops at 1500", -200, 1500},
      {"back down from the stop", -100, 3240 - 1500},
      // The pointer has left the bar, and even the window: the bar keeps it.
      {"far down: stops at outer height - 2000", 400, 6910},
      // 6910 is not on the pixel grid: the bar shows at pixel 461 (6915), and the
      // pointer is measured from there.
      {"back up from the lower stop", 200, 3240 + 3000 - 5},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.name);
    ASSERT_TRUE(w.MoveAndExpectTop({press.first, press.second + m.dy}, m.top)) << w.Sep().top;
    w.ExpectGluedToSeparator();
  }
  // Both navigate boxes are centred on the outer width: 10560 / 2 - 5295 / 2.
  EXPECT_EQ(w.Rect(w.f.picTNavigateBox).left, 2632.5f);
  EXPECT_EQ(w.Rect(w.f.picBNavigateBox).left, 2632.5f);

  // Nothing happens on release, and moves without a button do nothing.
  w.Up(1);
  const float top = w.Sep().top;
  w.MoveAndSettle({press.first, press.second - 40});
  EXPECT_EQ(w.Sep().top, top);
}

TEST(SeparatorDrag, OnlyTheLeftButtonAloneDrags) {
  struct Case {
    const char* name;
    std::vector<int> buttons;  // pressed on the bar, in this order
    bool drags;
  };
  const Case cases[] = {
      {"left", {1}, true},
      {"right", {3}, false},
      {"middle", {2}, false},
      {"left, then right as well", {1, 3}, false},
      {"right, then left as well", {3, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shown w(704, 594);
    const float top = w.Sep().top;
    const auto press = w.At(w.f.picSeperator, 300, 2);
    w.MoveTo(press);
    Pump(0.1);
    w.f.DragStartY = -1;
    for (int b : c.buttons) w.Down(b);
    EXPECT_EQ(w.f.DragStartY, 30);  // every press records where it was, right button too
    if (c.drags) {
      EXPECT_TRUE(w.MoveAndExpectTop({press.first, press.second + 20}, top + 300));
    } else {
      w.MoveAndSettle({press.first, press.second + 20});
      EXPECT_EQ(w.Sep().top, top);
      EXPECT_EQ(w.Rect(w.f.WB2.widget()).top, 3720);  // design place, untouched
    }
    for (int b : c.buttons) w.Up(b);
  }
}

// The bar keeps the pointer from the first press until every button is up, so when the
// right button is let go the left one held alone drags again.
TEST(SeparatorDrag, LeftAloneAgainAfterTheRightButtonIsReleased) {
  Shown w(704, 594);
  const auto press = w.At(w.f.picSeperator, 300, 1);
  w.MoveTo(press);
  w.Down(1);
  ASSERT_TRUE(w.MoveAndExpectTop({press.first, press.second + 10}, 3240 + 150));
  w.Down(3);
  w.MoveAndSettle({press.first, press.second + 30});
  EXPECT_EQ(w.Sep().top, 3240 + 150);
  w.Up(3);
  EXPECT_TRUE(w.MoveAndExpectTop({press.first, press.second + 40}, 3240 + 600));
  w.ExpectGluedToSeparator();
  w.Up(1);
  w.MoveAndSettle({press.first, press.second + 60});
  EXPECT_EQ(w.Sep().top, 3240 + 600);
}

TEST(SeparatorDrag, NoDragStartsOnAStripOrItsButtons) {
  Shown w(704, 594);
  w.f.mnuShowButtons->Activate();
  ASSERT_TRUE(w.f.TopControls.get_visible());
  zlv_test::WaitForFrame(w.f);  // the strips get their place on screen
  struct Case {
    const char* name;
    Gtk::Widget* widget;
    double x, y;  // pixels inside the widget
    bool drags;
  };
  // Top strip buttons lie at 0, 24, 56, 80, 104 and 128 px, 25 px wide.
  const Case cases[] = {
      {"Back button of the top strip", &w.f.cmdBackT, 5, 5, false},
      {"Forward button of the top strip", &w.f.cmdForwardT, 12, 12, false},
      {"Home button of the bottom strip", &w.f.cmdHomeB, 5, 20, false},
      {"bare part of the top strip between two buttons", &w.f.TopControls, 52, 5, false},
      {"bare part of the bottom strip after its last button", &w.f.BottomControls, 155, 5, false},
      {"bare separator between the strips", &w.f.picSeperator, 350, 10, true},
      {"bare separator below the bottom strip", &w.f.picSeperator, 650, 26, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float top = w.Sep().top;
    const auto press = w.At(*c.widget, c.x, c.y);
    w.MoveTo(press);
    Pump(0.1);
    w.f.DragStartY = -1;
    w.Down(1);
    if (c.drags) {
      EXPECT_EQ(w.f.DragStartY, c.y * kTwips);  // measured from the bar's top edge
      ASSERT_TRUE(w.MoveAndExpectTop({press.first, press.second + 20}, top + 300));
      w.ExpectGluedToSeparator();  // with the 405-twip bar
      EXPECT_EQ(w.Rect(w.f.WB2.widget()).top, top + 300 + 405);
    } else {
      EXPECT_EQ(w.f.DragStartY, -1);  // the separator never saw the press
      w.MoveAndSettle({press.first, press.second + 20});
      EXPECT_EQ(w.Sep().top, top);
    }
    w.Up(1);
    Pump(0.2);
  }
}

TEST(SeparatorDrag, PointerShapes) {
  Shown w(704, 594);
  w.f.mnuShowButtons->Activate();
  zlv_test::WaitForFrame(w.f);
  // The pointer the toolkit shows is the first one set on the way up from the widget
  // under it.
  auto shape = [&](Gtk::Widget& over, double x, double y) -> std::string {
    double sx = 0, sy = 0;
    over.translate_coordinates(w.f.picSeperator, x, y, sx, sy);
    for (Gtk::Widget* p = w.f.picSeperator.pick(sx, sy); p; p = p->get_parent())
      if (auto cursor = p->get_cursor()) return cursor->get_name();
    return "";
  };
  struct Case {
    const char* name;
    Gtk::Widget* widget;
    double x, y;
    const char* cursor;
  };
  const Case cases[] = {
      {"bare separator", &w.f.picSeperator, 350, 10, "ns-resize"},
      {"strip button", &w.f.cmdRefreshT, 10, 10, "default"},
      {"bare strip", &w.f.TopControls, 52, 5, "default"},
      {"bottom strip button", &w.f.cmdBackB, 10, 10, "default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shape(*c.widget, c.x, c.y), c.cursor);
  }
}

TEST(NavigationButtons, ShowAndHideFromTheMenu) {
  Shown w(704, 594);
  // The separator where a drag or the stored settings would have left it.
  ASSERT_TRUE(w.f.client.SetTop(w.f.picSeperator, 3000));
  const TwipsRect wb1 = w.Rect(w.f.WB1.widget());
  const TwipsRect tbox = w.Rect(w.f.picTNavigateBox), bbox = w.Rect(w.f.picBNavigateBox);
  struct Row {
    bool shown;
    float height, bottomPaneTop;
  };
  const Row rows[] = {{true, 405, 3405}, {false, 45, 3045}, {true, 405, 3405}, {false, 45, 3045}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.shown ? "shown" : "hidden");
    w.f.mnuShowButtons->Activate();
    EXPECT_EQ(w.f.mnuShowButtons->Checked(), r.shown);
    EXPECT_EQ(w.f.TopControls.get_visible(), r.shown);
    EXPECT_EQ(w.f.BottomControls.get_visible(), r.shown);
    const TwipsRect sep = w.Sep();
    EXPECT_EQ(sep.top, 3000);  // grows and shrinks at its lower edge
    EXPECT_EQ(sep.height, r.height);
    const TwipsRect wb2 = w.Rect(w.f.WB2.widget());
    EXPECT_EQ(wb2.top, r.bottomPaneTop);
    // Recomputed at once: neither under the status bar nor short of it.
    EXPECT_EQ(wb2.top + wb2.height, w.f.StatusBar.Top());
    // The top pane and the navigate boxes stay where they were.
    EXPECT_EQ(w.Rect(w.f.WB1.widget()).height, wb1.height);
    EXPECT_EQ(w.Rect(w.f.picTNavigateBox).top, tbox.top);
    EXPECT_EQ(w.Rect(w.f.picBNavigateBox).top, bbox.top);
    // On screen the strips sit in the bar: the bottom one at its right end.
    zlv_test::WaitForFrame(w.f);
    if (r.shown) {
      EXPECT_EQ(w.f.BottomControls.get_width(), 157);
      EXPECT_EQ(w.At(w.f.BottomControls, 157, 0).first, 704);
      EXPECT_EQ(w.f.picSeperator.get_height(), 27);
    } else {
      EXPECT_EQ(w.f.picSeperator.get_height(), 3);
    }
  }
}

ZLV_GUI_TEST_MAIN()
