#pragma once
// How wide a navigate box's address field is, in twips: as designed, or wider so that a
// longer address shows whole, as far as the window has room beside the box's buttons.
// Knows nothing of the toolkit.
namespace zlv {

struct AddressWidthInput {
  float designed;  // the field's designed width: the least it ever is
  float text;      // the address's own width, with the field's padding and marks
  float rest;      // the rest of the box beside the field: its buttons and border
  float window;    // the width the box may take: the window's, or its pane's
};

// Left free on either side of a widened box.
constexpr float kAddressWindowMargin = 240;

float AddressFieldWidth(const AddressWidthInput& in);

}  // namespace zlv
