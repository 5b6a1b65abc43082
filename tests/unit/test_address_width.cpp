// How wide the navigate box's address field is for an address and a window.
#include "search/address_width.h"

#include <gtest/gtest.h>

namespace zlv {
namespace {

TEST(AddressWidth, AsDesignedWiderForALongAddressAsFarAsTheWindowHasRoom) {
  constexpr float kDesigned = 4275, kRest = 1005;
  struct Case {
    float text, window, width;
  } cases[] = {
      {1500, 10560, kDesigned},  // a short address: as designed
      {kDesigned, 10560, kDesigned},
      {6000, 10560, 6000},                                // widened to the address
      {6007, 10560, 6015},                                // to whole pixels
      {30000, 10560, 10560 - 2 * kAddressWindowMargin - kRest},  // no further than the window's room
      {30000, 4000, kDesigned},                           // a narrow window: never below the design
      {0, 0, kDesigned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "text " << c.text << ", window " << c.window);
    EXPECT_EQ(AddressFieldWidth({kDesigned, c.text, kRest, c.window}), c.width);
  }
}

}  // namespace
}  // namespace zlv
