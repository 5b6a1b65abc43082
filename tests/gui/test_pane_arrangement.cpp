// How the panes share the window: one pane full height and back, and the panes side by
// side with a vertical separator, driven by real keys and the real pointer under a
// window manager; and a restart that keeps the side-by-side choice.
#include <glib/gstdio.h>
#include <signal.h>

#include <cmath>
#include <string>
#include <vector>

#include "mainwindow/drag.h"
#include "mainwindow/frm_main.h"
#include "settings/module1.h"
#include "support/gui_test.h"
#include "support/loopback_server.h"
#include "support/panes.h"
#include "support/program_copy.h"
#include "support/shown_main_window.h"

using namespace zlv;
using zlv_test::Pump;
using zlv_test::WaitUntil;
using zlv_test::Xdo;

namespace {

bool SameRect(const TwipsRect& a, const TwipsRect& b) {
  return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

std::string Show(const TwipsRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

// A picture of the whole screen, for a person to look at, when ZLV_SHOTS names a folder.
void Screenshot(const std::string& display, const std::string& name) {
  const char* folder = g_getenv("ZLV_SHOTS");
  if (!folder) return;
  zlv_test::RunProgram({"import", "-display", display, "-window", "root", std::string(folder) + "/" + name + ".png"});
}

// The check mark of the pane's Full Height: its "full-height" action's state.
bool FullHeightChecked(frmMain& f, Pane p) {
  bool on = false;
  f.View(p).Action("full-height")->get_state(on);
  return on;
}

struct Window {
  frmMain f;
  std::string xid;
  std::vector<int> held;

  explicit Window(frmMain::Steps steps = {}) : f(std::move(steps)) {
    f.present();
    EXPECT_TRUE(WaitUntil([&] { return f.get_mapped() && f.ClientHeight() > 0; }));
    Pump(0.3);
    xid = std::to_string(zlv_test::XWindowOf(f));
    Focus();
  }
  ~Window() {
    for (int b : held) Xdo({"mouseup", std::to_string(b)});
    f.close();
    Pump(0.05);
  }
  void Focus() { Xdo({"windowactivate", "--sync", xid}); }
  bool Key(const std::string& keys) {
    Focus();
    const bool ok = zlv_test::Key(keys);
    Pump(0.2);
    return ok;
  }
  bool Open(Pane p, const std::string& page) {
    WebBrowser& wb = *f.Controls(p).WB;
    wb.Navigate(zlv_test::FixtureURI(page));
    return WaitUntil([&] { return wb.LocationURL() == zlv_test::FixtureURI(page) && !webkit_web_view_is_loading(wb.view()); });
  }
  TwipsRect Rect(Gtk::Widget& w) { return f.client.Rect(w).value_or(TwipsRect{-1, -1, -1, -1}); }
  TwipsRect Page(Pane p) { return Rect(f.Controls(p).WB->widget()); }
  // Moves the real pointer to a point of the area that holds the panes, in its pixels.
  void MoveTo(double x, double y) {
    zlv_test::PointerTo(f, f.client, x, y);
    Pump(0.15);
  }
  void Down() {
    Xdo({"mousedown", "1"});
    held.push_back(1);
    Pump(0.1);
  }
  void Up() {
    Xdo({"mouseup", "1"});
    std::erase(held, 1);
    Pump(0.1);
  }
  bool Dimmed(Pane p) { return f.StatusBar.Panels(f.Controls(p).titlePanel)->label.has_css_class("zlv-dimmed"); }
};

// Everything the designed layout places, to compare before and after.
struct Placed {
  std::vector<TwipsRect> rects;
  std::vector<bool> shown;
  static Placed Of(Window& w) {
    Placed p;
    frmMain& f = w.f;
    Gtk::Widget* ws[] = {&f.WB1.widget(), &f.WB2.widget(), &f.picSeperator, &f.picTNavigateBox, &f.picBNavigateBox};
    for (Gtk::Widget* x : ws) {
      p.rects.push_back(w.Rect(*x));
      p.shown.push_back(x->get_visible());
    }
    for (TwipsContainer* strip : {&f.TopControls, &f.BottomControls}) {
      p.rects.push_back(f.picSeperator.Rect(*strip).value_or(TwipsRect{-1, -1, -1, -1}));
      p.shown.push_back(strip->get_visible());
    }
    return p;
  }
  void ExpectSame(const Placed& o) const {
    for (size_t i = 0; i < rects.size(); ++i) {
      EXPECT_TRUE(SameRect(rects[i], o.rects[i])) << i << ": " << Show(rects[i]) << " then " << Show(o.rects[i]);
      EXPECT_EQ(shown[i], o.shown[i]) << i;
    }
  }
};

}  // namespace

// Ctrl+Shift+Up gives the top pane the window, Ctrl+Shift+Down the bottom pane; the same
// key again, and the separator and both panes are back to the pixel. No drag meanwhile.
TEST(FullHeight, KeysGiveAPaneTheWindowAndTheSeparatorComesBackToThePixel) {
  Window w;
  frmMain& f = w.f;
  ASSERT_TRUE(w.Open(Pane::Top, "a.html"));
  ASSERT_TRUE(w.Open(Pane::Bottom, "b.html"));
  const Placed before = Placed::Of(w);
  const TwipsRect sep = w.Rect(f.picSeperator);

  const struct {
    const char* keys;
    Pane pane;
  } cases[] = {{"ctrl+shift+Up", Pane::Top}, {"ctrl+shift+Down", Pane::Bottom}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    const Pane other = frmMain::Other(c.pane);
    ASSERT_TRUE(w.Key(c.keys));
    ASSERT_TRUE(WaitUntil([&] { return f.FullHeightPane() == c.pane; }, 5));
    Pump(0.2);
    EXPECT_TRUE(SameRect(w.Page(c.pane), {0, 0, f.ClientWidth(), f.ClientHeight() - f.StatusBar.Height()}))
        << Show(w.Page(c.pane));
    EXPECT_FALSE(f.Controls(other).WB->widget().get_visible());
    EXPECT_FALSE(f.picSeperator.get_visible());
    EXPECT_TRUE(FullHeightChecked(f, c.pane));
    // The status bar keeps both title panels; the hidden pane's is dimmed.
    EXPECT_TRUE(f.StatusBar.widget().get_visible());
    EXPECT_TRUE(w.Dimmed(other));
    EXPECT_FALSE(w.Dimmed(c.pane));
    EXPECT_EQ(f.FocusedPane(), c.pane);
    zlv_test::WaitForFrame(f);
    Screenshot(zlv_test::TestDisplay(), std::string("full-height-") + zlv_test::Name(c.pane));

    // A drag where the separator was, or from the program, moves nothing.
    w.MoveTo(sep.width / 30, sep.top / 15 + 1);
    w.Down();
    w.MoveTo(sep.width / 30, sep.top / 15 + 61);
    w.Up();
    f.ApplyDrag(kLeftButton, 300);
    EXPECT_TRUE(SameRect(w.Rect(f.picSeperator), sep)) << Show(w.Rect(f.picSeperator));

    // The navigate box opens at the far edge of the pane that has the window.
    f.View(c.pane).OpenNavigateBox();
    const TwipsRect box = w.Rect(*f.Controls(c.pane).picNavigateBox);
    EXPECT_EQ(c.pane == Pane::Top ? box.top + box.height : box.top,
              c.pane == Pane::Top ? f.ClientHeight() - f.StatusBar.Height() : 0);
    f.View(c.pane).CloseNavigateBox();

    ASSERT_TRUE(w.Key(c.keys));
    ASSERT_TRUE(WaitUntil([&] { return !f.FullHeightPane(); }, 5));
    Pump(0.2);
    Placed::Of(w).ExpectSame(before);
    EXPECT_FALSE(w.Dimmed(other));
  }

  // The other pane's key hands the window over; its own key again gives both back.
  ASSERT_TRUE(w.Key("ctrl+shift+Up"));
  ASSERT_TRUE(WaitUntil([&] { return f.FullHeightPane() == Pane::Top; }, 5));
  ASSERT_TRUE(w.Key("ctrl+shift+Down"));
  ASSERT_TRUE(WaitUntil([&] { return f.FullHeightPane() == Pane::Bottom; }, 5));
  EXPECT_FALSE(f.WB1.widget().get_visible());
  EXPECT_TRUE(w.Dimmed(Pane::Top));
  // From the pane's own menu, as from its key.
  f.mnuFullHeight[1]->Activate();
  ASSERT_FALSE(f.FullHeightPane());
  Pump(0.2);
  Placed::Of(w).ExpectSame(before);

  // Dragged off the whole pixels, with the strips shown and a resize meanwhile, the
  // separator is still where it was.
  f.ApplyDrag(kLeftButton, 607);
  f.mnuShowButtons->Activate();
  const Placed withStrips = Placed::Of(w);
  f.mnuFullHeight[0]->Activate();
  Xdo({"windowsize", w.xid, std::to_string(f.get_width() + 40), std::to_string(f.get_height())});
  ASSERT_TRUE(WaitUntil([&] { return w.Page(Pane::Top).width == f.ClientWidth() && f.ClientWidth() > before.rects[0].width; }, 5));
  Xdo({"windowsize", w.xid, std::to_string(f.get_width() - 40), std::to_string(f.get_height())});
  ASSERT_TRUE(WaitUntil([&] { return f.ClientWidth() == before.rects[0].width; }, 5));
  f.mnuFullHeight[0]->Activate();
  Pump(0.2);
  Placed::Of(w).ExpectSame(withStrips);
  f.mnuShowButtons->Activate();
}

// What the close stores as TopBar while one pane has the window is the place before.
TEST(FullHeight, TheStoredSeparatorIsThePlaceBefore) {
  g_unlink(ConfigPath().c_str());
  float top = 0;
  {
    Window w({nullptr, nullptr, [](frmMain& f) { f.SaveSize(); }, nullptr});
    w.f.ApplyDrag(kLeftButton, 600);
    top = w.Rect(w.f.picSeperator).top;
    w.f.mnuFullHeight[1]->Activate();
    ASSERT_EQ(w.f.FullHeightPane(), Pane::Bottom);
  }
  const std::string ini = zlv_test::ReadFile(ConfigPath());
  EXPECT_EQ(zlv_test::EntryValue(ini, "TopBar"), std::to_string(static_cast<int>(top))) << ini;
}

// Ctrl+Shift+O: the panes left and right of a vertical separator, strips and navigate
// boxes at each pane's top, the status bar as it was; again, and the designed layout is
// back exactly. At the window's minimum size too.
TEST(SideBySide, KeyTurnsThePanesAndTurnsThemBackExactly) {
  Window w;
  frmMain& f = w.f;
  ASSERT_TRUE(w.Open(Pane::Top, "a.html"));
  ASSERT_TRUE(w.Open(Pane::Bottom, "b.html"));
  f.mnuShowButtons->Activate();
  const Placed before = Placed::Of(w);
  const int width = f.get_width(), height = f.get_height();
  std::vector<float> panels;
  for (int i = 1; i <= 4; ++i) panels.push_back(f.StatusBar.Panels(i)->Left);

  ASSERT_TRUE(w.Key("ctrl+shift+o"));
  ASSERT_TRUE(WaitUntil([&] { return f.SideBySide(); }, 5));
  EXPECT_TRUE(f.mnuSideBySide->Checked());
  // The window's minimum size, as the window manager lets it shrink.
  Xdo({"windowsize", w.xid, "300", "200"});
  ASSERT_TRUE(WaitUntil([&] { return f.Width() == kMinClientWidth && f.Height() == kMinClientHeight; }, 5))
      << f.Width() << " x " << f.Height();
  Pump(0.3);
  Screenshot(zlv_test::TestDisplay(), "side-by-side-minimum");
  for (int size : {0, 1}) {
    SCOPED_TRACE(size ? "larger" : "minimum");
    if (size) {
      Xdo({"windowsize", w.xid, "1400", "1000"});
      ASSERT_TRUE(WaitUntil([&] { return f.Width() > kMinClientWidth; }, 5));
      Pump(0.3);
    }
    const float cw = f.ClientWidth(), area = f.ClientHeight() - f.StatusBar.Height();
    const TwipsRect sep = w.Rect(f.picSideSeparator), left = w.Page(Pane::Top), right = w.Page(Pane::Bottom);
    EXPECT_TRUE(f.picSideSeparator.get_visible());
    EXPECT_FALSE(f.picSeperator.get_visible());
    EXPECT_EQ(sep.top, 0);
    EXPECT_EQ(sep.height, area);
    EXPECT_EQ(sep.width, frmMain::kSeparatorThin);
    EXPECT_GE(sep.left, 1500);
    EXPECT_LE(sep.left, f.Width() - 2000);
    EXPECT_TRUE(SameRect(left, {0, kSideStripHeight, sep.left, area - kSideStripHeight})) << Show(left);
    EXPECT_TRUE(SameRect(right, {sep.left + sep.width, kSideStripHeight, cw - sep.left - sep.width, area - kSideStripHeight}))
        << Show(right);
    for (Pane p : kPanes) {
      const TwipsRect strip = w.Rect(*f.Controls(p).strip), page = w.Page(p);
      EXPECT_TRUE(f.Controls(p).strip->get_visible());
      EXPECT_EQ(strip.left, page.left);
      EXPECT_EQ(strip.top, 0);
      EXPECT_EQ(strip.top + strip.height, page.top);
      // The navigate box opens at the pane's top, over the pane.
      f.View(p).OpenNavigateBox();
      const TwipsRect box = w.Rect(*f.Controls(p).picNavigateBox);
      EXPECT_EQ(box.top, page.top);
      EXPECT_GE(box.left, page.left);
      EXPECT_LE(box.left + box.width / 2, page.left + page.width);
    }
    if (!size) {
      zlv_test::WaitForFrame(f);
      Pump(0.2);
      Screenshot(zlv_test::TestDisplay(), "side-by-side-minimum-boxes");
    }
    for (Pane p : kPanes) f.View(p).CloseNavigateBox();
  }
  // The status bar keeps its four panels, the left pane's first.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(f.StatusBar.Panels(i)->Left, panels[i - 1]) << i;
  EXPECT_EQ(f.StatusBar.Panels(1)->Text().rfind("Page A", 0), 0u) << f.StatusBar.Panels(1)->Text();
  EXPECT_TRUE(WaitUntil([&] { return f.StatusBar.Panels(3)->Text().rfind("Page B?", 0) == 0; }, 5))
      << f.StatusBar.Panels(3)->Text();

  // One pane full width, side by side, and back.
  ASSERT_TRUE(w.Key("ctrl+shift+Down"));
  ASSERT_TRUE(WaitUntil([&] { return f.FullHeightPane() == Pane::Bottom; }, 5));
  EXPECT_FALSE(f.picSideSeparator.get_visible());
  EXPECT_FALSE(f.TopControls.get_visible());
  EXPECT_EQ(w.Page(Pane::Bottom).width, f.ClientWidth());
  ASSERT_TRUE(w.Key("ctrl+shift+Down"));
  ASSERT_TRUE(WaitUntil([&] { return !f.FullHeightPane() && f.picSideSeparator.get_visible(); }, 5));

  ASSERT_TRUE(w.Key("ctrl+shift+o"));
  ASSERT_TRUE(WaitUntil([&] { return !f.SideBySide(); }, 5));
  EXPECT_FALSE(f.picSideSeparator.get_visible());
  // At the size it had, the window is laid out exactly as before.
  Xdo({"windowsize", w.xid, std::to_string(width), std::to_string(height)});
  ASSERT_TRUE(WaitUntil([&] { return f.get_width() == width && f.get_height() == height; }, 5));
  Pump(0.3);
  Placed::Of(w).ExpectSame(before);
  EXPECT_EQ(f.picSeperator.Rect(f.BottomControls)->left, f.ClientWidth() - 2355);
  f.mnuShowButtons->Activate();
}

// The vertical separator follows the real pointer, within its limits: at least 1500 from
// the left edge and at most the outer width less 2000.
TEST(SideBySide, TheVerticalSeparatorDragsWithinItsLimits) {
  Window w;
  frmMain& f = w.f;
  f.SideBySide_Click();
  ASSERT_TRUE(f.SideBySide());
  Pump(0.3);
  const TwipsRect start = w.Rect(f.picSideSeparator);
  const double x = start.left / 15 + 1, y = start.height / 30;
  w.MoveTo(x, y);
  w.Down();
  w.MoveTo(x + 40, y);
  EXPECT_TRUE(WaitUntil([&] { return w.Rect(f.picSideSeparator).left == start.left + 600; }, 3))
      << Show(w.Rect(f.picSideSeparator));
  EXPECT_EQ(w.Page(Pane::Top).width, start.left + 600);
  EXPECT_EQ(w.Page(Pane::Bottom).left, start.left + 600 + frmMain::kSeparatorThin);
  w.MoveTo(1, y);
  EXPECT_TRUE(WaitUntil([&] { return w.Rect(f.picSideSeparator).left == 1500; }, 3)) << Show(w.Rect(f.picSideSeparator));
  w.MoveTo(f.client.get_width() - 1, y);
  EXPECT_TRUE(WaitUntil([&] { return w.Rect(f.picSideSeparator).left == f.Width() - 2000; }, 3))
      << Show(w.Rect(f.picSideSeparator)) << " in " << f.Width();
  w.Up();
  // After the release the pointer moves nothing.
  const TwipsRect released = w.Rect(f.picSideSeparator);
  w.MoveTo(x, y);
  EXPECT_TRUE(SameRect(w.Rect(f.picSideSeparator), released));
  // The horizontal separator never moved.
  EXPECT_EQ(w.Rect(f.picSeperator).top, 3240);
  f.SideBySide_Click();
}

// The choice and the vertical separator's place are kept in the options file, and the
// next start stands the panes side by side again, here on a 1920 x 1080 screen.
TEST(SideBySide, ARestartKeepsTheOrientationAndThePlace) {
  zlv_test::FramedDisplay x("1920x1080x24");
  ASSERT_TRUE(x.ready());
  zlv_test::LoopbackServer server;
  auto coloured = [](const char* hex) {
    zlv_test::Answer a;
    a.body = std::string("<!DOCTYPE html><title>C</title><body style='background:#") + hex + "'>";
    return a;
  };
  server.Serve("/red.html", coloured("d02020"));
  server.Serve("/blue.html", coloured("2040d0"));
  // A stored size the first layout must keep: side by side from the start too.
  const std::string folder = zlv_test::ProgramFolderWith("[Options]\nWidth=15000\nHeight=9000\n"),
                    user = zlv_test::MakeUserFolders();
  auto width = [&](const std::string& window) {
    std::string geometry;
    zlv_test::XdoOn(x.name(), {"getwindowgeometry", "--shell", window}, &geometry);
    return std::atoi(zlv_test::EntryValue(geometry, "WIDTH").c_str());
  };
  const std::string options = user + "/XDG_CONFIG_HOME/zelvane/internet-options.ini";
  auto pixel = [&](const std::string& window, double across, double down) { return x.Pixel(window, across, down); };
  auto red = [](const std::string& p) { return p.find("#D02020") != std::string::npos; };
  auto blue = [](const std::string& p) { return p.find("#2040D0") != std::string::npos; };
  const std::vector<std::string> pages = {server.URI("/red.html"), server.URI("/blue.html")};
  int stored = 0;  // the window's width from config.ini, in pixels
  {
    zlv_test::ProgramCopy zlv(folder, x.name(), user, pages);
    const std::string window = zlv.Window();
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(WaitUntil([&] { return red(pixel(window, 0.5, 0.3)) && blue(pixel(window, 0.5, 0.8)); }, 30))
        << pixel(window, 0.5, 0.3) << pixel(window, 0.5, 0.8);
    stored = width(window);
    zlv_test::XdoOn(x.name(), {"windowactivate", "--sync", window});
    zlv_test::XdoOn(x.name(), {"key", "--clearmodifiers", "ctrl+shift+o"});
    EXPECT_TRUE(WaitUntil([&] { return red(pixel(window, 0.2, 0.5)) && blue(pixel(window, 0.8, 0.5)); }, 10));
    EXPECT_NE(zlv_test::ReadFile(options).find("SideBySide=true"), std::string::npos) << "kept at once";
    zlv.Signal(SIGTERM);
    ASSERT_EQ(zlv.Wait(), 0);
  }
  // Not in config.ini's designed keys.
  EXPECT_EQ(zlv_test::ReadFile(folder + "/config.ini").find("SideBySide"), std::string::npos);
  // A place of the user's, as a drag in an earlier run would have left it.
  std::string kept = zlv_test::ReadFile(options);
  kept.replace(kept.find("SeparatorLeft=0"), 15, "SeparatorLeft=6000");
  zlv_test::WriteFile(options, kept);
  zlv_test::ProgramCopy again(folder, x.name(), user, pages);
  const std::string window = again.Window();
  ASSERT_FALSE(window.empty());
  EXPECT_TRUE(WaitUntil([&] { return red(pixel(window, 0.2, 0.5)) && blue(pixel(window, 0.8, 0.5)); }, 30));
  EXPECT_EQ(width(window), stored) << "the stored size, side by side from the start";
  x.Maximize(window);
  // Left of 6000 twips (400 pixels) the left pane, right of it the right one.
  EXPECT_TRUE(WaitUntil([&] {
    return red(pixel(window, 390.0 / 1920, 0.5)) && blue(pixel(window, 420.0 / 1920, 0.5)) &&
           blue(pixel(window, 0.9, 0.5));
  }, 30)) << pixel(window, 390.0 / 1920, 0.5) << pixel(window, 420.0 / 1920, 0.5);
  Pump(0.5);
  Screenshot(x.name(), "side-by-side-1920x1080");
  again.Signal(SIGTERM);
  EXPECT_EQ(again.Wait(), 0);
  EXPECT_NE(zlv_test::ReadFile(options).find("SeparatorLeft=6000"), std::string::npos) << zlv_test::ReadFile(options);
}

ZLV_GUI_TEST_MAIN()
