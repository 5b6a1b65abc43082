/*
 * Builds a column of two labels and appends it to the given row; the widgets are managed, so their
 * parents own them and nothing here frees them.
 */
#include "platform/title_and_address.h"

#include <gtkmm/label.h>

#include "platform/accessible.h"

namespace zlv {

void AppendTitleAndAddress(Gtk::Box& row, const std::string& title, const std::string& url,
                           int max_width_chars) {
  auto* text = Gtk::make_managed<Gtk::Box>(Gtk::Orientation::VERTICAL, 0);
  auto* caption = Gtk::make_managed<Gtk::Label>(title);
  auto* address = Gtk::make_managed<Gtk::Label>(url);
  for (Gtk::Label* l : {caption, address}) {
    // A label wider than its text would otherwise centre it.
    l->set_xalign(0);
    l->set_ellipsize(Pango::EllipsizeMode::END);
    l->set_max_width_chars(max_width_chars);
    text->append(*l);
  }
  address->add_css_class("zlv-address");
  // An empty line is nothing to read; the row says what it holds.
  if (title.empty()) HideFromScreenReaders(*caption);
  if (url.empty()) HideFromScreenReaders(*address);
  // Takes a horizontal row's spare width, so the lines get room before being cut.
  text->set_hexpand(true);
  row.append(*text);
  row.set_tooltip_text(url);
}

}  // namespace zlv
