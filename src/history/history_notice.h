#pragma once
// The bar that tells the user, once, that the pages visited are not being kept and why.
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <string>

namespace zlv {

class HistoryNotice : public Gtk::Box {
 public:
  HistoryNotice();
  void Show(const std::string& why);

  Gtk::Label lblText;
  Gtk::Button cmdDismiss;
};

}  // namespace zlv
