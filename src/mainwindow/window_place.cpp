// The window's place and size as the settings read and write them.
#include <glibmm/main.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "mainwindow/frm_main.h"
#include "mainwindow/layout.h"
#include "mainwindow/window_fit.h"
#include "options/internet_options.h"

namespace zlv {

namespace {

// X sizes and positions are 16-bit: a window cannot be made larger than this.
constexpr float kLargestTwips = 32767 * 15;
constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();
// How far each further copy of the program is moved from one already at its place.
constexpr float kCascadeStep = 30 * 15;
constexpr int kMaxCascade = 20;

bool Storable(float twips) { return std::fabs(twips) <= kLargestTwips; }  // false for NaN too

}  // namespace

// Before the window is on screen a size below the minimum is asked for at the minimum
// (the first layout would raise it anyway), and one beyond the work area at the area's
// size, so the system places the window, and the first layout lays it out, at the size
// it will have. A negative size is refused as it stands.
float frmMain::SizeBeforeShown(float twips, bool width) const {
  if (get_mapped() || twips < 0) return twips;
  const float minimum = width ? kMinClientWidth : kMinClientHeight;
  std::optional<ScreenPosition> place;
  if (wanted_position_ && std::isfinite(wanted_position_->left) && std::isfinite(wanted_position_->top))
    place = wanted_position_;
  const auto area = WorkAreaAt(*this, place);
  if (!area) return std::max(twips, minimum);
  const StoredWindow fit = FitToWorkArea({twips, twips, std::nullopt, std::nullopt}, *area, minimum, minimum);
  return std::max(width ? fit.width : fit.height, minimum);
}

void frmMain::SetWidth(float twips) {
  if (!Storable(twips) || !SetOuterWidth(*this, SizeBeforeShown(twips, true))) return;
  StartSize& s = start_size_;
  if (!get_mapped() || s.waitingForFrame) s.width = twips;
}

void frmMain::SetHeight(float twips) {
  if (!Storable(twips) || !SetOuterHeight(*this, SizeBeforeShown(twips, false))) return;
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

void frmMain::ShowAtStart() {
  maximize_when_placed_ = InternetOptions::Get().Values().maximized;
  present();
}

// After the normal size and place are applied, so that they are what the window goes
// back to from maximized.
void frmMain::MaximizeAsKept() {
  if (!maximize_when_placed_) return;
  maximize_when_placed_ = false;
  maximize();
}

// config.ini keeps no geometry for a maximized close; the options file keeps that the
// window was maximized, so that the next start is too.
void frmMain::KeepWindowState() {
  EngineOptions next = InternetOptions::Get().Values();
  next.maximized = is_maximized();
  InternetOptions::Get().Change(next);
}

void frmMain::OnMapped() {
  StartSize& start = start_size_;
  if (!start.waitingForFrame && !start.width && !start.height && !wanted_position_) {
    MaximizeAsKept();
    return;
  }
  if (start.waitingForFrame) return;
  start.waitingForFrame = true;
  // Applied once the window manager has framed (and placed) the window, so the size
  // includes the frame and a coordinate not given is the one the system chose.
  auto apply = std::make_shared<sigc::slot<void()>>(sigc::track_obj(
      [this] {
        // However the placing below ends.
        struct Then {
          frmMain* window;
          ~Then() { window->MaximizeAsKept(); }
        } then{this};
        StartSize& s = start_size_;
        s.waitingForFrame = false;
        // A size below the minimum was raised by the layout already; it is asked for
        // again at the minimum, now with the frame included.
        float width = std::max(s.width.value_or(Width()), kMinClientWidth);
        float height = std::max(s.height.value_or(Height()), kMinClientHeight);
        const bool sized = s.width || s.height;
        s.width.reset();
        s.height.reset();
        // The stored place, its missing half where the system put the window. Where the
        // system tells no places (Wayland) none is set either: the stored one stays the
        // window's place, to be saved as it was.
        const auto now = GetScreenPosition(*this);
        std::optional<ScreenPosition> place;
        if (wanted_position_ && now) {
          ScreenPosition p = *wanted_position_;
          wanted_position_.reset();
          if (std::isnan(p.left)) p.left = now->left;
          if (std::isnan(p.top)) p.top = now->top;
          // A place that lies off every monitor (a screen since removed) counts as none.
          if (PositionOnSomeMonitor(*this, p, width, height)) place = p;
        }
        // The whole window on the work area of the monitor it goes to: a file from a
        // larger screen must not leave its frame, separator or status bar off this one.
        const auto area = WorkAreaAt(*this, place);
        if (area) {
          const StoredWindow fit = FitToWorkArea(
              {width, height, place ? std::optional(place->left) : std::nullopt,
               place ? std::optional(place->top) : std::nullopt},
              *area, kMinClientWidth, kMinClientHeight);
          if (fit.width != width || fit.height != height) {
            width = fit.width;
            height = fit.height;
          }
          if (place) place = ScreenPosition{*fit.left, *fit.top};
        }
        if (sized || Width() > width || Height() > height) SetOuterSize(*this, width, height);
        if (!now) return;
        // No usable place stored (the first start): centred on its monitor.
        if (!place) place = CentredOnMonitor(*this, width, height);
        if (!place) return;
        // A copy already running at that place would hide behind this one: each
        // further copy comes a little down and to the right of it, as cascaded windows
        // do, as long as it stays whole on the work area.
        for (int i = 0; i < kMaxCascade && OtherCopyAt(*this, *place); ++i) {
          ScreenPosition next{place->left + kCascadeStep, place->top + kCascadeStep};
          if (!PositionOnSomeMonitor(*this, next, width, height)) break;
          if (area && FitToWorkArea({width, height, next.left, next.top}, *area, kMinClientWidth, kMinClientHeight)
                              .left != next.left)
            break;
          place = next;
        }
        MoveToScreenPosition(*this, *place);
      },
      *this));
  // The first layout of the shown window asks for its own corrections with the size it
  // was shown at; the start size comes after it, or the layout would undo it.
  WhenFramed(*this, [this, apply] {
    if (client.WidthTwips() > 0) {
      (*apply)();
      return;
    }
    auto once = std::make_shared<sigc::connection>();
    *once = client.signal_resized().connect([once, apply] {
      once->disconnect();
      Glib::signal_idle().connect_once(*apply);
    });
  });
}

}  // namespace zlv
