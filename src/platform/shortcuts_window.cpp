#include "platform/shortcuts_window.h"

#include <algorithm>

namespace zlv {
namespace {

// "<Control>plus|<Control>equal" as the keyboard's labels say it: "Ctrl++ or Ctrl+=".
std::string KeysLabel(const std::string& keys) {
  std::string out;
  size_t from = 0;
  while (from <= keys.size()) {
    size_t bar = keys.find('|', from);
    if (bar == std::string::npos) bar = keys.size();
    const std::string one = keys.substr(from, bar - from);
    from = bar + 1;
    if (one.empty()) continue;
    guint key = 0;
    GdkModifierType mods = GdkModifierType(0);
    std::string shown = one;
    if (gtk_accelerator_parse(one.c_str(), &key, &mods) && key != 0) {
      gchar* label = gtk_accelerator_get_label(key, mods);
      if (label) shown = label;
      g_free(label);
    }
    out += (out.empty() ? "" : " or ") + shown;
  }
  return out;
}

GtkWidget* Label(const std::string& text, const char* cssClass, float xalign) {
  GtkWidget* label = gtk_label_new(text.c_str());
  gtk_label_set_xalign(GTK_LABEL(label), xalign);
  gtk_label_set_wrap(GTK_LABEL(label), TRUE);
  if (cssClass) gtk_widget_add_css_class(label, cssClass);
  return label;
}

}  // namespace

GtkWindow* NewShortcutsWindow(const std::vector<ShortcutGroup>& groups) {
  // A window of the program's own: the toolkit's shortcuts window lays its columns out
  // wider than a screen at a large font, names its pages "_1", and its key labels warn
  // of negative widths as it is shown.
  GtkWidget* window = gtk_window_new();
  gtk_widget_set_name(window, "KeyboardShortcuts");
  gtk_window_set_title(GTK_WINDOW(window), "Keyboard Shortcuts");
  gtk_window_set_modal(GTK_WINDOW(window), FALSE);
  GtkWidget* frame = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
  gtk_widget_set_margin_start(frame, 12);
  gtk_widget_set_margin_end(frame, 12);
  gtk_widget_set_margin_top(frame, 12);
  gtk_widget_set_margin_bottom(frame, 12);
  GtkWidget* list = gtk_box_new(GTK_ORIENTATION_VERTICAL, 6);
  for (const ShortcutGroup& g : groups) {
    if (g.entries.empty()) continue;
    GtkWidget* heading = Label(g.title, "heading", 0);
    gtk_widget_set_margin_top(heading, 6);
    gtk_box_append(GTK_BOX(list), heading);
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_column_spacing(GTK_GRID(grid), 24);
    gtk_grid_set_row_spacing(GTK_GRID(grid), 4);
    gtk_widget_set_margin_start(grid, 12);
    int row = 0;
    for (const ShortcutEntry& e : g.entries) {
      GtkWidget* title = Label(e.title, nullptr, 0);
      gtk_widget_set_hexpand(title, TRUE);
      GtkWidget* keys = Label(KeysLabel(e.keys), "zlv-keys", 1);
      // The accelerators as the key table writes them, for whoever reads the list.
      g_object_set_data_full(G_OBJECT(keys), "zelvane-accelerators", g_strdup(e.keys.c_str()), g_free);
      gtk_accessible_update_property(GTK_ACCESSIBLE(keys), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                     (e.title + ": " + KeysLabel(e.keys)).c_str(), -1);
      gtk_grid_attach(GTK_GRID(grid), title, 0, row, 1, 1);
      gtk_grid_attach(GTK_GRID(grid), keys, 1, row, 1, 1);
      ++row;
    }
    gtk_box_append(GTK_BOX(list), grid);
  }
  GtkWidget* scroll = gtk_scrolled_window_new();
  gtk_scrolled_window_set_child(GTK_SCROLLED_WINDOW(scroll), list);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroll), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
  gtk_scrolled_window_set_propagate_natural_height(GTK_SCROLLED_WINDOW(scroll), TRUE);
  gtk_scrolled_window_set_propagate_natural_width(GTK_SCROLLED_WINDOW(scroll), TRUE);
  // Never taller than most of the screen: the list scrolls within it.
  int limit = 600;
  if (GListModel* monitors = gdk_display_get_monitors(gdk_display_get_default());
      monitors && g_list_model_get_n_items(monitors) > 0) {
    auto* monitor = GDK_MONITOR(g_list_model_get_item(monitors, 0));
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
    g_object_unref(monitor);
    limit = std::max(200, area.height * 3 / 4);
  }
  gtk_scrolled_window_set_max_content_height(GTK_SCROLLED_WINDOW(scroll), limit);
  gtk_widget_set_vexpand(scroll, TRUE);
  gtk_box_append(GTK_BOX(frame), scroll);
  GtkWidget* close = gtk_button_new_with_mnemonic("_Close");
  gtk_widget_set_halign(close, GTK_ALIGN_END);
  g_signal_connect_swapped(close, "clicked", G_CALLBACK(gtk_window_close), window);
  gtk_box_append(GTK_BOX(frame), close);
  gtk_window_set_child(GTK_WINDOW(window), frame);
  // The caller owns it, as it would own a window the toolkit built.
  return GTK_WINDOW(g_object_ref(window));
}

}  // namespace zlv
