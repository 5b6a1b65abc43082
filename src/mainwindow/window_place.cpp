// The window's place and size as the settings read and write them.
#include <glibmm/main.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "mainwindow/frm_main.h"
#include "mainwindow/layout.h"

namespace zlv {

namespace {

// X sizes and positions are 16-bit: a window cannot be made larger than this.
constexpr float kLargestTwips = 32767 * 15;
constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();

bool Storable(float twips) { return std::fabs(twips) <= kLargestTwips; }  // false for NaN too

}  // namespace

void frmMain::SetWidth(float twips) {
  if (!Storable(twips) || !SetOuterWidth(*this, twips)) return;
  StartSize& s = start_size_;
  if (!get_mapped() || s.waitingForFrame) s.width = twips;
}

void frmMain::SetHeight(float twips) {
  if (!Storable(twips) || !SetOuterHeight(*this, twips)) return;
  StartSize& s = start_size_;
  if (!get_mapped() || s.waitingForFrame) s.height = twips;
}

// A place asked for and not applied yet is the window's place; once applied (or where
// the system tells none), the place on screen.
std::optional<float> frmMain::Top() const {
  if (wanted_position_ && !std::isnan(wanted_position_->top)) return wanted_position_->top;
  if (auto p = GetScreenPosition(*this)) return p->top;
  return std::nullopt;
}

std::optional<float> frmMain::Left() const {
  if (wanted_position_ && !std::isnan(wanted_position_->left)) return wanted_position_->left;
  if (auto p = GetScreenPosition(*this)) return p->left;
  return std::nullopt;
}

// Before the window is on screen the place is kept and applied when it maps. A
// coordinate never set stays where the system puts the window. On a shown window the
// place is applied on the next idle, so Left and then Top set in one go make one move
// and neither half reads a place the other has not reached yet.
void frmMain::SetTop(float twips) {
  if (!std::isfinite(twips)) return;
  ScreenPosition p = wanted_position_.value_or(ScreenPosition{kUnknown, kUnknown});
  p.top = twips;
  wanted_position_ = p;
  if (get_mapped()) Glib::signal_idle().connect_once(sigc::track_obj([this] { OnMapped(); }, *this));
}

void frmMain::SetLeft(float twips) {
  if (!std::isfinite(twips)) return;
  ScreenPosition p = wanted_position_.value_or(ScreenPosition{kUnknown, kUnknown});
  p.left = twips;
  wanted_position_ = p;
  if (get_mapped()) Glib::signal_idle().connect_once(sigc::track_obj([this] { OnMapped(); }, *this));
}

void frmMain::OnMapped() {
  StartSize& start = start_size_;
  if (start.waitingForFrame || (!start.width && !start.height && !wanted_position_)) return;
  start.waitingForFrame = true;
  // Applied once the window manager has framed (and placed) the window, so the size
  // includes the frame and a coordinate not given is the one the system chose.
  auto apply = std::make_shared<sigc::slot<void()>>(sigc::track_obj(
      [this] {
        StartSize& s = start_size_;
        s.waitingForFrame = false;
        // A size below the minimum was raised by the layout already; it is asked for
        // again at the minimum, now with the frame included.
        if (s.width) SetOuterWidth(*this, std::max(*s.width, kMinClientWidth));
        if (s.height) SetOuterHeight(*this, std::max(*s.height, kMinClientHeight));
        s.width.reset();
        s.height.reset();
        if (!wanted_position_) return;
        ScreenPosition p = *wanted_position_;
        wanted_position_.reset();
        if (std::isnan(p.left) || std::isnan(p.top)) {
          const auto now = GetScreenPosition(*this);
          if (!now) return;
          if (std::isnan(p.left)) p.left = now->left;
          if (std::isnan(p.top)) p.top = now->top;
        }
        // A place that lies off every monitor (a screen since removed) is left to the
        // system. The window is judged at the size it will have: a stored size of 0 is
        // raised to the minimum by the first layout.
        const float width = std::max(Width(), kMinClientWidth), height = std::max(Height(), kMinClientHeight);
        if (PositionOnSomeMonitor(*this, p, width, height)) MoveToScreenPosition(*this, p);
      },
      *this));
  WhenFramed(*this, [apply] { (*apply)(); });
}

}  // namespace zlv
