#pragma once
// The keys that close the program's own secondary windows.
#include <gtk/gtk.h>
#include <gtkmm/window.h>

namespace zlv {

// Escape and Ctrl+W close the window as its close box does, whichever control has the
// keyboard, but for an open menu of the window, which Escape closes first. Never for
// the main window: there Ctrl+W and Escape belong to the pages.
void CloseOnEscape(Gtk::Window& window);
void CloseOnEscape(GtkWindow* window);

// Whether the widget is in a popover: an open menu, a suggestion list.
bool InPopover(Gtk::Widget* widget);

}  // namespace zlv
