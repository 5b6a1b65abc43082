#include "platform/window_frame.h"

#include <gdkmm/display.h>
#include <gdkmm/monitor.h>
#include <gdkmm/surface.h>
#include <gdkmm/toplevel.h>
#include <giomm/listmodel.h>

#include <cmath>

#include <glibmm/main.h>
#include <sigc++/adaptors/track_obj.h>

#include "platform/twips.h"

#include "platform/x11_window.h"

namespace zlv {
namespace {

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

// GTK's X11 backend leaves out a size request equal to the last size it worked out
// itself, even when the window was resized from outside since: a window corrected to
// its minimum once and then made smaller again would stay too small. A shown window is
// therefore also resized through the X server, the way an outside resize arrives.
void RequestSize(Gtk::Window& window, int width, int height) {
  window.set_default_size(width, height);
#ifdef ZLV_HAVE_X11
  Display* dpy = nullptr;
  Window xid = 0;
  if (window.get_mapped() && X11Handles(window, &dpy, &xid) &&
      (window.get_width() != width || window.get_height() != height))
    XResizeWindow(dpy, xid, static_cast<unsigned>(width), static_cast<unsigned>(height));
#endif
}

// The window's content may not be smaller than this: the outer minimum without the
// frame and without what the window draws around its content itself (a title bar of
// its own where the system leaves decorations to the program).
void RequestMinimum(Gtk::Window& window, Gtk::Widget& content, int widthPx, int heightPx) {
  const Extents e = ReadFrameExtentsNow(window);
  int ownW = 0, ownH = 0;
  if (content.get_width() > 0 && window.get_width() > 0) {
    ownW = std::max(0, window.get_width() - content.get_width());
    ownH = std::max(0, window.get_height() - content.get_height());
  }
  content.set_size_request(std::max(1, widthPx - e.left - e.right - ownW),
                           std::max(1, heightPx - e.top - e.bottom - ownH));
}

}  // namespace

void KeepMinimumOuterSize(Gtk::Window& window, Gtk::Widget& content, float widthTwips, float heightTwips) {
  const int w = TwipsToPixels(widthTwips), h = TwipsToPixels(heightTwips);
  Gtk::Window* win = &window;
  Gtk::Widget* c = &content;
  auto update = [win, c, w, h] { RequestMinimum(*win, *c, w, h); };
  update();
  WhenFrameChanges(window, update);
  // A decoration of the program's own is measured once the window is laid out.
  window.signal_map().connect([win, update] { Glib::signal_idle().connect_once(sigc::track_obj(update, *win)); });
}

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
  RequestSize(window, w, dh);
  return true;
}

bool SetOuterHeight(Gtk::Window& window, float twips) {
  if (!Resizable(window) || !std::isfinite(twips) || twips < 0) return false;
  const Extents e = FrameExtents(window);
  const int h = std::max(1, TwipsToPixels(twips) - e.top - e.bottom);
  int dw, dh;
  RequestedSize(window, dw, dh);
  RequestSize(window, dw, h);
  return true;
}

bool SetOuterSize(Gtk::Window& window, float widthTwips, float heightTwips) {
  if (!Resizable(window) || !std::isfinite(widthTwips) || widthTwips < 0 || !std::isfinite(heightTwips) ||
      heightTwips < 0)
    return false;
  const Extents e = FrameExtents(window);
  RequestSize(window, std::max(1, TwipsToPixels(widthTwips) - e.left - e.right),
              std::max(1, TwipsToPixels(heightTwips) - e.top - e.bottom));
  return true;
}

}  // namespace zlv
