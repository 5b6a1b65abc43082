#include "history/visit_recorder_pace.h"

#include <algorithm>

namespace zlv {

bool VisitPace::Admit(const std::string& url, int64_t now, bool byUser) {
  if (refilled_ < 0) refilled_ = now;
  const int64_t earned = (now - refilled_) / kRefillUs;
  if (earned > 0) {
    credit_ = std::min<int64_t>(kBurst, credit_ + earned);
    refilled_ += earned * kRefillUs;
  }
  // What is older than a minute no longer counts: the map stays as small as the pane's
  // last minute.
  if (recorded_.size() > 64)
    std::erase_if(recorded_, [&](const auto& entry) { return now - entry.second >= kSameAddressUs; });
  auto it = recorded_.find(url);
  const bool recent = it != recorded_.end() && now - it->second < kSameAddressUs;
  if (!byUser) {
    if (recent || credit_ == 0) return false;
    --credit_;
  }
  recorded_[url] = now;
  return true;
}

}  // namespace zlv
