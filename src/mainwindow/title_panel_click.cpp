// A click on a pane's title panel in the status bar opens that pane's menu over it.
#include "mainwindow/frm_main.h"
#include "platform/text.h"

namespace zlv {
namespace {

// The last character of a text, as UTF-8.
std::string LastCharacter(const std::string& text) {
  return text.empty() ? "" : text.substr(Utf8CharStart(text, text.size() - 1));
}

}  // namespace

void frmMain::StatusBar_PanelClick(int index) {
  const zlv::StatusBar::Panel* panel = StatusBar.Panels(index);
  if (!panel) return;
  // The panel's text ends in the marker of the pane whose title it shows.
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
