/*
 * Registers the compiled-in resources and hooks the style sheet and icons to the default display;
 * the style step registers first, because both are read from those resources.
 */
#include "platform/resources.h"

#include <gdkmm/display.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/icontheme.h>
#include <gtkmm/stylecontext.h>

extern "C" void zlv_resources_register_resource(void);

namespace zlv {

void RegisterResources() {
  static bool done = false;
  if (done) return;
  done = true;
  zlv_resources_register_resource();
}

void LoadProgramStyle() {
  RegisterResources();
  static bool done = false;
  auto display = Gdk::Display::get_default();
  // Without a display `done` stays false, so a call made once there is one still loads the style.
  if (done || !display) return;
  done = true;
  auto css = Gtk::CssProvider::create();
  css->load_from_resource(std::string(kResourcePrefix) + "/style.css");
  Gtk::StyleContext::add_provider_for_display(display, css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  // Lets windows name their icon "zelvane" without an installed theme.
  Gtk::IconTheme::get_for_display(display)->add_resource_path(std::string(kResourcePrefix) + "/icons");
}

}  // namespace zlv
