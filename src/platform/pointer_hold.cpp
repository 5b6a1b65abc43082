#include "platform/pointer_hold.h"

#include <gtkmm/window.h>

#include "platform/x11_window.h"

namespace zlv {

void EndPointerHold(Gtk::Widget& widget) {
#ifdef ZLV_HAVE_X11
  auto* window = dynamic_cast<Gtk::Window*>(widget.get_root());
  Display* dpy = nullptr;
  Window xid = 0;
  if (!window || !X11Handles(*window, &dpy, &xid)) return;
  // The pointer leaving for the root window, in grab mode, tells the toolkit that its
  // own hold has ended; the ungrab brings the pointer back where it is.
  if (XGrabPointer(dpy, DefaultRootWindow(dpy), False, 0, GrabModeAsync, GrabModeAsync, None, None, CurrentTime) ==
      GrabSuccess)
    XUngrabPointer(dpy, CurrentTime);
  XFlush(dpy);
#else
  (void)widget;
#endif
}

}  // namespace zlv
