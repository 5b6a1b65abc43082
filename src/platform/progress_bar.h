#pragma once
// A progress bar with a range and a value. Stores that make no sense are refused.
#include <gtkmm/progressbar.h>

#include "platform/twips_container.h"

namespace zlv {

class ProgressBar {
 public:
  ProgressBar();

  // Each store reports whether the bar took it; a refused store changes nothing.
  bool SetMin(float v);    // refused unless below Max
  bool SetMax(float v);    // refused unless above Min
  bool SetValue(float v);  // refused outside [Min, Max]
  float Min() const { return min_; }
  float Max() const { return max_; }
  float Value() const { return value_; }

  // Places the bar in its current container, in twips from the container's top left.
  bool Move(float left, float top, float width, float height);

  Gtk::ProgressBar& widget() { return bar_; }
  TwipsContainer* parent() const { return parent_; }

 private:
  friend bool SetParent(ProgressBar& child, TwipsContainer& parent);
  friend void PutProgressBar(ProgressBar& bar, TwipsContainer& parent, const TwipsRect& rect);
  void Show();

  Gtk::ProgressBar bar_;
  TwipsContainer* parent_ = nullptr;
  float min_ = 0, max_ = 100, value_ = 0;
  double shown_ = -1;  // the fraction the bar draws; a store that keeps it redraws nothing
};

// Moves the bar into the given container, keeping its rectangle; repeating it with the
// same pair changes nothing. Returns false when nothing was moved.
bool SetParent(ProgressBar& child, TwipsContainer& parent);
// The first placement of a bar.
void PutProgressBar(ProgressBar& bar, TwipsContainer& parent, const TwipsRect& rect);

}  // namespace zlv
