/*
 * Checks where FollowerTop puts one page when another, the leader, scrolls. Pages at different
 * addresses share the fraction scrolled, pages at the same address share the pixels, and nullopt
 * means the follower is not moved.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "reading/scroll_share.h"

namespace zlv {
namespace {

struct ShareCase {
  const char* what;
  PageScroll leader;
  double follower_scrollable;
  bool same_address;
  std::optional<double> want;
};

// By share, 500 of 1000 on a follower of 3000 gives 1500. By pixels, 4500 is cut to the 4000 a
// shorter follower can scroll. Both ways the result stays between 0 and the follower's range.
TEST(FollowerTop, TakesTheLeadersShareOrPixels) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const ShareCase cases[] = {
      {"half way down maps to half way", {500, 1000}, 3000, false, 1500},
      {"top stays top", {0, 1000}, 3000, false, 0},
      {"bottom maps to bottom", {1000, 1000}, 40, false, 40},
      {"overscroll past the end is held at the end", {1100, 1000}, 200, false, 200},
      {"overscroll above the top is held at the top", {-30, 1000}, 200, false, 0},
      {"a follower that cannot scroll is left alone", {500, 1000}, 0, false, std::nullopt},
      {"a leader with nothing to scroll moves nothing", {0, 0}, 800, false, std::nullopt},
      {"same address: the same pixels", {320, 5000}, 4000, true, 320},
      {"same address: held within a shorter follower", {4500, 5000}, 4000, true, 4000},
      {"same address but the follower cannot scroll", {320, 5000}, 0, true, std::nullopt},
      {"a damaged report moves nothing", {nan, 1000}, 800, false, std::nullopt},
  };
  for (const ShareCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<double> got = FollowerTop(c.leader, c.follower_scrollable, c.same_address);
    // Stops before the dereference below when a value is missing.
    ASSERT_EQ(got.has_value(), c.want.has_value());
    if (c.want) {
      EXPECT_DOUBLE_EQ(*got, *c.want);
    }
  }
}

}  // namespace
}  // namespace zlv
