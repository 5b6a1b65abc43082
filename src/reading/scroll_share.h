#pragma once
// Where a linked pane goes when the other one scrolls: to the same share of its page
// (top over scrollable height), or to the same pixel when both show one address.
#include <optional>

namespace zlv {

struct PageScroll {
  double top = 0;
  double scrollable = 0;  // the page's height less the view's; 0 when it cannot scroll
};

// nullopt: the follower is left alone (it cannot scroll, or the leader's report is bad).
std::optional<double> FollowerTop(PageScroll leader, double follower_scrollable, bool same_address);

}  // namespace zlv
