#include "platform/window_frame.h"

#include <gdkmm/display.h>
#include <gdkmm/monitor.h>
#include <gdkmm/surface.h>
#include <giomm/listmodel.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "platform/twips.h"
#include "platform/x11_window.h"

#ifdef ZLV_HAVE_X11
#include <X11/Xutil.h>
#endif

namespace zlv {

std::optional<ScreenPosition> GetScreenPosition(const Gtk::Window& window) {
#ifdef ZLV_HAVE_X11
  Display* dpy;
  Window xid;
  if (!window.get_mapped() || !X11Handles(window, &dpy, &xid)) return std::nullopt;
  int x = 0, y = 0;
  Window child;
  if (!XTranslateCoordinates(dpy, xid, DefaultRootWindow(dpy), 0, 0, &x, &y, &child)) return std::nullopt;
  // The server's pixels, as logical ones: the monitors and the window's size are in those.
  const int scale = std::max(1, window.get_scale_factor());
  const Extents e = FrameExtents(window);
  return ScreenPosition{PixelsToTwips(x / scale - e.left), PixelsToTwips(y / scale - e.top)};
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
  const int scale = std::max(1, window.get_scale_factor());
  XMoveWindow(dpy, xid, TwipsToPixels(pos.left) * scale, TwipsToPixels(pos.top) * scale);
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

namespace {

Gdk::Rectangle WorkAreaOf(const Glib::RefPtr<const Gdk::Monitor>& monitor) {
  Gdk::Rectangle g;
  monitor->get_geometry(g);
#ifdef ZLV_HAVE_X11
  if (GDK_IS_X11_MONITOR(monitor->gobj())) {
    GdkRectangle area;
    gdk_x11_monitor_get_workarea(const_cast<GdkMonitor*>(monitor->gobj()), &area);
    if (area.width > 0 && area.height > 0) return Gdk::Rectangle(area.x, area.y, area.width, area.height);
  }
#endif
  return g;
}

}  // namespace

std::optional<TwipsRect> WorkAreaAt(const Gtk::Window& window, const std::optional<ScreenPosition>& place) {
  auto display = window.get_display();
  if (!display) return std::nullopt;
  auto monitors = display->get_monitors();
  Glib::RefPtr<const Gdk::Monitor> chosen, first;
  for (guint i = 0; i < monitors->get_n_items() && !chosen; ++i) {
    auto m = std::dynamic_pointer_cast<Gdk::Monitor>(std::const_pointer_cast<Glib::ObjectBase>(monitors->get_object(i)));
    if (!m) continue;
    if (!first) first = m;
    if (!place || !std::isfinite(place->left) || !std::isfinite(place->top)) continue;
    Gdk::Rectangle g;
    m->get_geometry(g);
    const double x = place->left / kTwipsPerPixel, y = place->top / kTwipsPerPixel;
    if (x >= g.get_x() && x < g.get_x() + g.get_width() && y >= g.get_y() && y < g.get_y() + g.get_height()) chosen = m;
  }
  if (!chosen) {
    auto surface = const_cast<Gtk::Window&>(window).get_surface();
    if (surface && window.get_mapped()) chosen = display->get_monitor_at_surface(surface);
  }
  if (!chosen) chosen = first;
  if (!chosen) return std::nullopt;
  const Gdk::Rectangle a = WorkAreaOf(chosen);
  return TwipsRect{PixelsToTwips(a.get_x()), PixelsToTwips(a.get_y()), PixelsToTwips(a.get_width()),
                   PixelsToTwips(a.get_height())};
}

std::optional<ScreenPosition> CentredOnMonitor(const Gtk::Window& window, float width, float height) {
#ifdef ZLV_HAVE_X11
  auto surface = const_cast<Gtk::Window&>(window).get_surface();
  auto display = window.get_display();
  if (!surface || !display || !GDK_IS_X11_SURFACE(surface->gobj())) return std::nullopt;
  auto monitor = display->get_monitor_at_surface(surface);
  if (!monitor) return std::nullopt;
  // The work area leaves out the panels a desktop keeps along the edges.
  const GdkRectangle area = *WorkAreaOf(monitor).gobj();
  const double w = width / kTwipsPerPixel, h = height / kTwipsPerPixel;
  // A window larger than the area keeps its top-left corner on it.
  const double x = area.x + std::max(0.0, (area.width - w) / 2), y = area.y + std::max(0.0, (area.height - h) / 2);
  return ScreenPosition{PixelsToTwips(std::floor(x)), PixelsToTwips(std::floor(y))};
#else
  (void)window;
  (void)width;
  (void)height;
  return std::nullopt;
#endif
}

void CentreOverOwner(Gtk::Window& box, Gtk::Window* over) {
  Gtk::Window* b = &box;
  box.signal_map().connect(
      [b, over] {
        WhenFramed(*b, [b, over] {
          Gtk::Window* owner = over ? over : b->get_transient_for();
          if (!owner) return;
          const auto at = GetScreenPosition(*owner);
          if (!at) return;
          ScreenPosition p{at->left + (OuterWidth(*owner) - OuterWidth(*b)) / 2,
                           at->top + (OuterHeight(*owner) - OuterHeight(*b)) / 2};
          // A box larger than its owner keeps its title bar on the owner's work area.
          if (const auto area = WorkAreaAt(*owner, at)) {
            p.left = std::max(area->left, std::min(p.left, area->left + area->width - OuterWidth(*b)));
            p.top = std::max(area->top, std::min(p.top, area->top + area->height - OuterHeight(*b)));
          }
          MoveToScreenPosition(*b, p);
        });
      },
      true);
}

#ifdef ZLV_HAVE_X11
namespace {

// The program and class names the toolkit gives every window of one program.
std::optional<std::pair<std::string, std::string>> ClassOf(Display* dpy, Window xid) {
  XClassHint hint{nullptr, nullptr};
  if (!XGetClassHint(dpy, xid, &hint)) return std::nullopt;
  std::pair<std::string, std::string> out{hint.res_name ? hint.res_name : "", hint.res_class ? hint.res_class : ""};
  if (hint.res_name) XFree(hint.res_name);
  if (hint.res_class) XFree(hint.res_class);
  return out;
}

long FrameExtentProperty(Display* dpy, Window xid, int index) {
  const Atom prop = XInternAtom(dpy, "_NET_FRAME_EXTENTS", True);
  if (prop == None) return 0;
  Atom type;
  int format;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  long v = 0;
  if (XGetWindowProperty(dpy, xid, prop, 0, 4, False, XA_CARDINAL, &type, &format, &n, &after, &data) == Success &&
      data && n == 4 && format == 32)
    v = reinterpret_cast<long*>(data)[index];
  if (data) XFree(data);
  return v;
}

// Looks through the top-level windows, and the frames a window manager puts around
// them, for a shown window of the class with its frame at about (x, y).
bool FindAt(Display* dpy, Window parent, int depth, Window self, const std::pair<std::string, std::string>& cls,
            int x, int y) {
  Window root_ret, parent_ret, *children = nullptr;
  unsigned n = 0;
  if (!XQueryTree(dpy, parent, &root_ret, &parent_ret, &children, &n)) return false;
  bool found = false;
  for (unsigned i = 0; i < n && !found; ++i) {
    const Window c = children[i];
    if (c == self) continue;
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, c, &a) || a.map_state != IsViewable) continue;
    if (auto theirs = ClassOf(dpy, c)) {
      if (*theirs != cls) continue;
      int cx = 0, cy = 0;
      Window child;
      if (!XTranslateCoordinates(dpy, c, DefaultRootWindow(dpy), 0, 0, &cx, &cy, &child)) continue;
      cx -= static_cast<int>(FrameExtentProperty(dpy, c, 0));
      cy -= static_cast<int>(FrameExtentProperty(dpy, c, 2));
      // About the same place: within a few pixels, as a frame drawn differently leaves it.
      found = std::abs(cx - x) <= 8 && std::abs(cy - y) <= 8;
    } else if (depth > 0) {
      found = FindAt(dpy, c, depth - 1, self, cls, x, y);
    }
  }
  if (children) XFree(children);
  return found;
}

}  // namespace
#endif

bool OtherCopyAt(const Gtk::Window& window, const ScreenPosition& pos) {
#ifdef ZLV_HAVE_X11
  Display* dpy;
  Window xid;
  if (!X11Handles(window, &dpy, &xid)) return false;
  const auto mine = ClassOf(dpy, xid);
  if (!mine || !std::isfinite(pos.left) || !std::isfinite(pos.top)) return false;
  // Other programs' windows may go while they are looked at.
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(const_cast<Gtk::Window&>(window).gobj()));
  gdk_x11_display_error_trap_push(display);
  const bool found =
      FindAt(dpy, DefaultRootWindow(dpy), 2, xid, *mine, TwipsToPixels(pos.left), TwipsToPixels(pos.top));
  gdk_x11_display_error_trap_pop_ignored(display);
  return found;
#else
  (void)window;
  (void)pos;
  return false;
#endif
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
