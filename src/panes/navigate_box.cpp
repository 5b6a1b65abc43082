// The navigate box: a small address bar that floats over a pane beside the separator.
#include <glib.h>

#include <algorithm>
#include <cmath>

#include "panes/pane_host.h"
#include "panes/pane_view.h"
#include "panes/security_mark.h"
#include "search/address_width.h"
#include "search/open_typed.h"

namespace zlv {

namespace {

int NaturalPixels(Gtk::Widget& widget, Gtk::Orientation orientation) {
  int minimum = 0, natural = 0, b1 = 0, b2 = 0;
  widget.measure(orientation, -1, minimum, natural, b1, b2);
  return natural;
}

}  // namespace

// The designed sizes hold the default font; a larger one makes the row as tall as the
// address or GO! needs and everything along it wider in step, so no text is cut and no
// button loses its frame.
void PaneView::FitNavigateBox() {
  constexpr float kRow = 315, kEntry = 4275, kGo = 615, kClose = 315, kBorder = 30;
  // The row's 21 pixels hold the address at the default font (18 to 20, as fonts go).
  constexpr float kDesignLine = 21;
  const int text = std::max(NaturalPixels(address_, Gtk::Orientation::VERTICAL),
                            NaturalPixels(go_, Gtk::Orientation::VERTICAL));
  const float scale = std::max(1.0f, text / kDesignLine);
  auto step = [scale](float twips) { return std::round(twips * scale / 15) * 15; };
  const float row = std::max(step(kRow), 15.0f * text);
  // GO! itself, with a little of the button's face on either side.
  int label = 0;
  if (Gtk::Widget* caption = go_.get_child()) label = NaturalPixels(*caption, Gtk::Orientation::HORIZONTAL);
  const float go = std::max(step(kGo), 15.0f * (label + 8));
  const float close = std::max(step(kClose), row);
  // A longer address than the designed field holds widens it, as far as the window has
  // room: the field's padding and the security mark come on top of the text itself.
  constexpr float kPaddingAndMark = 600;
  int typed = 0, lineHeight = 0;
  // Measured as shown: the host of the pane's address is in bold.
  auto layout = address_.create_pango_layout(address_.get_text());
  Pango::AttrList shown = address_.get_attributes();
  layout->set_attributes(shown);
  layout->get_pixel_size(typed, lineHeight);
  const float rest = go - 15 + 45 + close + 2 * kBorder;
  // The window's width, or side by side its pane's, in which the box then keeps.
  const float pane = 15.0f * static_cast<float>(browser_.widget().get_width());
  const float room = std::min(host_.PaneArea().WidthTwips(), pane);
  const float entry = AddressFieldWidth({step(kEntry), 15.0f * typed + kPaddingAndMark, rest, room});
  // The Go button overlaps the text box by one pixel; three pixels part it from the close button.
  const float goLeft = entry - 15, closeLeft = goLeft + go + 45;
  bool placed = navigateBox_.SetRect(address_, {0, 0, entry, row});
  placed &= navigateBox_.SetRect(go_, {goLeft, 0, go, row});
  placed &= navigateBox_.SetRect(closeNav_, {closeLeft, 0, close, row});
  TwipsContainer& area = host_.PaneArea();
  const TwipsRect box = area.Rect(navigateBox_).value_or(TwipsRect{});
  placed &= area.SetRect(navigateBox_, {box.left, box.top, closeLeft + close + 2 * kBorder, row + 2 * kBorder});
  if (!placed) g_warning("FitNavigateBox: the navigate box or one of its controls refused its size");
}

void PaneView::OpenNavigateBox() {
  // Whatever was typed before gives way to the pane's address.
  address_.set_text(browser_.LocationURL());
  ShowSecurityMark(address_, browser_);
  FitNavigateBox();
  TwipsContainer& area = host_.PaneArea();
  const TwipsRect box = area.Rect(navigateBox_).value_or(TwipsRect{});
  const TwipsRect place = host_.NavigateBoxPlace(id_, box.width, box.height);
  bool placed = area.SetTop(navigateBox_, place.top);
  placed &= area.SetLeft(navigateBox_, place.left);
  if (!placed) g_warning("OpenNavigateBox: the navigate box refused its place beside the separator");
  navigateBox_.set_visible(true);
}

void PaneView::EditAddress() {
  OpenNavigateBox();
  address_.grab_focus();
  // All of it selected, the cursor at its start: a long address shows from its first
  // character, not scrolled to its end.
  address_.select_region(-1, 0);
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
