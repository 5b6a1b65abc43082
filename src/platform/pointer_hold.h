#pragma once
// Works around the toolkit keeping hold of the pointer after a press of the mouse's
// extra buttons (back, forward): it lets go only at the release of one of the first five,
// so the next click elsewhere would still go to the widget pressed before.
#include <gtkmm/widget.h>

namespace zlv {

// Makes the toolkit let go of the pointer, where the windowing system allows it (X11):
// a momentary grab elsewhere ends the hold as any grab by another window would.
void EndPointerHold(Gtk::Widget& widget);

}  // namespace zlv
