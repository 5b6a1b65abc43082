#pragma once
// The keyboard shortcuts window, filled from lists of keys.
#include <gtk/gtk.h>

#include <string>
#include <vector>

namespace zlv {

struct ShortcutEntry {
  std::string title;
  std::string keys;  // accelerators, alternatives divided by '|'
};
struct ShortcutGroup {
  std::string title;
  std::vector<ShortcutEntry> entries;
};

// A new window named "KeyboardShortcuts", not yet shown: each group a heading over its
// commands and their keys, scrolling within most of the screen's height. The caller owns it.
GtkWindow* NewShortcutsWindow(const std::vector<ShortcutGroup>& groups);

}  // namespace zlv
