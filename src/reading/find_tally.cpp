/*
 * Works out which match is selected by replaying the steps asked for as the engine answers them.
 * Started, Next and Previous queue a step; Found and Failed take the oldest one off and move or
 * clear the position, so answers have to arrive in the order of the requests.
 */
#include "reading/find_tally.h"

namespace zlv {

void FindTally::Started(bool emptyText) {
  current_ = 0;
  total_ = -1;
  notFound_ = false;
  asked_.clear();
  if (!emptyText) asked_.push_back(Step::First);
}

void FindTally::Next() { asked_.push_back(Step::Forward); }
void FindTally::Previous() { asked_.push_back(Step::Backward); }

void FindTally::Counted(unsigned matches) {
  total_ = static_cast<int>(matches);
  if (total_ == 0) {
    notFound_ = true;
    current_ = 0;
  } else if (current_ > total_) {
    // Steps taken before the count was known may have run past it: position 4 of 3 becomes 3.
    current_ = total_;
  }
}

void FindTally::Found() {
  notFound_ = false;
  const Step step = asked_.empty() ? Step::First : asked_.front();
  if (!asked_.empty()) asked_.pop_front();
  if (step == Step::First || current_ == 0) {
    // The first match of a new search; or a step after "Not found", which starts over.
    current_ = step == Step::Backward && total_ > 0 ? total_ : 1;
  } else if (step == Step::Forward) {
    // With 3 matches, 3 wraps to 1; while the total is still -1 the position just climbs.
    current_ = total_ > 0 && current_ >= total_ ? 1 : current_ + 1;
  } else {
    current_ = current_ <= 1 ? (total_ > 0 ? total_ : 1) : current_ - 1;
  }
}

void FindTally::Failed() {
  if (!asked_.empty()) asked_.pop_front();
  notFound_ = true;
  current_ = 0;
}

std::string FindTally::Text() const {
  if (notFound_) return "Not found";
  if (current_ > 0 && total_ > 0) return std::to_string(current_) + " of " + std::to_string(total_);
  return "";
}

}  // namespace zlv
