#pragma once
// The About box: banner, copyright, version and a few words about the program.
#include <gtkmm/button.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/picture.h>
#include <gtkmm/window.h>

#include <string>

#include "platform/twips_container.h"

namespace zlv {

// "Version: " major "." minor of the program's own version.
std::string VersionCaption(int major, int minor);

class frmAbout : public Gtk::Window {
 public:
  frmAbout();
  ~frmAbout() override;
  TwipsContainer client;
  TwipsContainer Frame1;
  Gtk::Picture Image1;
  Gtk::Label lblCopyright, lblVersion, lblInfo;
  Gtk::Button cmdClose;
};

// Shows a fresh About box modally over the owner; returns when it closes.
void ShowAbout(Gtk::Window& owner);

}  // namespace zlv
