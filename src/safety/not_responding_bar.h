#pragma once
// "This page is not responding", with Wait and Stop page: shown over a page for as long
// as its browser says so. Named "NotResponding", its buttons "NotRespondingWait" and
// "NotRespondingStop".
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

namespace zlv {

class WebBrowser;

class NotRespondingBar : public Gtk::Box {
 public:
  explicit NotRespondingBar(WebBrowser& browser);

 private:
  void Show(bool shown) { set_visible(shown); }
  Gtk::Label text_{"This page is not responding"};
  Gtk::Button wait_{"Wait"}, stop_{"Stop page"};
};

}  // namespace zlv
