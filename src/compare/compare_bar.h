#pragma once
// The bar of Compare Panes, over the first pane's page: what the comparison found
// ("12 differences"), Previous and Next difference, and Close.
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <string>

namespace zlv {

class CompareBar : public Gtk::Box {
 public:
  CompareBar(std::function<void()> previous, std::function<void()> next, std::function<void()> close);

  void Say(const std::string& state);
  std::string Said() const { return state_.get_text(); }

 private:
  Gtk::Label state_;
  Gtk::Button previous_, next_, close_;
};

}  // namespace zlv
