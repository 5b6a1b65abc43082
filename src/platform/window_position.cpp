#include "platform/window_frame.h"

#include <gdkmm/display.h>
#include <gdkmm/monitor.h>
#include <gdkmm/surface.h>
#include <giomm/listmodel.h>

#include "platform/twips.h"
#include "platform/x11_window.h"

namespace zlv {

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
