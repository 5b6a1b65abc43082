#pragma once
// A progress bar with a range and a value. Stores that make no sense are refused.
#include <gtkmm/widget.h>

#include "platform/accessible.h"
#include "platform/frame_draw.h"
#include "platform/twips_container.h"

namespace zlv {

// What draws the bar: its style's background as the trough, its style's colour as the
// part done. A new value is a redraw, never a new layout of the window (which on X costs
// the toolkit several round trips to the server), and it waits for the window's next
// frame: a load reports its progress several times before the page draws.
class ProgressBlock : public AccessibleClassRole<GTK_ACCESSIBLE_ROLE_PROGRESS_BAR>, public Gtk::Widget {
 public:
  ProgressBlock();
  void SetFraction(double fraction);
  double Fraction() const { return fraction_; }

 protected:
  void measure_vfunc(Gtk::Orientation orientation, int for_size, int& minimum, int& natural,
                     int& minimum_baseline, int& natural_baseline) const override;
  void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

 private:
  double fraction_ = 0;
  int percent_ = 0;  // as a screen reader was last told
  void TellValue();

  FrameDraw draw_{*this, [this] { TellValue(); }};  // a new value, with the next frame
};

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

  // The share of the bar drawn as done.
  double DrawnFraction() const { return bar_.Fraction(); }

  Gtk::Widget& widget() { return bar_; }
  TwipsContainer* parent() const { return parent_; }

 private:
  friend bool SetParent(ProgressBar& child, TwipsContainer& parent);
  friend void PutProgressBar(ProgressBar& bar, TwipsContainer& parent, const TwipsRect& rect);
  void Show();

  ProgressBlock bar_;
  TwipsContainer* parent_ = nullptr;
  float min_ = 0, max_ = 100, value_ = 0;
};

// Moves the bar into the given container, keeping its rectangle; repeating it with the
// same pair changes nothing. Returns false when nothing was moved.
bool SetParent(ProgressBar& child, TwipsContainer& parent);
// The first placement of a bar.
void PutProgressBar(ProgressBar& bar, TwipsContainer& parent, const TwipsRect& rect);

}  // namespace zlv
