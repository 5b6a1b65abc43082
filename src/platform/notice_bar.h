#pragma once
// A bar across the window under the menu bar that tells one thing the user should
// know, with a button that closes it. It takes its place in the window's height while
// shown, so nothing it covers is lost.
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <string>

namespace zlv {

class NoticeBar : public Gtk::Box {
 public:
  NoticeBar();
  // Shows the bar with the text, under what it already says while open; closed by its
  // button.
  void Show(const std::string& text);
  std::string Text() const { return label_.get_text(); }

 private:
  Gtk::Image icon_;
  Gtk::Label label_;
  Gtk::Button close_;
};

}  // namespace zlv
