#include "support/window_ping.h"

#include <poll.h>

#include <chrono>

// X last: its macros clash with names in other headers.
#include <X11/Xlib.h>

namespace zlv_test {

WindowPing::WindowPing(const std::string& display) {
  dpy_ = XOpenDisplay(display.c_str());
  // The answer goes to the root window for whoever watches its children; a window
  // manager's own hold on the root does not keep others from watching.
  if (dpy_) XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
}

WindowPing::~WindowPing() {
  if (dpy_) XCloseDisplay(dpy_);
}

bool WindowPing::Answers(unsigned long window, double seconds) {
  if (!dpy_) return false;
  const Atom protocols = XInternAtom(dpy_, "WM_PROTOCOLS", False), ping = XInternAtom(dpy_, "_NET_WM_PING", False);
  const long stamp = ++stamp_;
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = protocols;
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(ping);
  e.xclient.data.l[1] = stamp;
  e.xclient.data.l[2] = static_cast<long>(window);
  XSendEvent(dpy_, window, False, NoEventMask, &e);
  XFlush(dpy_);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    while (XPending(dpy_)) {
      XEvent in;
      XNextEvent(dpy_, &in);
      if (in.type == ClientMessage && in.xclient.message_type == protocols &&
          in.xclient.data.l[0] == static_cast<long>(ping) && in.xclient.data.l[1] == stamp)
        return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left.count()));
  }
}

}  // namespace zlv_test
