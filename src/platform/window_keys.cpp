#include "platform/window_keys.h"

#include <gtkmm/popover.h>
#include <gtkmm/shortcutaction.h>
#include <gtkmm/shortcutcontroller.h>
#include <gtkmm/shortcuttrigger.h>

namespace zlv {

bool InPopover(Gtk::Widget* w) {
  for (; w; w = w->get_parent())
    if (dynamic_cast<Gtk::Popover*>(w)) return true;
  return false;
}

void CloseOnEscape(Gtk::Window& window) {
  auto keys = Gtk::ShortcutController::create();
  keys->set_name("zlv-close-keys");
  // Ahead of the focused control: a search box would keep Escape for clearing itself
  // and the window could not be closed from it. An open menu keeps it, to close itself.
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  auto close = Gtk::CallbackAction::create([&window](Gtk::Widget&, const Glib::VariantBase&) {
    if (InPopover(window.get_focus())) return false;
    window.close();
    return true;
  });
  keys->add_shortcut(Gtk::Shortcut::create(
      Gtk::AlternativeTrigger::create(Gtk::KeyvalTrigger::create(GDK_KEY_Escape),
                                      Gtk::ShortcutTrigger::parse_string("<Control>w")),
      close));
  window.add_controller(keys);
}

void CloseOnEscape(GtkWindow* window) {
  if (window) CloseOnEscape(*Glib::wrap(window));
}

}  // namespace zlv
