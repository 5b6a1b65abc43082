// The commands of each pane's menu; the strip buttons call these.
#include "mainwindow/frm_main.h"
#include "panes/quick_links.h"

namespace zlv {

void frmMain::Stop_Click(Pane p) { Controls(p).WB->Stop(); }
void frmMain::Refresh_Click(Pane p) { Controls(p).WB->Refresh(); }
void frmMain::Next_Click(Pane p) { Controls(p).WB->GoForward(); }
void frmMain::Previous_Click(Pane p) { Controls(p).WB->GoBack(); }
void frmMain::Home_Click(Pane p) { Controls(p).WB->GoHome(); }
void frmMain::Site_Click(Pane p) { Controls(p).WB->Navigate(kSiteAddress); }
void frmMain::Forums_Click(Pane p) { Controls(p).WB->Navigate(kForumsAddress); }

}  // namespace zlv
