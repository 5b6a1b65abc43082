#pragma once
// Caret browsing: a text cursor that the keyboard moves through the pages, for reading
// and selecting without a mouse. It is the engine's setting, shared by every page of
// the program. The toolkit's own caret setting is never touched, and F7 never reaches
// a page or a text box: the engine hands keys to a hidden text view of the toolkit,
// whose own F7 binding ends the program there.
#include <gtkmm/shortcut.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>

namespace zlv {

bool CaretBrowsingOn();
// Off: asks "Turn on caret browsing?" over the window of `near` and turns it on after
// Yes. On: turns it off without a question. A second F7 while it asks changes nothing.
void ToggleCaretBrowsing(Gtk::Widget* near);
// F7 in a window of the program other than the main window toggles it as well; put in
// a controller that runs ahead of the window's page or text box.
Glib::RefPtr<Gtk::Shortcut> CaretBrowsingShortcut(Gtk::Window& window);

}  // namespace zlv
