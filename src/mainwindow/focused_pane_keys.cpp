// Commands for the focused pane, found when they run, and the window's commands on both
// panes: actions of the window in one table, their keys in another.
#include <gtkmm/shortcut.h>
#include <gtkmm/shortcutaction.h>
#include <gtkmm/shortcutcontroller.h>
#include <gtkmm/shortcuttrigger.h>

#include <string_view>

#include "mainwindow/frm_main.h"
#include "platform/caret_browsing.h"
#include "platform/page_exchange.h"

namespace zlv {
namespace {

struct FocusedPaneCommand {
  const char* action;
  void (frmMain::*run)(Pane);
};
const FocusedPaneCommand kFocusedPaneCommands[] = {
    {"pane-back", &frmMain::Previous_Click},   {"pane-forward", &frmMain::Next_Click},
    {"pane-reload", &frmMain::Refresh_Click},  {"pane-home", &frmMain::Home_Click},
    {"pane-address", &frmMain::EditAddress_Click}, {"pane-find", &frmMain::Find_Click},
    {"pane-zoom-in", &frmMain::ZoomIn_Click},      {"pane-zoom-out", &frmMain::ZoomOut_Click},
    {"pane-zoom-reset", &frmMain::ZoomReset_Click},
};

struct WindowCommand {
  const char* action;
  void (frmMain::*run)();
};
const WindowCommand kWindowCommands[] = {
    {"other-pane", &frmMain::FocusOtherPane},
    {"swap-panes", &frmMain::SwapPanes_Click},
    {"caret-browsing", &frmMain::CaretBrowsing_Click},
    {"history", &frmMain::mnuHistory_Click},
};

// Alternatives are divided by '|'.
struct Accelerator {
  const char* action;
  const char* keys;
};
const Accelerator kAccelerators[] = {
    {"win.pane-back", "<Alt>Left"},     {"win.pane-forward", "<Alt>Right"},
    {"win.pane-reload", "F5|<Control>r"}, {"win.pane-home", "<Alt>Home"},
    {"win.pane-address", "<Control>l"}, {"win.other-pane", "F6"},
    {"win.swap-panes", "<Control><Shift>s"}, {"win.pane-find", "<Control>f"},
    {"win.pane-zoom-in", "<Control>plus|<Control>equal|<Control>KP_Add"},
    {"win.pane-zoom-out", "<Control>minus|<Control>KP_Subtract"},
    {"win.pane-zoom-reset", "<Control>0|<Control>KP_0"},
    {"win.caret-browsing", "F7"},
    {"win.history", "<Control>h"},
};

const char* KeysOf(std::string_view action) {
  for (const Accelerator& a : kAccelerators)
    if (action == a.action) return a.keys;
  return "";
}

}  // namespace

void frmMain::ConnectPaneKeys() {
  auto actions = menus.Actions();
  for (const FocusedPaneCommand& c : kFocusedPaneCommands)
    actions->add_action(c.action, [this, run = c.run] { (this->*run)(focused_); });
  for (const WindowCommand& c : kWindowCommands) actions->add_action(c.action, [this, run = c.run] { (this->*run)(); });

  // Caught before the page sees the key, as the menus' own shortcuts are.
  auto keys = Gtk::ShortcutController::create();
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  keys->set_scope(Gtk::ShortcutScope::LOCAL);
  for (const Accelerator& a : kAccelerators)
    keys->add_shortcut(
        Gtk::Shortcut::create(Gtk::ShortcutTrigger::parse_string(a.keys), Gtk::NamedAction::create(a.action)));
  add_controller(keys);

  mnuOptions->AppendCommand("&Swap Panes", "win.swap-panes", KeysOf("win.swap-panes"));
  mnuFavorites->AppendCommand("&History", "win.history", KeysOf("win.history"));
}

void frmMain::EditAddress_Click(Pane pane) { View(pane).EditAddress(); }

void frmMain::FocusOtherPane() {
  const Pane other = Other(focused_);
  View(other).WB->SetFocus();
  PaneFocused(other);
}

void frmMain::SwapPanes_Click() { ExchangePages(*top_.WB, *bottom_.WB); }

void frmMain::CaretBrowsing_Click() { ToggleCaretBrowsing(this); }

}  // namespace zlv
