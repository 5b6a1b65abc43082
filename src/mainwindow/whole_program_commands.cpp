// Exit, New Window, Internet Options and About.
#include "about/frm_about.h"
#include "mainwindow/frm_main.h"
#include "platform/process.h"
#include "platform/program_folder.h"

namespace zlv {

void frmMain::mnuExit_Click() { close(); }

void frmMain::mnuNewWindow_Click() {
  // Always the program file of the folder, whatever the running file is called. A
  // missing file changes nothing.
  const std::string folder = ProgramFolder();
  LaunchProcess({folder + "/ZLV"}, folder);
}

void frmMain::mnuInternetOptions_Click() {
  // This system has no Internet Options applet; the browser options window takes its place.
}

void frmMain::mnuAbout_Click() { ShowAbout(*this); }

}  // namespace zlv
