// The keyboard shortcuts window: every key of the program, from the key table and the
// menus' own shortcuts.
#include <functional>

#include "mainwindow/frm_main.h"
#include "mainwindow/key_table.h"
#include "platform/shortcuts_window.h"
#include "platform/our_window.h"

namespace zlv {
namespace {

// "Add to &Favorites..." -> "Add to Favorites"
std::string PlainCaption(std::string caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&') continue;
    out += caption[i];
  }
  if (out.size() > 3 && out.compare(out.size() - 3, 3, "...") == 0) out.erase(out.size() - 3);
  return out;
}

}  // namespace

void frmMain::ShowKeyboardShortcuts() {
  // Built anew each time, so it lists the keys as they are now.
  if (shortcutsWindow_) {
    gtk_window_destroy(shortcutsWindow_);
    g_object_unref(shortcutsWindow_);
    shortcutsWindow_ = nullptr;
  }
  ShortcutGroup pane{"The focused pane", {}}, window{"The window", {}}, menu{"Menus", {}};
  for (const KeyOfCommand& k : KeyTable())
    (k.action.rfind("win.pane-", 0) == 0 ? pane : window).entries.push_back({k.title, k.keys});
  std::function<void(const MenuItem&, const std::string&)> walk = [&](const MenuItem& m, const std::string& where) {
    if (!m.Shortcut().empty() && !m.IsSubmenu())
      menu.entries.push_back({where.empty() ? PlainCaption(m.Caption()) : where + ": " + PlainCaption(m.Caption()),
                              m.Shortcut()});
    for (const auto& c : m.Children())
      walk(*c, m.Parent() && m.Parent()->Parent() ? PlainCaption(m.Caption()) : where);
  };
  walk(menus.Bar(), "");
  shortcutsWindow_ = NewShortcutsWindow({pane, window, menu});
  if (!shortcutsWindow_) return;
  gtk_window_set_transient_for(shortcutsWindow_, gobj());
  OurWindow(shortcutsWindow_);
  gtk_window_present(shortcutsWindow_);
}

}  // namespace zlv
