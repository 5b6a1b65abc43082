#pragma once
// How often a pane's pages are recorded as visits when the page, not the user, moves
// on: a page that redirects to itself through another, or that a script sends from
// address to address, writes a few visits a minute, not dozens a second. Knows nothing
// of the toolkit.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace zlv {

class VisitPace {
 public:
  // Again within this time, an address the pane recorded is no new visit.
  static constexpr int64_t kSameAddressUs = int64_t{60} * 1000000;
  // New addresses the pages may make the pane record on their own: this many at once,
  // then one each kRefillUs.
  static constexpr int kBurst = 20;
  static constexpr int64_t kRefillUs = int64_t{15} * 1000000;

  // Whether the page the pane shows at `now` (microseconds, monotonic) is a visit to
  // record. `byUser`: the user clicked or typed in the page a moment ago.
  bool Admit(const std::string& url, int64_t now, bool byUser);

 private:
  std::unordered_map<std::string, int64_t> recorded_;  // address -> when, for the last minute
  int64_t credit_ = kBurst;
  int64_t refilled_ = -1;  // when credit_ was last topped up
};

}  // namespace zlv
