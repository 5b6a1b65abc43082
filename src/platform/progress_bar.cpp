#include "platform/progress_bar.h"

#include <cmath>

namespace zlv {

ProgressBar::ProgressBar() {
  bar_.set_valign(Gtk::Align::CENTER);
  bar_.add_css_class("zlv-progress");
  Show();
}

void ProgressBar::Show() {
  // A load reports its progress often, and each report stores all three values.
  const double fraction = max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0;
  if (fraction == shown_) return;
  shown_ = fraction;
  bar_.set_fraction(fraction);
}

bool ProgressBar::SetMin(float v) {
  if (!std::isfinite(v) || v >= max_) return false;
  min_ = v;
  if (value_ < min_) value_ = min_;
  Show();
  return true;
}

bool ProgressBar::SetMax(float v) {
  if (!std::isfinite(v) || v <= min_) return false;
  max_ = v;
  if (value_ > max_) value_ = max_;
  Show();
  return true;
}

bool ProgressBar::SetValue(float v) {
  if (!std::isfinite(v) || v < min_ || v > max_) return false;
  value_ = v;
  Show();
  return true;
}

bool ProgressBar::Move(float left, float top, float width, float height) {
  if (!parent_) return false;
  return parent_->SetRect(bar_, {left, top, width, height});
}

void PutProgressBar(ProgressBar& bar, TwipsContainer& parent, const TwipsRect& rect) {
  parent.Put(bar.bar_, rect);
  bar.parent_ = &parent;
}

bool SetParent(ProgressBar& child, TwipsContainer& parent) {
  if (child.parent_ == &parent) return false;
  TwipsRect rect;
  if (child.parent_) {
    if (auto r = child.parent_->Rect(child.bar_)) rect = *r;
    child.parent_->Remove(child.bar_);
  }
  parent.Put(child.bar_, rect);
  child.parent_ = &parent;
  return true;
}

}  // namespace zlv
