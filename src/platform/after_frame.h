#pragma once
// Work that may wait until a window has been drawn once.
#include <gtkmm/widget.h>

#include <functional>

namespace zlv {

// Runs `then` from the main loop once the widget's window has drawn its next frame
// (its first, when it is not yet on screen); never after the widget has gone.
void AfterNextFrame(Gtk::Widget& widget, std::function<void()> then);

}  // namespace zlv
