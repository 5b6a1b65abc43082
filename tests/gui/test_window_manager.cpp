// The main window and the About box under a real window manager (openbox), driven
// through its frame as a user does: resizing by the frame, the first place, a stored
// place and size from a larger screen, the About box's buttons, and further copies of
// the program. Run with openbox on the display.
#include <glib.h>
#include <glib/gstdio.h>
#include <signal.h>

#include <array>
#include <string>
#include <vector>

#include <glibmm/main.h>

#include "about/frm_about.h"
#include "mainwindow/drag.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/layout.h"
#include "platform/program_folder.h"
#include "settings/module1.h"
#include "support/gui_test.h"
#include "support/program_copy.h"

// X last: its macros clash with names in the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/x11/gdkx.h>

using namespace zlv;
using zlv_test::Pump;
using zlv_test::WaitUntil;
using zlv_test::Xdo;

namespace {

::Display* Dpy() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }

// The atoms of a window property, as names; empty when it is not set.
std::vector<std::string> AtomList(::Window w, const char* property) {
  std::vector<std::string> out;
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(Dpy(), w, XInternAtom(Dpy(), property, False), 0, 64, False, XA_ATOM, &type, &format, &n,
                         &after, &data) == Success &&
      data) {
    for (unsigned long i = 0; i < n; ++i) {
      char* name = XGetAtomName(Dpy(), reinterpret_cast<Atom*>(data)[i]);
      out.push_back(name ? name : "");
      if (name) XFree(name);
    }
  }
  if (data) XFree(data);
  return out;
}

bool Has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

bool Framed(::Window w) { return !AtomList(DefaultRootWindow(Dpy()), "_NET_SUPPORTED").empty() && [&] {
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  XGetWindowProperty(Dpy(), w, XInternAtom(Dpy(), "_NET_FRAME_EXTENTS", False), 0, 4, False, AnyPropertyType, &type,
                     &format, &n, &after, &data);
  if (data) XFree(data);
  return n == 4;
}(); }

struct Rect {
  int x, y, width, height;
  bool operator==(const Rect&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << r.x << "," << r.y << " " << r.width << "x" << r.height;
}

// The frame the window manager put around a client window, on the screen.
Rect FrameOf(::Window client) {
  const auto [x, y, width, height] = zlv_test::FrameOf(Dpy(), client);
  return {x, y, width, height};
}

// The size the X server gives the client window itself.
std::pair<int, int> ServerSize(::Window client) {
  XWindowAttributes a{};
  XGetWindowAttributes(Dpy(), client, &a);
  return {a.width, a.height};
}

// The share of black pixels in one row of the screen, from x over the width.
double BlackShare(int x, int y, int width) {
  XImage* img = XGetImage(Dpy(), DefaultRootWindow(Dpy()), x, y, width, 1, AllPlanes, ZPixmap);
  if (!img) return 1;
  int black = 0;
  for (int i = 0; i < width; ++i) black += (XGetPixel(img, i, 0) & 0xffffff) == 0;
  XDestroyImage(img);
  return static_cast<double>(black) / width;
}

Rect MonitorArea() {
  GdkMonitor* m = GDK_MONITOR(g_list_model_get_item(gdk_display_get_monitors(gdk_display_get_default()), 0));
  GdkRectangle r;
  gdk_x11_monitor_get_workarea(m, &r);
  g_object_unref(m);
  return {r.x, r.y, r.width, r.height};
}

class WindowManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(GDK_IS_X11_DISPLAY(gdk_display_get_default())) << "these tests run on X";
    // openbox starts beside the test: give it the moment it takes to take the screen.
    ASSERT_TRUE(WaitUntil([] { return !AtomList(DefaultRootWindow(Dpy()), "_NET_SUPPORTED").empty(); }, 15))
        << "no window manager: run under tests/gui/support/under-openbox.sh";
  }
  void SetUp() override {
    saved_ = ProgramFolder();
    OverrideProgramFolder(zlv_test::MakeTempFolder("wm"));
  }
  void TearDown() override {
    OverrideProgramFolder(saved_);
  }
  // Shows the window and waits until the window manager has framed it.
  static ::Window ShowFramed(frmMain& f) {
    f.present();
    EXPECT_TRUE(WaitUntil([&] { return f.get_mapped() && zlv_test::XWindowOf(f) && Framed(zlv_test::XWindowOf(f)); }));
    Pump(0.3);
    return zlv_test::XWindowOf(f);
  }
  std::string saved_;
};

}  // namespace

// A drag of the frame's edge or corner far below the minimum ends at the minimum outer
// size, and the window is drawn for the size it has: menu bar at the top, status bar
// at the bottom, no band of nothing.
TEST_F(WindowManagerTest, FrameDragBelowTheMinimumStopsThereAndDrawsRight) {
  struct Case {
    const char* name;
    bool right, bottom;  // the edges dragged
    int startHeight;     // asked for before the drag; the window manager keeps the minimum
  };
  const Case cases[] = {{"corner", true, true, 800},
                        {"bottom edge", false, true, 800},
                        {"right edge", true, false, 800},
                        {"right edge at the minimum height", true, false, 100}};
  frmMain f{frmMain::Steps{}};
  f.set_default_size(1000, 800);
  const ::Window xid = ShowFramed(f);
  ASSERT_NE(xid, 0u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Back to a large size first; the window manager moves the window as it likes.
    ASSERT_TRUE(Xdo({"windowsize", std::to_string(xid), "1000", std::to_string(c.startHeight)}));
    ASSERT_TRUE(WaitUntil([&] {
      return f.get_width() == 1000 && (c.startHeight < 300 ? f.Height() == kMinClientHeight : f.get_height() == c.startHeight);
    }, 10)) << f.get_width() << "x" << f.get_height();
    Pump(0.3);
    const Rect before = FrameOf(xid);
    // Grab the frame at its outer edge: the border on the right, the handle at the bottom.
    const int x = c.right ? before.x + before.width - 1 : before.x + before.width / 2;
    const int y = c.bottom ? before.y + before.height - 2 : before.y + before.height / 2;
    ASSERT_TRUE(Xdo({"mousemove", std::to_string(x), std::to_string(y)}));
    Pump(0.2);
    ASSERT_TRUE(Xdo({"mousedown", "1"}));
    Pump(0.2);
    for (int step = 1; step <= 10; ++step) {
      Xdo({"mousemove", std::to_string(c.right ? x - step * 90 : x), std::to_string(c.bottom ? y - step * 75 : y)});
      Pump(0.05);
    }
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    const float wantWidth = c.right ? kMinClientWidth : before.width * 15;
    const float wantHeight = c.bottom ? kMinClientHeight : before.height * 15;
    EXPECT_TRUE(WaitUntil([&] { return f.Width() == wantWidth && f.Height() == wantHeight; }, 10))
        << f.Width() << " x " << f.Height();
    Pump(0.5);  // a correction fighting the window manager would show up here
    EXPECT_EQ(f.Width(), wantWidth);
    EXPECT_EQ(f.Height(), wantHeight);
    EXPECT_EQ(FrameOf(xid).width * 15, wantWidth) << "the frame is the outer size";
    EXPECT_EQ(FrameOf(xid).height * 15, wantHeight);
    // The toolkit draws for the size the server gave the window.
    EXPECT_EQ(ServerSize(xid), std::pair(f.get_width(), f.get_height()));
    // Menu bar at the top of the client area, status bar along its bottom edge.
    double mx = -1, my = -1, sx = -1, sy = -1;
    f.menuBar->translate_coordinates(f, 0, 0, mx, my);
    f.StatusBar.widget().translate_coordinates(f, 0, f.StatusBar.widget().get_height(), sx, sy);
    EXPECT_EQ(my, 0);
    EXPECT_EQ(sy, f.get_height());
    EXPECT_EQ(f.ClientHeight(), (f.get_height() - f.menuBar->get_height()) * 15);
    // And on the screen: the rows of the menu bar and the status bar are drawn.
    int cx = 0, cy = 0;
    ::Window child;
    XTranslateCoordinates(Dpy(), xid, DefaultRootWindow(Dpy()), 0, 0, &cx, &cy, &child);
    for (int row : {1, f.menuBar->get_height() / 2, f.get_height() - 4}) {
      SCOPED_TRACE(row);
      EXPECT_LT(BlackShare(cx, cy + row, f.get_width()), 0.2);
    }
  }
}

// With no config.ini the window opens at its minimum size, centred on its monitor.
TEST_F(WindowManagerTest, FirstStartIsCentredOnTheMonitor) {
  frmMain f;
  f.Form_Load();
  const ::Window xid = ShowFramed(f);
  EXPECT_TRUE(WaitUntil([&] { return f.Width() == kMinClientWidth && f.Height() == kMinClientHeight; }, 10))
      << f.Width() << " x " << f.Height();
  const Rect area = MonitorArea();
  const Rect frame = FrameOf(xid);
  ASSERT_EQ(frame.width * 15, kMinClientWidth);
  ASSERT_EQ(frame.height * 15, kMinClientHeight);
  EXPECT_TRUE(WaitUntil([&] {
    const Rect now = FrameOf(xid);
    return std::abs(now.x - (area.x + (area.width - now.width) / 2)) <= 1 &&
           std::abs(now.y - (area.y + (area.height - now.height) / 2)) <= 1;
  }, 5)) << FrameOf(xid) << " on " << area;
  EXPECT_EQ(f.Left(), FrameOf(xid).x * 15.0f);
  EXPECT_EQ(f.Top(), FrameOf(xid).y * 15.0f);
  f.close();
}

namespace {

// A desktop panel along the top of the screen: the work area begins below it.
struct TopPanel {
  static constexpr int kHeight = 48;
  ::Window w = 0;
  TopPanel() {
    ::Display* d = Dpy();
    const int width = DisplayWidth(d, DefaultScreen(d));
    w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, width, kHeight, 0, 0, 0x808080);
    const Atom type = XInternAtom(d, "_NET_WM_WINDOW_TYPE", False);
    const Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(d, w, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
    const long strut[12] = {0, 0, kHeight, 0, 0, 0, 0, 0, 0, width - 1, 0, 0};
    XChangeProperty(d, w, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 12);
    XMapWindow(d, w);
    XFlush(d);
  }
  ~TopPanel() {
    XDestroyWindow(Dpy(), w);
    XFlush(Dpy());
    WaitUntil([] { return MonitorArea().y == 0; }, 5);
  }
};

bool Within(const Rect& r, const Rect& area) {
  return r.x >= area.x && r.y >= area.y && r.x + r.width <= area.x + area.width &&
         r.y + r.height <= area.y + area.height;
}

}  // namespace

// A config.ini from a larger screen (or one far beyond any): the window opens whole on
// the work area, size as well as place, and the separator is within the drag's limits
// of the size the window has at every layout, the first one included.
TEST_F(WindowManagerTest, StoredGeometryLargerThanTheScreenFitsTheWorkAreaFromTheFirstLayout) {
  TopPanel panel;
  ASSERT_TRUE(WaitUntil([] { return MonitorArea().y == TopPanel::kHeight; }, 10)) << MonitorArea();
  const Rect area = MonitorArea();
  struct Case {
    const char* name;
    std::string options;
    double topBar;
  };
  const Case cases[] = {
      {"twice the screen, no place", "Width=48000\nHeight=36000\nTopBar=30000\n", 30000},
      {"the screen's size, at its corner", "Width=24000\nHeight=18000\nTop=0\nLeft=0\nTopBar=16500\n", 16500},
      {"fits, but placed to hang over the bottom right",
       "Width=20000\nHeight=15000\nTop=9000\nLeft=9000\nTopBar=2500\n", 2500},
      {"as large as a window can be, above the screen",
       "Width=491000\nHeight=491000\nTop=-3000\nLeft=-3000\nTopBar=400000\n", 400000},
      {"TopBar above the drag range", "Width=48000\nHeight=36000\nTop=750\nLeft=750\nTopBar=-500\n", -500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zlv_test::WriteFile(ConfigPath(), "[Options]\n" + c.options);
    frmMain f;
    struct Seen {
      float separatorTop, height;
    };
    std::vector<Seen> layouts;
    // Runs after the window's own layout, which was connected first.
    f.client.signal_resized().connect([&] {
      layouts.push_back({f.client.Rect(f.picSeperator).value_or(TwipsRect{}).top, f.Height()});
    });
    f.Form_Load();
    const ::Window xid = ShowFramed(f);
    ASSERT_NE(xid, 0u);
    EXPECT_TRUE(WaitUntil([&] {
      const Rect r = FrameOf(xid);
      Pump(0.3);
      return r == FrameOf(xid) && Within(r, area);
    }, 10)) << FrameOf(xid) << " on " << area;
    const Rect frame = FrameOf(xid);
    EXPECT_EQ(f.Width(), frame.width * 15.0f);
    EXPECT_EQ(f.Height(), frame.height * 15.0f);
    ASSERT_FALSE(layouts.empty());
    for (size_t i = 0; i < layouts.size(); ++i) {
      SCOPED_TRACE(i == 0 ? std::string("the first layout") : "layout " + std::to_string(i + 1));
      const Seen& l = layouts[i];
      EXPECT_EQ(l.separatorTop, static_cast<float>(SeparatorTopWithinLimits(c.topBar, l.height)))
          << " in a window " << l.height << " high";
      EXPECT_GE(l.separatorTop, kMinSeparatorTop);
      EXPECT_LE(l.separatorTop, l.height - kSeparatorBottomMargin);
    }
    // The status bar is on the screen.
    int cx = 0, cy = 0;
    ::Window child;
    XTranslateCoordinates(Dpy(), xid, DefaultRootWindow(Dpy()), 0, f.get_height() - 1, &cx, &cy, &child);
    EXPECT_LT(cy, area.y + area.height);
    f.close();
    Pump(0.2);
  }
}

// The file of the report, on a 1024 x 768 screen: the window opens within the screen and
// keeps the size it had there at the close, the separator within it.
TEST_F(WindowManagerTest, AFileFromALargeScreenOpensWithinASmallOne) {
  zlv_test::FramedDisplay x("1024x768x24");
  if (!x.ready()) GTEST_SKIP() << "needs Xvfb and openbox";
  const std::string folder =
      zlv_test::ProgramFolderWith("[Options]\nWidth=38400\nHeight=24000\nTop=1500\nLeft=3000\nTopBar=20000\n");
  {
    zlv_test::ProgramCopy zlv(folder, x.name());
    const std::string w = zlv.Window();
    ASSERT_FALSE(w.empty());
    std::array<int, 4> at{};
    EXPECT_TRUE(WaitUntil([&] {
      const auto r = x.Frame(w);
      Pump(0.3);
      at = x.Frame(w);
      return r == at && at[0] >= 0 && at[1] >= 0 && at[0] + at[2] <= 1024 && at[1] + at[3] <= 768;
    }, 15)) << at[0] << "," << at[1] << " " << at[2] << "x" << at[3];
    zlv.Signal(SIGTERM);
    EXPECT_EQ(zlv.Wait(), 0);
  }
  const std::string file = zlv_test::ReadFile(folder + "/config.ini");
  EXPECT_EQ(zlv_test::EntryValue(file, "Width"), "15360") << file;
  EXPECT_EQ(zlv_test::EntryValue(file, "Height"), "11520");
  EXPECT_EQ(zlv_test::EntryValue(file, "Top"), "0");
  EXPECT_EQ(zlv_test::EntryValue(file, "Left"), "0");
  EXPECT_EQ(zlv_test::EntryValue(file, "TopBar"), "9520");
}

// The About box is a modal dialog over the main window with only a close box: the
// window manager offers no minimize and no maximize for it.
TEST_F(WindowManagerTest, AboutBoxHasOnlyTheCloseBox) {
  frmMain f{frmMain::Steps{}};
  const ::Window main = ShowFramed(f);
  ASSERT_NE(main, 0u);
  bool checked = false;
  Glib::signal_timeout().connect_once(
      [&] {
        auto* about = dynamic_cast<frmAbout*>(zlv_test::ShownWindowNamed("frmAbout"));
        if (!about) {
          ADD_FAILURE() << "no About box is shown";
          return;
        }
        const ::Window box = zlv_test::XWindowOf(*about);
        EXPECT_TRUE(WaitUntil([&] { return Framed(box) && !AtomList(box, "_NET_WM_ALLOWED_ACTIONS").empty(); }));
        Pump(0.3);
        const auto actions = AtomList(box, "_NET_WM_ALLOWED_ACTIONS");
        EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_CLOSE"));
        EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_MOVE"));
        for (const char* refused : {"_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ",
                                    "_NET_WM_ACTION_MAXIMIZE_VERT", "_NET_WM_ACTION_RESIZE"})
          EXPECT_FALSE(Has(actions, refused)) << refused;
        const auto state = AtomList(box, "_NET_WM_STATE");
        EXPECT_TRUE(Has(state, "_NET_WM_STATE_MODAL"));
        EXPECT_TRUE(Has(state, "_NET_WM_STATE_SKIP_TASKBAR"));
        ::Window owner = 0;
        EXPECT_TRUE(XGetTransientForHint(Dpy(), box, &owner));
        EXPECT_EQ(owner, main);
        // Centred over the main window.
        const Rect m = FrameOf(main);
        EXPECT_TRUE(WaitUntil([&] {
          const Rect b = FrameOf(box);
          return std::abs((b.x + b.width / 2) - (m.x + m.width / 2)) <= 2 &&
                 std::abs((b.y + b.height / 2) - (m.y + m.height / 2)) <= 2;
        }, 5)) << FrameOf(box) << " over " << m;
        checked = true;
        about->cmdClose.activate();
      },
      300);
  f.mnuAbout->Activate();  // returns when the box closes
  EXPECT_TRUE(checked);
  f.close();
}

// ------------------------------------------------------------ further copies of the program

namespace {

// The main window of a running copy, once the window manager has framed it.
::Window FramedWindowOf(zlv_test::ProgramCopy& copy) {
  const std::string id = copy.Window();
  if (id.empty()) return 0;
  const ::Window w = std::stoul(id);
  return WaitUntil([&] { return Framed(w); }, 10) ? w : 0;
}

}  // namespace

// A copy started while another runs at the place it would take (the stored one, or the
// centre on a first start) comes 30 pixels down and to the right; the next one further.
TEST_F(WindowManagerTest, FurtherCopiesCascadeFromATakenPlace) {
  struct Case {
    const char* name;
    std::optional<std::string> ini;
  };
  const Case cases[] = {{"stored place", "[Options]\nTop=1500\nLeft=3000\nWidth=12000\nHeight=9000\n"},
                        {"first start", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = zlv_test::ProgramFolderWith(c.ini.value_or(""));
    if (!c.ini) g_remove((folder + "/config.ini").c_str());
    const std::string display = zlv_test::TestDisplay();
    zlv_test::ProgramCopy first(folder, display);
    const ::Window a = FramedWindowOf(first);
    ASSERT_NE(a, 0u);
    Rect at{};
    // Settled at its start size and place: the stored place, or one that stays.
    const Rect wantSize = c.ini ? Rect{200, 100, 800, 600} : Rect{0, 0, 704, 378};
    ASSERT_TRUE(WaitUntil([&] {
      const Rect r = FrameOf(a);
      Pump(0.3);
      at = FrameOf(a);
      return r == at && at.width == wantSize.width && at.height == wantSize.height &&
             (!c.ini || (at.x == wantSize.x && at.y == wantSize.y));
    }, 15)) << FrameOf(a);
    zlv_test::ProgramCopy second(folder, display);
    const ::Window b = FramedWindowOf(second);
    ASSERT_NE(b, 0u);
    EXPECT_TRUE(WaitUntil([&] { return FrameOf(b).x == at.x + 30 && FrameOf(b).y == at.y + 30; }, 10))
        << FrameOf(b) << " after " << at;
    zlv_test::ProgramCopy third(folder, display);
    const ::Window t = FramedWindowOf(third);
    ASSERT_NE(t, 0u);
    EXPECT_TRUE(WaitUntil([&] { return FrameOf(t).x == at.x + 60 && FrameOf(t).y == at.y + 60; }, 10))
        << FrameOf(t) << " after " << at;
    EXPECT_EQ(FrameOf(a), at) << "the first copy stays where it was";
  }
}

ZLV_GUI_TEST_MAIN()
