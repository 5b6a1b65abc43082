#include "platform/shortcuts_window.h"

namespace zlv {
namespace {

std::string Property(const char* name, const std::string& value) {
  gchar* p = g_markup_printf_escaped("<property name=\"%s\">%s</property>", name, value.c_str());
  std::string out = p;
  g_free(p);
  return out;
}

}  // namespace

GtkWindow* NewShortcutsWindow(const std::vector<ShortcutGroup>& groups) {
  // The toolkit builds this window only from a description; it has no calls for its parts.
  std::string ui = "<interface><object class=\"GtkShortcutsWindow\" id=\"window\">" + Property("name", "KeyboardShortcuts") +
                   Property("title", "Keyboard Shortcuts") +
                   Property("modal", "0") +
                   "<child><object class=\"GtkShortcutsSection\">" + Property("section-name", "keys") +
                   Property("max-height", "14");
  for (const ShortcutGroup& g : groups) {
    ui += "<child><object class=\"GtkShortcutsGroup\">" + Property("title", g.title);
    for (const ShortcutEntry& e : g.entries) {
      std::string keys = e.keys;
      for (char& c : keys)
        if (c == '|') c = ' ';
      ui += "<child><object class=\"GtkShortcutsShortcut\">" + Property("title", e.title) +
            Property("accelerator", keys) + "</object></child>";
    }
    ui += "</object></child>";
  }
  ui += "</object></child></object></interface>";

  GtkBuilder* builder = gtk_builder_new();
  GError* error = nullptr;
  GtkWindow* window = nullptr;
  if (gtk_builder_add_from_string(builder, ui.c_str(), -1, &error)) {
    window = GTK_WINDOW(g_object_ref(gtk_builder_get_object(builder, "window")));
  } else {
    g_warning("shortcuts_window: the keyboard shortcuts window could not be built: %s", error->message);
    g_error_free(error);
  }
  g_object_unref(builder);
  return window;
}

}  // namespace zlv
