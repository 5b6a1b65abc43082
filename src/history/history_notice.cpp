/*
 * Shows a bar with the reason history is not kept; it stays hidden until Show() is called and
 * hides again on OK.
 */
#include "history/history_notice.h"

namespace zlv {

HistoryNotice::HistoryNotice() : Gtk::Box(Gtk::Orientation::HORIZONTAL, 6) {
  set_name("zlv-history-notice");
  add_css_class("background");
  add_css_class("osd");
  set_margin(2);
  lblText.set_xalign(0);
  lblText.set_hexpand(true);
  lblText.set_wrap(true);
  lblText.set_margin_start(6);
  append(lblText);
  cmdDismiss.set_label("OK");
  cmdDismiss.set_focus_on_click(false);
  cmdDismiss.signal_clicked().connect([this] { set_visible(false); });
  append(cmdDismiss);
  // GTK 4 widgets start out visible, so the bar must be hidden explicitly.
  set_visible(false);
}

void HistoryNotice::Show(const std::string& why) {
  lblText.set_text("History is not being kept: " + why + ". The program goes on without it.");
  set_visible(true);
}

}  // namespace zlv
