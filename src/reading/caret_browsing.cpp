/*
 * Reads and writes caret browsing in the shared web settings and keeps no copy of its state. The
 * only state here is a flag for an open question, which holds off further toggles until it is
 * answered.
 */
#include "reading/caret_browsing.h"

#include <gtkmm/shortcutaction.h>
#include <gtkmm/shortcuttrigger.h>

#include "engine/web_session.h"
#include "safety/page_prompt.h"

namespace zlv {
namespace {

// True from the question to its answer. There is one flag for the program, so a question over one
// window holds off F7 in another too.
bool asking = false;

}  // namespace

bool CaretBrowsingOn() { return webkit_settings_get_enable_caret_browsing(SharedWebSettings()); }

void ToggleCaretBrowsing(Gtk::Widget* near) {
  if (asking) return;
  if (CaretBrowsingOn()) {
    webkit_settings_set_enable_caret_browsing(SharedWebSettings(), FALSE);
    return;
  }
  asking = true;
  AskYesFirst(near, "Caret Browsing", "Turn on caret browsing?", "Yes", "No", [](bool yes) {
    asking = false;
    if (yes) webkit_settings_set_enable_caret_browsing(SharedWebSettings(), TRUE);
  });
}

Glib::RefPtr<Gtk::Shortcut> CaretBrowsingShortcut(Gtk::Window& window) {
  Gtk::Window* w = &window;
  return Gtk::Shortcut::create(Gtk::ShortcutTrigger::parse_string("F7"),
                               Gtk::CallbackAction::create([w](Gtk::Widget&, const Glib::VariantBase&) {
                                 ToggleCaretBrowsing(w);
                                 // The key counts as handled and goes no further.
                                 return true;
                               }));
}

}  // namespace zlv
