#include "platform/x11_window.h"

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

}  // namespace zlv
