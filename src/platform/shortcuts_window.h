#pragma once
// The toolkit's keyboard shortcuts window, filled from lists of keys.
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

// A new window named "KeyboardShortcuts", not yet shown; nullptr (with a warning) if the
// toolkit refuses it. The caller owns it.
GtkWindow* NewShortcutsWindow(const std::vector<ShortcutGroup>& groups);

}  // namespace zlv
