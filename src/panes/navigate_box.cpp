// The navigate box: a small address bar that floats over a pane beside the separator.
#include "panes/pane_host.h"
#include "panes/pane_view.h"
#include "panes/security_mark.h"
#include "search/open_typed.h"

namespace zlv {

void PaneView::OpenNavigateBox() {
  // Whatever was typed before gives way to the pane's address.
  address_.set_text(browser_.LocationURL());
  ShowSecurityMark(address_, browser_);
  TwipsContainer& area = host_.PaneArea();
  const TwipsRect sep = host_.SeparatorRect();
  const TwipsRect box = area.Rect(navigateBox_).value_or(TwipsRect{});
  if (id_ == Pane::Top)
    area.SetTop(navigateBox_, sep.top - box.height);
  else
    area.SetTop(navigateBox_, sep.top + sep.height);
  area.SetLeft(navigateBox_, host_.OuterWidthTwips() / 2 - box.width / 2);
  navigateBox_.set_visible(true);
}

void PaneView::EditAddress() {
  OpenNavigateBox();
  address_.grab_focus();
  address_.select_region(0, -1);
}

void PaneView::Go() {
  const std::string text = address_.get_text();
  if (text.empty()) return;
  OpenTypedText(text);
  CloseNavigateBox();
}

void PaneView::OpenTypedText(const std::string& text) { OpenTyped(browser_, text, alive_); }

// The page takes the keyboard before the box goes: a box hidden while it holds the focus
// leaves the toolkit to pick the next widget, which is the top pane's page.
void PaneView::CloseNavigateBox() {
  browser_.SetFocus();
  navigateBox_.set_visible(false);
}

}  // namespace zlv
