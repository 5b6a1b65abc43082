#include "platform/x11_window.h"

#include <algorithm>

#include <cstring>
#include <iterator>
#include <map>
#include <vector>


namespace zlv {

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

namespace {

struct Kept {
  unsigned long xid = 0;
  Extents extents;
};
std::map<const Gtk::Window*, Kept> g_kept;

struct FrameListener {
  Gtk::Window* window;
  std::function<void()> changed;
};
std::vector<FrameListener> g_listeners;

Extents ReadFrameExtents(const Gtk::Window& window, unsigned long* xid_out) {
  Extents e;
#ifdef ZLV_HAVE_X11
  Display* dpy;
  Window xid;
  if (!X11Handles(window, &dpy, &xid)) return e;
  *xid_out = xid;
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
    // The window manager counts the server's pixels; the toolkit's sizes are logical.
    const int scale = std::max(1, window.get_scale_factor());
    e = {static_cast<int>(v[0]) / scale, static_cast<int>(v[1]) / scale, static_cast<int>(v[2]) / scale,
         static_cast<int>(v[3]) / scale};
  }
  if (data) XFree(data);
#else
  (void)window;
  (void)xid_out;
#endif
  return e;
}

#ifdef ZLV_HAVE_X11
// A window manager may put its frame around the window after it has been shown.
gboolean OnXEvent(GdkX11Display*, gpointer xevent, gpointer) {
  auto* ev = static_cast<XEvent*>(xevent);
  if (ev->type != PropertyNotify) return FALSE;
  char* name = XGetAtomName(ev->xproperty.display, ev->xproperty.atom);
  const bool frame = name && std::strcmp(name, "_NET_FRAME_EXTENTS") == 0;
  if (name) XFree(name);
  if (!frame) return FALSE;
  for (auto it = g_kept.begin(); it != g_kept.end();)
    it = it->second.xid == ev->xproperty.window ? g_kept.erase(it) : std::next(it);
  // Told at once, before anything queued on this change (a size waiting for the
  // frame) runs; a listener only asks for sizes, which the toolkit applies later.
  for (const FrameListener& l : std::vector<FrameListener>(g_listeners)) {
    Display* dpy;
    Window xid;
    if (X11Handles(*l.window, &dpy, &xid) && xid == ev->xproperty.window) l.changed();
  }
  return FALSE;
}

void WatchFrameChanges(GdkSurface* surface) {
  static GdkDisplay* watched = nullptr;
  GdkDisplay* display = gdk_surface_get_display(surface);
  if (watched == display || !GDK_IS_X11_DISPLAY(display)) return;
  watched = display;
  g_signal_connect(display, "xevent", G_CALLBACK(OnXEvent), nullptr);
}
#endif

}  // namespace

Extents FrameExtents(const Gtk::Window& window) {
  auto it = g_kept.find(&window);
  unsigned long xid = 0;
#ifdef ZLV_HAVE_X11
  Display* dpy;
  Window current = 0;
  if (X11Handles(window, &dpy, &current)) {
    xid = current;
    WatchFrameChanges(const_cast<Gtk::Window&>(window).get_surface()->gobj());
  }
#endif
  if (it != g_kept.end() && it->second.xid == xid && xid != 0) return it->second.extents;
  unsigned long read_xid = 0;
  const Extents e = ReadFrameExtents(window, &read_xid);
  if (read_xid != 0) g_kept[&window] = {read_xid, e};
  return e;
}

void WhenFrameChanges(Gtk::Window& window, std::function<void()> changed) {
#ifdef ZLV_HAVE_X11
  Gtk::Window* w = &window;
  g_listeners.push_back({w, std::move(changed)});
  // The display is watched once the window has its X window.
  auto watch = [w] {
    if (auto surface = w->get_surface()) WatchFrameChanges(surface->gobj());
  };
  if (window.get_realized()) watch();
  window.signal_realize().connect(watch, true);
  g_object_weak_ref(
      G_OBJECT(window.gobj()),
      [](gpointer data, GObject*) {
        std::erase_if(g_listeners, [data](const FrameListener& l) { return l.window == data; });
      },
      w);
#else
  (void)window;
  (void)changed;
#endif
}

Extents ReadFrameExtentsNow(const Gtk::Window& window) {
  unsigned long xid = 0;
  return ReadFrameExtents(window, &xid);
}

#ifdef ZLV_HAVE_X11
namespace {

// The Motif hints every common window manager reads for a window's buttons and frame.
constexpr long kMwmHintsFunctions = 1L << 0, kMwmHintsDecorations = 1L << 1;
constexpr long kMwmFuncMove = 1L << 2, kMwmFuncClose = 1L << 5;
constexpr long kMwmDecorBorder = 1L << 1, kMwmDecorTitle = 1L << 3;

void SetCloseBoxOnly(Gtk::Window& window) {
  Display* dpy;
  Window xid;
  if (!X11Handles(window, &dpy, &xid)) return;
  const long hints[5] = {kMwmHintsFunctions | kMwmHintsDecorations, kMwmFuncMove | kMwmFuncClose,
                         kMwmDecorBorder | kMwmDecorTitle, 0, 0};
  const Atom prop = XInternAtom(dpy, "_MOTIF_WM_HINTS", False);
  XChangeProperty(dpy, xid, prop, prop, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(hints), 5);
  // A tool window first, which window managers give no minimize or maximize; a
  // dialog for those that know no tool windows.
  const long types[2] = {static_cast<long>(XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_TOOLBAR", False)),
                         static_cast<long>(XInternAtom(dpy, "_NET_WM_WINDOW_TYPE_DIALOG", False))};
  XChangeProperty(dpy, xid, XInternAtom(dpy, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(types), 2);
  gdk_x11_surface_set_skip_taskbar_hint(window.get_surface()->gobj(), TRUE);
  XFlush(dpy);
}

}  // namespace
#endif

void OnlyCloseBox(Gtk::Window& window) {
#ifdef ZLV_HAVE_X11
  Gtk::Window* w = &window;
  // Before the window manager first sees the window, and again once it is shown: the
  // toolkit writes its own hints when it presents the window.
  window.signal_realize().connect([w] { SetCloseBoxOnly(*w); }, true);
  window.signal_map().connect([w] { SetCloseBoxOnly(*w); }, true);
#else
  (void)window;
#endif
}

void RefreshFrameExtents(const Gtk::Window& window) { g_kept.erase(&window); }

void ShowWithoutFocus(Gtk::Window& window) {
#ifdef ZLV_HAVE_X11
  gtk_widget_realize(GTK_WIDGET(window.gobj()));
  if (auto surface = window.get_surface(); surface && GDK_IS_X11_SURFACE(surface->gobj()))
    // A user time of 0 asks the window manager not to focus the window when it maps.
    gdk_x11_surface_set_user_time(surface->gobj(), 0);
#endif
  // Shown, not presented: presenting asks for the focus.
  window.set_visible(true);
}

}  // namespace zlv
