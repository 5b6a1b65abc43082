#pragma once
// The older name of the one call every window of ours makes (see our_window.h).
#include "platform/our_window.h"

namespace zlv {

inline void CloseOnEscape(Gtk::Window& window) { OurWindow(window); }
inline void CloseOnEscape(GtkWindow* window) { OurWindow(window); }

}  // namespace zlv
