#pragma once
// The "View Source Code" window: a page's markup as plain, wrapped, editable text.
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <string>

namespace zlv {

class frmSource : public Gtk::Window {
 public:
  // The tag that keeps the text box from hyphenating at its wraps.
  static constexpr const char* kNoHyphensTag = "no-hyphens";
  // The text is the page's markup, shown as it is (mended where it is not UTF-8).
  explicit frmSource(const std::string& html);
  Gtk::TextView txtSource;
  Gtk::Button cmdClose{"_Close", true};
  // The scrolled text box, over the whole width and above the Close button's row.
  Gtk::ScrolledWindow& Scroller() { return scroller_; }

 private:
  Gtk::Box frame_{Gtk::Orientation::VERTICAL};
  Gtk::ScrolledWindow scroller_;
};

}  // namespace zlv
