#pragma once
// Light or dark: what the theme draws, and our windows following it.
#include <gtkmm/window.h>

#include <functional>
#include <string>

namespace zlv {

// Whether the theme draws light text on a dark face, as the widget's style says.
bool DarkTheme(Gtk::Widget& widget);
// Keeps the class "zlv-dark" on the window while the theme is dark, so the style sheet
// can draw our own pictures and colours for it; `changed` runs after each change.
void FollowTheme(Gtk::Window& window, std::function<void(bool dark)> changed = {});
// Runs `changed` once the toolkit has taken up another theme or scheme, for as long as
// the widget lives.
void OnThemeChange(Gtk::Widget& widget, std::function<void()> changed);

// The desktop font's size against the 10 pt the windows are drawn for; never below 1.
float FontScale();

// The theme's colours for selected content, as CSS colours: its face and its text.
struct SelectionColours {
  std::string face, text;
};
SelectionColours ThemeSelection(Gtk::Widget& widget);

}  // namespace zlv
