// The navigate box: a small address bar that floats over a pane beside the separator.
#include "mainwindow/frm_main.h"

namespace zlv {

void frmMain::NavigateBox_Click(Pane p) {
  PaneControls& c = Controls(p);
  // Whatever was typed before gives way to the pane's address.
  c.txtNavigate->set_text(c.WB->LocationURL());
  const TwipsRect sep = client.Rect(picSeperator).value_or(TwipsRect{});
  const TwipsRect box = client.Rect(*c.picNavigateBox).value_or(TwipsRect{});
  if (p == Pane::Top)
    client.SetTop(*c.picNavigateBox, sep.top - box.height);
  else
    client.SetTop(*c.picNavigateBox, sep.top + sep.height);
  client.SetLeft(*c.picNavigateBox, Width() / 2 - box.width / 2);
  c.picNavigateBox->set_visible(true);
}

void frmMain::Go_Click(Pane p) {
  PaneControls& c = Controls(p);
  const std::string text = c.txtNavigate->get_text();
  if (text.empty()) return;
  c.WB->Navigate(text);
  c.picNavigateBox->set_visible(false);
}

void frmMain::cmdCloseNav_Click(int index) {
  PaneControls& c = Controls(index == 0 ? Pane::Top : Pane::Bottom);
  c.picNavigateBox->set_visible(false);
  c.WB->SetFocus();
}

}  // namespace zlv
