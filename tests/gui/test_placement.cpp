// Where our windows open on a high-density screen (window scale 2): the main window
// centred on the screen, and About, Internet Options, View Source and Downloads centred
// over it.
#include <glibmm/main.h>

#include <memory>
#include <string>

#include "about/frm_about.h"
#include "mainwindow/frm_main.h"
#include "options/frm_options.h"
#include "reading/frm_source.h"
#include "support/gui_test.h"
#include "support/loopback_server.h"

// After the toolkit's headers: Xlib's macros would break them.
#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>

using namespace zlv;
using zlv_test::WaitUntil;

namespace {

struct Centre {
  int x = 0, y = 0, width = 0, height = 0;
};

// The window's centre and size in the X server's own pixels, whatever the program
// thinks of them.
Centre ServerCentre(const Gtk::Window& window) {
  Display* dpy = gdk_x11_display_get_xdisplay(GDK_X11_DISPLAY(window.get_display()->gobj()));
  const Window xid = zlv_test::XWindowOf(window);
  int x = 0, y = 0;
  ::Window child, root;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  XGetGeometry(dpy, xid, &root, &x, &y, &w, &h, &border, &depth);
  XTranslateCoordinates(dpy, xid, DefaultRootWindow(dpy), 0, 0, &x, &y, &child);
  return {x + int(w) / 2, y + int(h) / 2, int(w), int(h)};
}

void ExpectCentredOver(const Gtk::Window& box, const Gtk::Window& owner) {
  const Centre b = ServerCentre(box), o = ServerCentre(owner);
  EXPECT_NEAR(b.x, o.x, 4);
  EXPECT_NEAR(b.y, o.y, 4);
}

bool Placed(Gtk::Window& w, const Gtk::Window& over) {
  return WaitUntil(
      [&] {
        if (!w.get_mapped()) return false;
        const Centre b = ServerCentre(w), o = ServerCentre(over);
        return std::abs(b.x - o.x) <= 4 && std::abs(b.y - o.y) <= 4;
      },
      3);
}

}  // namespace

TEST(Placement, OurWindowsOpenCentredAtScale2) {
  ASSERT_EQ(std::string(g_getenv("GDK_SCALE") ? g_getenv("GDK_SCALE") : ""), "2");
  auto f = std::make_unique<frmMain>(frmMain::DefaultSteps());
  f->Form_Load();
  f->present();
  ASSERT_TRUE(WaitUntil([&] { return f->get_mapped() && f->ClientWidth() > 0; }));
  zlv_test::Pump(0.5);
  ASSERT_EQ(f->get_scale_factor(), 2);

  // A first start: the main window in the middle of the screen.
  const Centre main = ServerCentre(*f);
  Display* dpy = gdk_x11_display_get_xdisplay(GDK_X11_DISPLAY(f->get_display()->gobj()));
  EXPECT_NEAR(main.x, DisplayWidth(dpy, DefaultScreen(dpy)) / 2, 4);
  EXPECT_NEAR(main.y, DisplayHeight(dpy, DefaultScreen(dpy)) / 2, 4);

  {
    SCOPED_TRACE("About");
    bool checked = false;
    Glib::signal_timeout().connect_once(
        [&] {
          auto* about = dynamic_cast<frmAbout*>(zlv_test::ShownWindowNamed("frmAbout"));
          if (about) {
            EXPECT_TRUE(Placed(*about, *f));
            ExpectCentredOver(*about, *f);
            about->hide();
          }
          checked = about != nullptr;
        },
        500);
    f->mnuAbout_Click();
    EXPECT_TRUE(checked);
  }
  {
    SCOPED_TRACE("Internet Options");
    f->mnuInternetOptions_Click();
    ASSERT_TRUE(f->optionsWindow);
    EXPECT_TRUE(Placed(*f->optionsWindow, *f));
    ExpectCentredOver(*f->optionsWindow, *f);
    f->optionsWindow->hide();
  }
  {
    SCOPED_TRACE("View Source");
    f->ViewSource_Click(Pane::Top);
    ASSERT_TRUE(WaitUntil([&] { return f->sourceWindow && f->sourceWindow->get_mapped(); }));
    EXPECT_TRUE(Placed(*f->sourceWindow, *f));
    ExpectCentredOver(*f->sourceWindow, *f);
    // About two thirds of the main window each way.
    const Centre source = ServerCentre(*f->sourceWindow);
    EXPECT_NEAR(source.width, main.width * 2 / 3, main.width / 20);
    EXPECT_NEAR(source.height, main.height * 2 / 3, main.height / 20);
    EXPECT_EQ(f->sourceWindow->get_transient_for(), nullptr);  // a window of its own
  }
  {
    SCOPED_TRACE("Downloads");
    zlv_test::LoopbackServer server;
    server.Serve("/file", {"some bytes", "application/octet-stream",
                           {{"Content-Disposition", "attachment; filename=\"placed.bin\""}}});
    f->WB1.Navigate(server.URI("/file"));
    Gtk::Window* list = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (list = zlv_test::ShownWindowNamed("Downloads")) != nullptr; }, 15));
    EXPECT_TRUE(Placed(*list, *f));
    ExpectCentredOver(*list, *f);
    list->hide();
  }
  f->close();
  zlv_test::Pump(0.2);
}

ZLV_GUI_TEST_MAIN()
