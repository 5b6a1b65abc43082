#pragma once
// The small label that shows where the link under the pointer leads.
#include <gtkmm/label.h>

#include <string>

namespace zlv {

class LinkLabel : public Gtk::Label {
 public:
  LinkLabel();
  // Shows the address; "" hides the label.
  void Show(const std::string& uri);
};

}  // namespace zlv
