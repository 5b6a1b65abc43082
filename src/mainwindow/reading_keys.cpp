// Find and zoom for the focused pane, found when they run: actions of the window, and
// their keys.
#include <gtkmm/shortcut.h>
#include <gtkmm/shortcutaction.h>
#include <gtkmm/shortcutcontroller.h>
#include <gtkmm/shortcuttrigger.h>

#include "mainwindow/frm_main.h"

namespace zlv {
namespace {

struct ReadingCommand {
  const char* action;
  void (PaneView::*run)();
  const char* keys;  // alternatives divided by '|'
};
const ReadingCommand kReadingCommands[] = {
    {"pane-find", &PaneView::Find, "<Control>f"},
    {"pane-zoom-in", &PaneView::ZoomIn, "<Control>plus|<Control>equal|<Control>KP_Add"},
    {"pane-zoom-out", &PaneView::ZoomOut, "<Control>minus|<Control>KP_Subtract"},
    {"pane-zoom-reset", &PaneView::ZoomReset, "<Control>0|<Control>KP_0"},
};

}  // namespace

void frmMain::ConnectReadingKeys() {
  auto actions = menus.Actions();
  // Caught before the page sees the key, as the menus' own shortcuts are.
  auto keys = Gtk::ShortcutController::create();
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  keys->set_scope(Gtk::ShortcutScope::LOCAL);
  for (const ReadingCommand& c : kReadingCommands) {
    actions->add_action(c.action, [this, run = c.run] { (View(focused_).*run)(); });
    keys->add_shortcut(Gtk::Shortcut::create(Gtk::ShortcutTrigger::parse_string(c.keys),
                                             Gtk::NamedAction::create(std::string("win.") + c.action)));
  }
  add_controller(keys);
}

}  // namespace zlv
