#pragma once
// What the find bar says about the matches: "N of M", "Not found" or nothing. The
// engine tells how many matches there are and whether a step found one, not which
// match is selected, so the tally follows the steps it asked for.
#include <deque>
#include <string>

namespace zlv {

class FindTally {
 public:
  // A new text is searched for (an empty one clears the tally).
  void Started(bool emptyText);
  // A step to the next or previous match was asked for.
  void Next();
  void Previous();
  // What the engine answered.
  void Counted(unsigned matches);
  void Found();
  void Failed();

  std::string Text() const;
  int Current() const { return current_; }

 private:
  enum class Step { First, Forward, Backward };
  std::deque<Step> asked_;  // each answer of the engine settles the oldest step
  int current_ = 0;
  int total_ = -1;  // not counted yet
  bool notFound_ = false;
};

}  // namespace zlv
