#include "platform/status_bar.h"

#include <gtkmm/gestureclick.h>

namespace zlv {

StatusBar::StatusBar(const std::array<PanelSpec, kPanelCount>& specs) {
  box_.add_css_class("zlv-statusbar");
  float left = 0;
  for (int i = 0; i < kPanelCount; ++i) {
    Panel& p = panels_[i];
    const PanelSpec& s = specs[i];
    p.Left = left;
    p.Width = s.width;
    p.label.set_text(s.text);
    p.label.set_xalign(0.0f);
    p.label.set_ellipsize(Pango::EllipsizeMode::END);  // never holds the window wide
    p.label.set_single_line_mode(true);
    p.label.add_css_class(s.raised ? "zlv-panel-raised" : "zlv-panel-inset");
    if (!s.tooltip.empty()) p.label.set_tooltip_text(s.tooltip);
    auto click = Gtk::GestureClick::create();
    click->set_button(GDK_BUTTON_PRIMARY);
    click->signal_released().connect([this, i](int, double, double) { panel_click_.emit(i + 1); });
    p.label.add_controller(click);
    box_.Put(p.label, {left, 0, s.width, kHeight});
    left += s.width;
  }
}

StatusBar::Panel* StatusBar::Panels(int index) {
  if (index < 1 || index > kPanelCount) return nullptr;
  return &panels_[index - 1];
}

float StatusBar::Top() const {
  auto* parent = dynamic_cast<const TwipsContainer*>(box_.get_parent());
  if (!parent) return 0;
  auto r = parent->Rect(box_);
  return r ? r->top : 0;
}

}  // namespace zlv
