#pragma once
// What every window of the program's own gets from one call in its constructor.
#include <gtk/gtk.h>
#include <gtkmm/window.h>

namespace zlv {

// Escape and Ctrl+W close the window as its close box does, whichever control has the
// keyboard, but for an open menu of the window, which Escape closes first (never for the
// main window: there Ctrl+W and Escape belong to the pages). The window follows the
// theme while it is open, light or dark, and its controls show the keyboard with the
// program's own focus ring. What a screen reader reads of them is made plain: a button's
// mnemonic is not read out, a notebook's tabs are named by their labels, a choice of one
// is a radio button.
void OurWindow(Gtk::Window& window);
void OurWindow(GtkWindow* window);

// What a screen reader reads of the window's controls made plain, as above, for a window
// whose keys are its own (the main window).
void PlainForScreenReaders(Gtk::Window& window);

// Whether the widget is in a popover: an open menu, a suggestion list.
bool InPopover(Gtk::Widget* widget);

}  // namespace zlv
