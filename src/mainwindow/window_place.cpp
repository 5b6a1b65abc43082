// The window's place and size as the settings read and write them.
#include "mainwindow/frm_main.h"

namespace zlv {

void frmMain::SetWidth(float twips) { SetOuterWidth(*this, twips); }
void frmMain::SetHeight(float twips) { SetOuterHeight(*this, twips); }

std::optional<float> frmMain::Top() const {
  if (auto p = GetScreenPosition(*this)) return p->top;
  if (wanted_position_) return wanted_position_->top;
  return std::nullopt;
}

std::optional<float> frmMain::Left() const {
  if (auto p = GetScreenPosition(*this)) return p->left;
  if (wanted_position_) return wanted_position_->left;
  return std::nullopt;
}

// Before the window is on screen the place is kept and applied when it maps.
void frmMain::SetTop(float twips) {
  ScreenPosition p = wanted_position_.value_or(ScreenPosition{Left().value_or(0), 0});
  p.top = twips;
  wanted_position_ = p;
  if (get_mapped()) OnMapped();
}

void frmMain::SetLeft(float twips) {
  ScreenPosition p = wanted_position_.value_or(ScreenPosition{0, Top().value_or(0)});
  p.left = twips;
  wanted_position_ = p;
  if (get_mapped()) OnMapped();
}

}  // namespace zlv
