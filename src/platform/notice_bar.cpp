#include "platform/notice_bar.h"

#include "platform/accessible.h"

namespace zlv {

NoticeBar::NoticeBar() : Gtk::Box(Gtk::Orientation::HORIZONTAL, 6) {
  set_name("NoticeBar");
  add_css_class("zlv-notice");
  set_visible(false);
  icon_.set_from_icon_name("dialog-warning-symbolic");
  label_.set_wrap(true);
  label_.set_xalign(0.0f);
  label_.set_hexpand(true);
  label_.set_selectable(false);
  close_.set_icon_name("window-close-symbolic");
  close_.set_tooltip_text("Close this notice");
  close_.set_has_frame(false);
  close_.set_focus_on_click(false);
  close_.set_valign(Gtk::Align::CENTER);
  close_.signal_clicked().connect([this] { set_visible(false); });
  // Read out as an alert when it comes, its text as its name; the picture is decoration.
  SetAccessibleRole(*this, Gtk::Accessible::Role::ALERT);
  SetAccessibleName(close_, "Close this notice");
  HideFromScreenReaders(icon_);
  append(icon_);
  append(label_);
  append(close_);
}

void NoticeBar::Show(const std::string& text) {
  // Two things to know at once (settings that cannot be saved, a history not kept) are
  // both said; the same thing twice, once.
  const std::string shown = label_.get_text();
  const bool open = get_visible() && !shown.empty();
  if (open && ("\n" + shown + "\n").find("\n" + text + "\n") != std::string::npos) return;
  const std::string all = open ? shown + "\n" + text : text;
  label_.set_text(all);
  SetAccessibleName(*this, all);
  set_visible(true);
}

void NoticeBar::Ask(const std::string& text, std::vector<Answer> answers) {
  for (const auto& b : answers_) remove(*b);
  answers_.clear();
  label_.set_text(text);
  SetAccessibleName(*this, text);
  for (Answer& a : answers) {
    auto button = std::make_unique<Gtk::Button>(a.label);
    button->set_valign(Gtk::Align::CENTER);
    button->signal_clicked().connect([this, chosen = std::move(a.chosen)] {
      const auto run = chosen;  // the answer may ask again, which ends this button
      set_visible(false);
      if (run) run();
    });
    insert_child_after(*button, answers_.empty() ? static_cast<Gtk::Widget&>(label_) : *answers_.back());
    answers_.push_back(std::move(button));
  }
  set_visible(true);
}

}  // namespace zlv
