#include "platform/window_frame.h"

#include <gdkmm/display.h>
#include <gdkmm/monitor.h>
#include <gdkmm/surface.h>
#include <gdkmm/toplevel.h>
#include <giomm/listmodel.h>

#include <cmath>

#include "platform/twips.h"

#ifdef ZLV_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>
#endif

namespace zlv {
namespace {

struct Extents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

#ifdef ZLV_HAVE_X11
bool X11Handles(const Gtk::Window& window, Display** dpy, Window* xid) {
  auto surface = const_cast<Gtk::Window&>(window).get_surface();
  if (!surface) return false;
  GdkSurface* s = surface->gobj();
  if (!GDK_IS_X11_SURFACE(s)) return false;
  *dpy = gdk_x11_display_get_xdisplay(gdk_surface_get_display(s));
  *xid = gdk_x11_surface_get_xid(s);
  return *xid != 0;
}
#endif

// The frame the window manager draws around the window, if any.
Extents FrameExtents(const Gtk::Window& window) {
  Extents e;
#ifdef ZLV_HAVE_X11
  Display* dpy;
  Window xid;
  if (!X11Handles(window, &dpy, &xid)) return e;
  Atom prop = XInternAtom(dpy, "_NET_FRAME_EXTENTS", True);
  if (prop == None) return e;
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(dpy, xid, prop, 0, 4, False, XA_CARDINAL, &type, &format, &n, &after, &data) ==
          Success &&
      data && n == 4 && format == 32) {
    auto* v = reinterpret_cast<long*>(data);
    e = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
  }
  if (data) XFree(data);
#else
  (void)window;
#endif
  return e;
}

int InnerWidthPx(const Gtk::Window& w) {
  const int width = w.get_width();
  if (width > 0) return width;
  int dw = 0, dh = 0;
  w.get_default_size(dw, dh);
  return dw;
}

int InnerHeightPx(const Gtk::Window& w) {
  const int height = w.get_height();
  if (height > 0) return height;
  int dw = 0, dh = 0;
  w.get_default_size(dw, dh);
  return dh;
}

// The size last asked for, which may not have reached the screen yet: setting the
// width and then the height must not undo the width.
void RequestedSize(const Gtk::Window& w, int& width, int& height) {
  w.get_default_size(width, height);
  if (width <= 0) width = InnerWidthPx(w);
  if (height <= 0) height = InnerHeightPx(w);
}

bool Resizable(const Gtk::Window& window) {
  const WindowState s = GetWindowState(window);
  return s == WindowState::Normal;
}

}  // namespace

WindowState GetWindowState(const Gtk::Window& window) {
  if (window.is_maximized() || window.is_fullscreen()) return WindowState::Maximized;
  auto surface = const_cast<Gtk::Window&>(window).get_surface();
  if (auto top = std::dynamic_pointer_cast<Gdk::Toplevel>(surface)) {
    const auto state = top->get_state();
    if ((state & Gdk::Toplevel::State::MINIMIZED) == Gdk::Toplevel::State::MINIMIZED) return WindowState::Minimized;
  }
  return WindowState::Normal;
}

float OuterWidth(const Gtk::Window& window) {
  const Extents e = FrameExtents(window);
  return PixelsToTwips(InnerWidthPx(window) + e.left + e.right);
}

float OuterHeight(const Gtk::Window& window) {
  const Extents e = FrameExtents(window);
  return PixelsToTwips(InnerHeightPx(window) + e.top + e.bottom);
}

bool SetOuterWidth(Gtk::Window& window, float twips) {
  if (!Resizable(window) || !std::isfinite(twips) || twips < 0) return false;
  const Extents e = FrameExtents(window);
  const int w = std::max(1, TwipsToPixels(twips) - e.left - e.right);
  int dw, dh;
  RequestedSize(window, dw, dh);
  window.set_default_size(w, dh);
  return true;
}

bool SetOuterHeight(Gtk::Window& window, float twips) {
  if (!Resizable(window) || !std::isfinite(twips) || twips < 0) return false;
  const Extents e = FrameExtents(window);
  const int h = std::max(1, TwipsToPixels(twips) - e.top - e.bottom);
  int dw, dh;
  RequestedSize(window, dw, dh);
  window.set_default_size(dw, h);
  return true;
}

std::optional<ScreenPosition> GetScreenPosition(const Gtk::Window& window) {
#ifdef ZLV_HAVE_X11
  Display* dpy;
  Window xid;
  if (!window.get_mapped() || !X11Handles(window, &dpy, &xid)) return std::nullopt;
  int x = 0, y = 0;
  Window child;
  if (!XTranslateCoordinates(dpy, xid, DefaultRootWindow(dpy), 0, 0, &x, &y, &child)) return std::nullopt;
  const Extents e = FrameExtents(window);
  return ScreenPosition{PixelsToTwips(x - e.left), PixelsToTwips(y - e.top)};
#else
  (void)window;
  return std::nullopt;
#endif
}

bool MoveToScreenPosition(Gtk::Window& window, const ScreenPosition& pos) {
#ifdef ZLV_HAVE_X11
  Display* dpy;
  Window xid;
  if (!X11Handles(window, &dpy, &xid)) return false;
  // With the default north-west gravity a window manager takes the requested place as
  // the frame's; without one there is no frame and the two are the same.
  XMoveWindow(dpy, xid, TwipsToPixels(pos.left), TwipsToPixels(pos.top));
  XFlush(dpy);
  return true;
#else
  (void)window;
  (void)pos;
  return false;
#endif
}

bool PositionOnSomeMonitor(const Gtk::Window& window, const ScreenPosition& pos, float width, float height) {
  auto display = window.get_display();
  if (!display) return false;
  auto monitors = display->get_monitors();
  const int x = TwipsToPixels(pos.left), y = TwipsToPixels(pos.top);
  const int w = std::max(1, TwipsToPixels(width)), h = std::max(1, TwipsToPixels(height));
  for (guint i = 0; i < monitors->get_n_items(); ++i) {
    auto m = std::dynamic_pointer_cast<Gdk::Monitor>(std::const_pointer_cast<Glib::ObjectBase>(monitors->get_object(i)));
    if (!m) continue;
    Gdk::Rectangle g;
    m->get_geometry(g);
    // Enough of the window to grab it: its top edge within the monitor, and some width.
    const bool overlaps_x = x + w > g.get_x() + 16 && x < g.get_x() + g.get_width() - 16;
    const bool top_inside = y >= g.get_y() && y < g.get_y() + g.get_height() - 16;
    if (overlaps_x && top_inside) return true;
  }
  return false;
}

}  // namespace zlv
