// The Options menu's two settings. Each check item's mark is the setting itself, read
// where it is needed; the button strips follow it here, and nowhere else.
#include "mainwindow/frm_main.h"
#include "settings/module1.h"

namespace zlv {

void frmMain::ConnectOptions() {
  mnuDisablePopUps->signal_click().connect([this] { mnuDisablePopUps_Click(); });
  mnuShowButtons->signal_click().connect([this] { mnuShowButtons_Click(); });
  mnuShowButtons->signal_checked_changed().connect([this](bool on) { ApplyButtonStrips(on); });
}

void frmMain::mnuDisablePopUps_Click() { mnuDisablePopUps->SetChecked(!mnuDisablePopUps->Checked()); }

void frmMain::mnuShowButtons_Click() { mnuShowButtons->SetChecked(!mnuShowButtons->Checked()); }

}  // namespace zlv
