#include "search/address_width.h"

#include <algorithm>
#include <cmath>

namespace zlv {

float AddressFieldWidth(const AddressWidthInput& in) {
  const float room = in.window - 2 * kAddressWindowMargin - in.rest;
  // Whole pixels, so that the buttons after the field stay on the pixel grid.
  const float wanted = std::ceil(std::min(in.text, room) / 15) * 15;
  return std::max(in.designed, wanted);
}

}  // namespace zlv
