#include "platform/theme.h"

#include <glibmm/main.h>
#include <gtkmm/settings.h>
#include <pangomm/fontdescription.h>

#include <algorithm>
#include <gtkmm/stylecontext.h>
#include <sigc++/adaptors/track_obj.h>

namespace zlv {

bool DarkTheme(Gtk::Widget& widget) {
  const Gdk::RGBA text = widget.get_style_context()->get_color();
  // Light text is what a dark theme draws.
  return 0.2126 * text.get_red() + 0.7152 * text.get_green() + 0.0722 * text.get_blue() > 0.5;
}

void FollowTheme(Gtk::Window& window, std::function<void(bool dark)> changed) {
  Gtk::Window* w = &window;
  auto apply = [w, changed] {
    // The window's own colour, without our class, which sets none.
    const bool dark = DarkTheme(*w);
    if (dark == w->has_css_class("zlv-dark")) return;
    if (dark)
      w->add_css_class("zlv-dark");
    else
      w->remove_css_class("zlv-dark");
    if (changed) changed(dark);
  };
  apply();
  OnThemeChange(window, apply);
}

void OnThemeChange(Gtk::Widget& widget, std::function<void()> changed) {
  auto settings = Gtk::Settings::get_default();
  if (!settings) return;
  Gtk::Widget* w = &widget;
  // The new theme is in the style once the toolkit has read it: after this round.
  auto later = [w, changed] { Glib::signal_idle().connect_once(sigc::track_obj(changed, *w)); };
  settings->property_gtk_theme_name().signal_changed().connect(sigc::track_obj(later, *w));
  settings->property_gtk_application_prefer_dark_theme().signal_changed().connect(sigc::track_obj(later, *w));
}

float FontScale() {
  auto settings = Gtk::Settings::get_default();
  if (!settings) return 1;
  const Pango::FontDescription font(settings->property_gtk_font_name().get_value());
  if (font.get_size() <= 0) return 1;
  const double points = font.get_size_is_absolute() ? font.get_size() / double(PANGO_SCALE) * 0.75
                                                    : font.get_size() / double(PANGO_SCALE);
  return std::max(1.0f, float(points / 10.0));
}

SelectionColours ThemeSelection(Gtk::Widget& widget) {
  Gdk::RGBA face, text;
  auto style = widget.get_style_context();
  if (!style->lookup_color("theme_selected_bg_color", face) || !style->lookup_color("theme_selected_fg_color", text))
    return {"Highlight", "HighlightText"};  // a theme without them: the engine's own pair
  // Opaque, the engine would blend the face into white (lighter on a dark page); at
  // 254/255 it draws the colour as it is.
  face.set_alpha(254.0 / 255.0);
  text.set_alpha(1.0);
  return {face.to_string(), text.to_string()};
}

}  // namespace zlv
