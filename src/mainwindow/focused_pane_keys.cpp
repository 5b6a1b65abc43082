// Commands for the focused pane, found when they run: each runs that pane's own action;
// and the window's commands on both panes: actions of the window in one table, their
// keys in another.
#include <glib.h>
#include <gtkmm/shortcut.h>
#include <gtkmm/shortcutaction.h>
#include <gtkmm/shortcutcontroller.h>
#include <gtkmm/shortcuttrigger.h>

#include <string_view>
#include <utility>

#include "mainwindow/frm_main.h"
#include "reading/caret_browsing.h"
#include "mainwindow/key_table.h"
#include "downloads/downloads_window.h"
#include "engine/page_exchange.h"

namespace zlv {
namespace {

// The window's action and the pane's action it runs.
struct FocusedPaneCommand {
  const char* action;
  // Looked up in the focused pane's own action group, so it can differ from the window's name:
  // "pane-reload" runs "refresh".
  const char* paneAction;
};
const FocusedPaneCommand kFocusedPaneCommands[] = {
    {"pane-back", "back"},         {"pane-forward", "forward"},     {"pane-reload", "refresh"},
    {"pane-home", "home"},         {"pane-address", "edit-address"}, {"pane-find", "find"},
    {"pane-zoom-in", "zoom-in"},   {"pane-zoom-out", "zoom-out"},   {"pane-zoom-reset", "zoom-reset"},
    {"pane-following", "following"}, {"pane-print", "print"},
    {"pane-print-preview", "print-preview"},       {"pane-save", "save"},           {"pane-inspect", "inspect"},
    {"pane-reader-view", "reader-view"},
};

struct WindowCommand {
  const char* action;
  // The one signature lets a single loop in ConnectPaneKeys connect the whole table; a command
  // that needs an argument or a state, as full screen does, is added apart from it.
  void (frmMain::*run)();
};
const WindowCommand kWindowCommands[] = {
    {"other-pane", &frmMain::FocusOtherPane},
    {"swap-panes", &frmMain::SwapPanes_Click},
    {"caret-browsing", &frmMain::CaretBrowsing_Click},
    {"history", &frmMain::mnuHistory_Click},
    {"downloads", &frmMain::ShowDownloads},
    {"keyboard-shortcuts", &frmMain::ShowKeyboardShortcuts},
    {"link-scrolling", &frmMain::LinkScrolling_Click},
    {"compare-panes", &frmMain::ComparePanes_Click},
    {"next-difference", &frmMain::NextDifference},
    {"previous-difference", &frmMain::PreviousDifference},
    {"top-full-height", &frmMain::TopFullHeight_Click},
    {"bottom-full-height", &frmMain::BottomFullHeight_Click},
    {"side-by-side", &frmMain::SideBySide_Click},
};

// Alternatives are divided by '|'.
struct Accelerator {
  // The full name with its "win." group, unlike the bare names in the two tables above, because
  // Gtk::NamedAction finds the action through its group.
  const char* action;
  // In GTK's trigger syntax. Order matters: the first alternative is the one MenuKeysOf returns.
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
    {"win.pane-print", "<Control>p"},   {"win.pane-print-preview", "<Control><Shift>p"},   {"win.pane-save", "<Control>s"},
    {"win.pane-inspect", "<Control><Shift>i"}, {"win.downloads", "<Control><Shift>y"},
    {"win.full-screen", "F11"},          {"win.keyboard-shortcuts", "<Control>question"},
    {"win.link-scrolling", "<Control><Shift>k"}, {"win.pane-following", "<Control><Shift>f"},
    {"win.top-full-height", "<Control><Shift>Up"}, {"win.bottom-full-height", "<Control><Shift>Down"},
    {"win.side-by-side", "<Control><Shift>o"},
    {"win.pane-reader-view", "<Control><Alt>r"},
    {"win.compare-panes", "<Control><Shift>d"},
    {"win.next-difference", "F8"},           {"win.previous-difference", "<Shift>F8"},
};

// What each command does, for the keyboard shortcuts window.
const std::pair<const char*, const char*> kTitles[] = {
    {"win.pane-back", "Back"},
    {"win.pane-forward", "Forward"},
    {"win.pane-reload", "Refresh"},
    {"win.pane-home", "Home"},
    {"win.pane-address", "Type an address"},
    {"win.other-pane", "Go to the other pane"},
    {"win.swap-panes", "Swap the panes' pages"},
    {"win.pane-find", "Find in the page"},
    {"win.pane-zoom-in", "Zoom in"},
    {"win.pane-zoom-out", "Zoom out"},
    {"win.pane-zoom-reset", "The page's own size"},
    {"win.pane-print", "Print the page"},
    {"win.pane-print-preview", "The page as it will be printed"},
    {"win.pane-save", "Save the page"},
    {"win.pane-inspect", "Inspect the page"},
    {"win.downloads", "Downloads"},
    {"win.full-screen", "Full screen, and back"},
    {"win.keyboard-shortcuts", "These keyboard shortcuts"},
    {"win.caret-browsing", "Caret browsing, on and off"},
    {"win.history", "History"},
    {"win.link-scrolling", "Link Scrolling, on and off"},
    {"win.pane-following", "Links open in the other pane, on and off"},
    {"win.top-full-height", "The top pane full height, and back"},
    {"win.bottom-full-height", "The bottom pane full height, and back"},
    {"win.side-by-side", "The panes side by side, and back"},
    {"win.pane-reader-view", "Reader view of the page, and back"},
    {"win.compare-panes", "Compare the panes' pages, on and off"},
    {"win.next-difference", "The next difference"},
    {"win.previous-difference", "The previous difference"},
};

// "win.caret-browsing" -> "Caret browsing", for a command that has no title of its own.
std::string TitleOf(std::string_view action) {
  for (const auto& [a, title] : kTitles)
    if (action == a) return title;
  // Without a dot, find gives npos, and adding 1 wraps it to 0, so the whole name is kept.
  std::string name(action.substr(action.find('.') + 1));
  // Were it untitled, "win.pane-zoom-in" would become "pane-zoom-in", then "zoom-in", "zoom in"
  // and at last "Zoom in".
  if (name.rfind("pane-", 0) == 0) name.erase(0, 5);
  for (char& c : name)
    if (c == '-') c = ' ';
  if (!name.empty()) name[0] = static_cast<char>(g_ascii_toupper(name[0]));
  return name;
}

}  // namespace

// Rows come out in the order of kAccelerators, with all of a command's alternatives still joined
// by '|'.
std::vector<KeyOfCommand> KeyTable() {
  std::vector<KeyOfCommand> out;
  for (const Accelerator& a : kAccelerators) out.push_back({a.action, a.keys, TitleOf(a.action)});
  return out;
}

// Takes the full name, "win." included; an action without a key gives an empty string.
std::string KeysOf(std::string_view action) {
  for (const Accelerator& a : kAccelerators)
    if (action == a.action) return a.keys;
  return "";
}

std::string MenuKeysOf(std::string_view action) {
  const std::string keys = KeysOf(action);
  // With no '|', find gives npos and substr keeps everything, an empty string too. "F5|<Control>r"
  // gives "F5".
  return keys.substr(0, keys.find('|'));
}

// Needs the menus' action group and both panes to exist. focused_ is read when an action runs, not
// when it is connected, so one action serves whichever pane has the focus at that moment.
void frmMain::ConnectPaneKeys() {
  auto actions = menus.Actions();
  for (const FocusedPaneCommand& c : kFocusedPaneCommands)
    actions->add_action(c.action,
                        [this, name = c.paneAction] { View(focused_).Actions()->activate_action(name); });
  for (const WindowCommand& c : kWindowCommands) actions->add_action(c.action, [this, run = c.run] { (this->*run)(); });
  // A check item in the menu: its state follows the window's.
  fullScreenAction_ = actions->add_action_bool("full-screen", [this] { FullScreen_Click(); }, false);

  // Caught before the page sees the key, as the menus' own shortcuts are.
  auto keys = Gtk::ShortcutController::create();
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  // Local scope keeps the shortcuts in the ordinary passage of a key event through the window,
  // where the capture phase set above puts them ahead of the focused widget.
  keys->set_scope(Gtk::ShortcutScope::LOCAL);
  for (const Accelerator& a : kAccelerators)
    keys->add_shortcut(
        Gtk::Shortcut::create(Gtk::ShortcutTrigger::parse_string(a.keys), Gtk::NamedAction::create(a.action)));
  add_controller(keys);
}

void frmMain::FocusOtherPane() {
  // While one pane has the whole window there is no other to go to: the keyboard goes
  // back to the page shown (from its navigate box or find bar).
  const Pane other = whole_ ? *whole_ : Other(focused_);
  View(other).Browser().SetFocus();
  PaneFocused(other);
}

void frmMain::SwapPanes_Click() {
  // While one pane has the window the pages trade what is shown too: the pane keeps the
  // window with the page it took, and the keyboard that was on its page stays there.
  Gtk::Widget* focus = get_focus();
  Gtk::Widget* shown = whole_ ? &View(*whole_).Browser().widget() : nullptr;
  const bool pageHadKeyboard = shown && focus && (focus == shown || focus->is_ancestor(*shown));
  ExchangePages(WB1, WB2);
  if (!whole_) return;
  ApplyArrangement();
  if (pageHadKeyboard) View(*whole_).Browser().SetFocus();
}

void frmMain::CaretBrowsing_Click() { ToggleCaretBrowsing(this); }

// The downloads window comes by reference from outside this window, so it is attached to this one
// at each call, before it is presented.
void frmMain::ShowDownloads() {
  DownloadsWindow& downloads = DownloadsWindow::Get();
  downloads.set_transient_for(*this);
  downloads.present();
}

}  // namespace zlv
