#pragma once
// A bar across the window under the menu bar that tells one thing the user should
// know, with a button that closes it. It takes its place in the window's height while
// shown, so nothing it covers is lost.
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zlv {

class NoticeBar : public Gtk::Box {
 public:
  NoticeBar();
  // Shows the bar with the text, under what it already says while open; closed by its
  // button.
  void Show(const std::string& text);
  std::string Text() const { return label_.get_text(); }

  // A question with its answers: the bar shows the text alone (in place of what it said)
  // with a button for each answer; a press closes the bar and runs that answer. The
  // close button answers nothing.
  struct Answer {
    std::string label;
    std::function<void()> chosen;
  };
  void Ask(const std::string& text, std::vector<Answer> answers);

 private:
  Gtk::Image icon_;
  Gtk::Label label_;
  std::vector<std::unique_ptr<Gtk::Button>> answers_;
  Gtk::Button close_;
};

}  // namespace zlv
