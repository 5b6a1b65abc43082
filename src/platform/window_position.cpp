#include "platform/window_frame.h"

#include <gdkmm/display.h>
#include <gdkmm/monitor.h>
#include <gdkmm/surface.h>
#include <giomm/listmodel.h>

#include <cmath>
#include <functional>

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
  // X positions are 16-bit; anything beyond cannot be asked for.
  if (!(std::fabs(pos.left / kTwipsPerPixel) <= 32767) || !(std::fabs(pos.top / kTwipsPerPixel) <= 32767))
    return false;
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
  if (!std::isfinite(pos.left) || !std::isfinite(pos.top)) return false;
  auto monitors = display->get_monitors();
  // In pixels, without rounding to int: a stored place far beyond any screen must not
  // wrap round onto one.
  const double x = static_cast<double>(pos.left) / kTwipsPerPixel, y = static_cast<double>(pos.top) / kTwipsPerPixel;
  const double w = std::isfinite(width) ? std::max(1.0, static_cast<double>(width) / kTwipsPerPixel) : 1.0;
  (void)height;  // the test is on the top edge: that is where the window is grabbed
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

#ifdef ZLV_HAVE_X11
namespace {

constexpr const char* kWatchKey = "zlv-frame-watch";
// A window manager that never frames the window must not hold its place back for good.
constexpr guint kFrameWaitMs = 3000;

struct FrameWatch {
  GObject* window = nullptr;
  GdkDisplay* display = nullptr;
  Window xid = 0;
  Atom extents = None;
  gulong handler = 0;
  guint source = 0;
  std::function<void()> then;
  ~FrameWatch() {
    if (handler) g_signal_handler_disconnect(display, handler);
    if (source) g_source_remove(source);
  }
};

gboolean Fire(gpointer data) {
  auto* w = static_cast<FrameWatch*>(data);
  w->source = 0;  // this source ends with the return below
  std::function<void()> then = std::move(w->then);
  g_object_set_data(w->window, kWatchKey, nullptr);  // frees the watch
  if (then) then();
  return G_SOURCE_REMOVE;
}

void FireSoon(FrameWatch* w, guint delayMs) {
  if (w->source) g_source_remove(w->source);
  w->source = delayMs ? g_timeout_add(delayMs, Fire, w) : g_idle_add(Fire, w);
}

gboolean OnXEvent(GdkX11Display*, gpointer xevent, gpointer data) {
  auto* w = static_cast<FrameWatch*>(data);
  const auto* ev = static_cast<const XEvent*>(xevent);
  if (ev && ev->type == PropertyNotify && ev->xproperty.window == w->xid && ev->xproperty.atom == w->extents) {
    g_signal_handler_disconnect(w->display, w->handler);
    w->handler = 0;
    // Out of the event dispatch: the caller may resize and move the window.
    FireSoon(w, 0);
  }
  return FALSE;
}

bool HasProperty(Display* dpy, Window xid, Atom prop) {
  Atom type = None;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  const bool ok = XGetWindowProperty(dpy, xid, prop, 0, 0, False, AnyPropertyType, &type, &format, &n, &after,
                                     &data) == Success;
  if (data) XFree(data);
  return ok && type != None;
}

}  // namespace
#endif

void WhenFramed(Gtk::Window& window, std::function<void()> then) {
#ifdef ZLV_HAVE_X11
  Display* dpy;
  Window xid;
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window.gobj()));
  if (X11Handles(window, &dpy, &xid) && GDK_IS_X11_DISPLAY(display)) {
    GdkX11Screen* screen = gdk_x11_display_get_screen(display);
    const Atom extents = XInternAtom(dpy, "_NET_FRAME_EXTENTS", False);
    if (gdk_x11_screen_supports_net_wm_hint(screen, "_NET_FRAME_EXTENTS") && !HasProperty(dpy, xid, extents)) {
      auto* w = new FrameWatch;
      w->window = G_OBJECT(window.gobj());
      w->display = display;
      w->xid = xid;
      w->extents = extents;
      w->then = std::move(then);
      // Replaces (and so ends) an earlier watch of the same window.
      g_object_set_data_full(w->window, kWatchKey, w, [](gpointer d) { delete static_cast<FrameWatch*>(d); });
      w->handler = g_signal_connect(display, "xevent", G_CALLBACK(OnXEvent), w);
      FireSoon(w, kFrameWaitMs);
      return;
    }
  }
#endif
  then();
}

}  // namespace zlv
