#pragma once
// Reading the X11 side of a window: its handles and the frame a window manager draws.
#include <gtkmm/window.h>

#include <functional>

#ifdef ZLV_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/x11/gdkx.h>
#endif

namespace zlv {

struct Extents {
  int left = 0, right = 0, top = 0, bottom = 0;
};

#ifdef ZLV_HAVE_X11
bool X11Handles(const Gtk::Window& window, Display** dpy, Window* xid);
#endif
// The frame the window manager draws around the window; zero without one. Read from
// the X server once and kept: a drag asks for it at every pointer move.
Extents FrameExtents(const Gtk::Window& window);
// Asks the window manager for a dialog frame whose only button is the close box: no
// minimize, no maximize, no window menu, and no task-bar entry. Only X11 window
// managers are asked; elsewhere the toolkit's own rules for a modal dialog apply.
void OnlyCloseBox(Gtk::Window& window);
// The frame as the X server has it now, read afresh and not kept.
Extents ReadFrameExtentsNow(const Gtk::Window& window);
// Calls `changed` each time the window manager changes the frame around the window,
// for as long as the window lives; never without X11.
void WhenFrameChanges(Gtk::Window& window, std::function<void()> changed);
// Shows the window without taking the keyboard focus from the window that has it (on
// X11 by a user time of 0; elsewhere the compositor decides).
void ShowWithoutFocus(Gtk::Window& window);
// Forgets the kept frame, for when it may have changed (the window was resized or mapped).
void RefreshFrameExtents(const Gtk::Window& window);

}  // namespace zlv
