/*
 * Turns the leading page's scroll position into one for its follower: a leader at 300 of 1200 puts
 * a follower with 800 to scroll at 200.
 */
#include "reading/scroll_share.h"

#include <algorithm>
#include <cmath>

namespace zlv {

std::optional<double> FollowerTop(PageScroll leader, double follower_scrollable, bool same_address) {
  if (!std::isfinite(leader.top) || !std::isfinite(leader.scrollable) || !std::isfinite(follower_scrollable))
    return std::nullopt;
  if (follower_scrollable <= 0) return std::nullopt;
  // The follower's page may be shorter: 900 becomes 800 when only 800 can be scrolled.
  if (same_address) return std::clamp(leader.top, 0.0, follower_scrollable);
  if (leader.scrollable <= 0) return std::nullopt;
  const double share = std::clamp(leader.top / leader.scrollable, 0.0, 1.0);
  return share * follower_scrollable;
}

}  // namespace zlv
