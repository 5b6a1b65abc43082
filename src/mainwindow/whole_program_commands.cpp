// Exit, New Window, Internet Options and About.
#include <glib.h>

#include "about/frm_about.h"
#include "history/history.h"
#include "mainwindow/frm_main.h"
#include "options/frm_options.h"
#include "platform/process.h"
#include "platform/program_folder.h"

namespace zlv {

void frmMain::mnuExit_Click() { close(); }

void frmMain::mnuNewWindow_Click() {
  // Always the program file of the folder, whatever the running file is called. A
  // missing file changes nothing but the log.
  const std::string folder = ProgramFolder();
  std::string why;
  if (!LaunchProcess({folder + "/ZLV"}, folder, &why))
    g_warning("New Window: could not start %s/ZLV: %s", folder.c_str(), why.c_str());
}

void frmMain::mnuInternetOptions_Click() {
  // This system has no Internet Options applet; the engine's options window takes its
  // place. There is one: a second click brings it to the front.
  if (!optionsWindow) optionsWindow = std::make_unique<frmOptions>(
        *this, [this] { return std::vector{&WB1, &WB2}; }, [] { History::Get().Clear(); });
  optionsWindow->present();
}

void frmMain::mnuAbout_Click() { ShowAbout(*this); }

}  // namespace zlv
