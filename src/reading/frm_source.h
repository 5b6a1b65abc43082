#pragma once
// The "View Source Code" window: a page's markup as plain, wrapped, editable text.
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

 private:
  Gtk::ScrolledWindow scroller_;
};

}  // namespace zlv
