#pragma once
// A list row's two lines: a title, and under it the address in a dimmer face, both
// cut at the end when too long; the row's tooltip gives the whole address.
#include <gtkmm/box.h>

#include <string>

namespace zlv {

void AppendTitleAndAddress(Gtk::Box& row, const std::string& title, const std::string& url,
                           int max_width_chars);

}  // namespace zlv
