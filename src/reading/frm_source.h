#pragma once
// The "View Source Code" window: a page's markup as plain, wrapped, editable text.
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

namespace zlv {

class frmSource : public Gtk::Window {
 public:
  // The tag that keeps the text box from hyphenating at its wraps.
  static constexpr const char* kNoHyphensTag = "no-hyphens";
  frmSource();  // its load step copies SourceHTML into the text box
  Gtk::TextView txtSource;

 private:
  Gtk::ScrolledWindow scroller_;
};

}  // namespace zlv
