// What the panes report: titles, back/forward availability, progress, new windows;
// the status bar click that opens a pane's menu.
#include "mainwindow/frm_main.h"

namespace zlv {
namespace {

const std::string kTitleGap(27, ' ');

// The last character of a text, as UTF-8.
std::string LastCharacter(const std::string& text) {
  if (text.empty()) return "";
  size_t i = text.size() - 1;
  while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  return text.substr(i);
}

}  // namespace

void frmMain::NavigateComplete2(Pane p) {
  PaneControls& c = Controls(p);
  // The gap and the marker are what a click goes by; the eye gets the title alone, cut
  // short only where the title itself does not fit.
  const std::string title = c.WB->LocationName();
  zlv::StatusBar::Panel& panel = *StatusBar.Panels(c.titlePanel);
  panel.SetText(title + kTitleGap + c.marker, title);
  // Read without the gap and the marker too.
  panel.SetAccessibleName(c.name + ": " + title);
}

void frmMain::CommandStateChange(Pane p, int command, bool enable) {
  PaneControls& c = Controls(p);
  if (command == WebBrowser::kCommandForward) {
    c.mnuNext->SetEnabled(enable);
    c.cmdForward->set_sensitive(enable);
  } else if (command == WebBrowser::kCommandBack) {
    c.mnuPrevious->SetEnabled(enable);
    c.cmdBack->set_sensitive(enable);
  }
}

void frmMain::ProgressChange(Pane p, int progress, int progressMax) {
  // Each store stands alone: one the bar refuses does not keep the next from running.
  ProgressBar& bar = *Controls(p).PB;
  bar.SetMin(0.0f);
  bar.SetMax(static_cast<float>(progressMax));
  bar.SetValue(static_cast<float>(progress));
}

void frmMain::NewWindow2(Pane, bool& cancel) {
  // Both panes: a user who turns pop-ups off expects none from either pane.
  if (mnuDisablePopUps->Checked()) cancel = true;
}

void frmMain::StatusBar_PanelClick(int index) {
  const zlv::StatusBar::Panel* panel = StatusBar.Panels(index);
  if (!panel) return;
  const std::string last = LastCharacter(panel->Text());
  for (Pane p : kPanes) {
    PaneControls& c = Controls(p);
    if (last == c.marker) {
      menus.ShowPopup(*c.popupMenu, client, StatusBar.Panels(c.titlePanel)->Left, StatusBar.Top());
      return;
    }
  }
}

}  // namespace zlv
