#pragma once
// The "View Source Code" window: a page's markup as plain, wrapped, editable text.
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

namespace zlv {

class frmSource : public Gtk::Window {
 public:
  frmSource();  // its load step copies SourceHTML into the text box
  Gtk::TextView txtSource;

 private:
  Gtk::ScrolledWindow scroller_;
};

}  // namespace zlv
