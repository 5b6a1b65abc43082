/*
 * Lays out one row, a state label followed by three flat icon buttons whose clicks run the
 * callbacks handed to the constructor. Say both shows a state and searches its text to decide
 * whether stepping is possible, so the wording of the states counts.
 */
#include "compare/compare_bar.h"

#include "platform/accessible.h"

namespace zlv {
namespace {

void Flat(Gtk::Button& b, const char* icon, const std::string& tooltip, const std::string& name) {
  b.set_icon_name(icon);
  b.set_tooltip_text(tooltip);
  b.set_has_frame(false);
  b.set_focus_on_click(false);
  b.set_valign(Gtk::Align::CENTER);
  SetAccessibleName(b, name);
}

}  // namespace

CompareBar::CompareBar(std::function<void()> previous, std::function<void()> next, std::function<void()> close)
    : Gtk::Box(Gtk::Orientation::HORIZONTAL, 2) {
  add_css_class("zlv-findbar");
  add_css_class("zlv-at-top");
  set_name("compareBar");
  SetAccessibleRole(*this, Gtk::Accessible::Role::TOOLBAR);
  SetAccessibleName(*this, "Compare Panes");
  state_.add_css_class("zlv-comparestate");
  state_.set_width_chars(16);
  state_.set_xalign(0.0f);
  Flat(previous_, "go-up-symbolic", "Previous difference (Shift+F8)", "Previous difference");
  Flat(next_, "go-down-symbolic", "Next difference (F8)", "Next difference");
  Flat(close_, "window-close-symbolic", "Stop comparing", "Stop comparing");
  append(state_);
  append(previous_);
  append(next_);
  append(close_);
  previous_.signal_clicked().connect(std::move(previous));
  next_.signal_clicked().connect(std::move(next));
  close_.signal_clicked().connect(std::move(close));
}

void CompareBar::Say(const std::string& state) {
  state_.set_text(state);
  // "1 difference" and "3 of 12 differences" turn stepping on. "Comparing..." and "Nothing to
  // compare" lack the word, while "No differences" contains it and has to be ruled out by its
  // exact text.
  const bool any = state.find("difference") != std::string::npos && state != "No differences";
  previous_.set_sensitive(any);
  next_.set_sensitive(any);
}

}  // namespace zlv
