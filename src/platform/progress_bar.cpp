#include "platform/progress_bar.h"

#include <gtkmm/snapshot.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace zlv {

ProgressBlock::ProgressBlock() : Glib::ObjectBase("ZlvProgressBlock") {
  add_css_class("zlv-progress");
  // Read out in per cent, whatever range the load reports in.
  gtk_accessible_update_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_VALUE_MIN, 0.0,
                                 GTK_ACCESSIBLE_PROPERTY_VALUE_MAX, 100.0, GTK_ACCESSIBLE_PROPERTY_VALUE_NOW, 0.0,
                                 GTK_ACCESSIBLE_PROPERTY_VALUE_TEXT, "0%", GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, "0%", -1);
}

void ProgressBlock::SetFraction(double fraction) {
  fraction = std::clamp(fraction, 0.0, 1.0);
  if (fraction == fraction_) return;
  fraction_ = fraction;
  draw_.Queue();
}

void ProgressBlock::TellValue() {
  // The toolkit hands the value itself only to its own bars, so the share is in the
  // description too; a screen reader hears of it once per step of one per cent, as the
  // bar is drawn.
  const int percent = static_cast<int>(std::round(fraction_ * 100.0));
  if (percent == percent_) return;
  percent_ = percent;
  const std::string said = std::to_string(percent) + "%";
  gtk_accessible_update_property(GTK_ACCESSIBLE(gobj()), GTK_ACCESSIBLE_PROPERTY_VALUE_NOW, double(percent),
                                 GTK_ACCESSIBLE_PROPERTY_VALUE_TEXT, said.c_str(), GTK_ACCESSIBLE_PROPERTY_DESCRIPTION,
                                 said.c_str(), -1);
}

void ProgressBlock::measure_vfunc(Gtk::Orientation, int, int& minimum, int& natural, int& minimum_baseline,
                                  int& natural_baseline) const {
  // The style's min-width and min-height are the size it asks for.
  minimum = natural = 0;
  minimum_baseline = natural_baseline = -1;
}

void ProgressBlock::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
  const double done = std::floor(fraction_ * get_width());
  if (done <= 0 || get_height() <= 0) return;
  const graphene_rect_t part = GRAPHENE_RECT_INIT(0, 0, float(done), float(get_height()));
  snapshot->append_color(get_style_context()->get_color(), &part);
}

ProgressBar::ProgressBar() {
  bar_.set_valign(Gtk::Align::CENTER);
  Show();
}

void ProgressBar::Show() {
  // A load reports its progress often, and each report stores all three values: the
  // block redraws only when the share it shows changes.
  bar_.SetFraction(max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0);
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
