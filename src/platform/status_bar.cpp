#include "platform/status_bar.h"

#include <glib.h>
#include <glibmm/main.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/snapshot.h>
#include <gtkmm/stylecontext.h>

#include <algorithm>
#include <cmath>

namespace zlv {

PanelLabel::PanelLabel() : Glib::ObjectBase("ZlvPanelLabel") {}

void PanelLabel::SetAccessibleName(const std::string& name) {
  if (name == name_) return;
  name_ = name;
  draw_.Queue();
}

void PanelLabel::TellName() {
  // Compares with what was last told, so a name that goes from A to B and back to A before the
  // frame is not announced again.
  if (name_ == told_) return;
  told_ = name_;
  zlv::SetAccessibleName(*this, told_);
}

void PanelLabel::SetRaised(bool raised) {
  raised_ = raised;
  remove_css_class(raised ? "zlv-panel-inset" : "zlv-panel-raised");
  add_css_class(raised ? "zlv-panel-raised" : "zlv-panel-inset");
  queue_draw();
}

void PanelLabel::SetText(const std::string& text, const std::optional<std::string>& shown) {
  const std::string& drawn = shown ? *shown : text;
  if (text == text_ && drawn == shown_) return;
  text_ = text;
  // The full text is stored above even when the drawn part is the same: going from "ab#1" to
  // "ab#2", both shown as "ab", changes text_ alone and costs no redraw.
  if (drawn != shown_) {
    shown_ = drawn;
    layoutText_ = false;
    draw_.Queue();
  }
}

bool PanelLabel::IsCut() { return get_width() > 0 && Layout(get_width()).is_ellipsized(); }

Pango::Layout& PanelLabel::Layout(int width) {
  if (!layout_) {
    layout_ = create_pango_layout("");
    layout_->set_single_paragraph_mode(true);
    layout_->set_ellipsize(Pango::EllipsizeMode::END);
    // The panel reads in the program's direction whatever text it holds: left to right
    // unless the program itself runs right to left. A page title that starts with a
    // right-to-left letter must not turn the panel's own words around.
    layout_->set_auto_dir(false);
  }
  // The widget's font follows its style; the layout learns of a change here.
  const guint serial = pango_context_get_serial(layout_->get_context()->gobj());
  if (serial != layoutSerial_) {
    if (layoutSerial_ != 0)
      Glib::signal_idle().connect_once(sigc::track_obj([this] { font_changed_.emit(); }, *this));
    layoutSerial_ = serial;
    layout_->context_changed();
  }
  if (!layoutText_) {
    layout_->set_text(shown_);
    layoutText_ = true;
  }
  if (width != layoutWidth_) {
    layoutWidth_ = width;
    layout_->set_width(width < 0 ? -1 : width * PANGO_SCALE);
  }
  return *layout_;
}

void PanelLabel::measure_vfunc(Gtk::Orientation orientation, int, int& minimum, int& natural,
                               int& minimum_baseline, int& natural_baseline) const {
  minimum_baseline = natural_baseline = -1;
  int width = 0, height = 0;
  // Measured without a limit for both directions, so the height is that of one line whatever width
  // is offered.
  const_cast<PanelLabel*>(this)->Layout(-1).get_pixel_size(width, height);
  // Never holds the window wide: a long text is cut short with an ellipsis.
  minimum = orientation == Gtk::Orientation::HORIZONTAL ? 0 : height;
  natural = orientation == Gtk::Orientation::HORIZONTAL ? width : height;
}

void PanelLabel::snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) {
  graphene_rect_t box;  // the border box, where the style keeps one pixel free
  if (gtk_widget_compute_bounds(gobj(), gobj(), &box) && box.size.width >= 2 && box.size.height >= 2) {
    static const Gdk::RGBA light("#ffffff"), dark("#a0a0a0");
    const Gdk::RGBA& topLeft = raised_ ? light : dark;
    const Gdk::RGBA& bottomRight = raised_ ? dark : light;
    const float x = box.origin.x, y = box.origin.y, w = box.size.width, h = box.size.height;
    // The top and left lines stop a pixel short, leaving those corners to the other colour: in a
    // box 10 wide, top covers pixels 0 to 8 and right covers 9.
    const graphene_rect_t top = GRAPHENE_RECT_INIT(x, y, w - 1, 1), left = GRAPHENE_RECT_INIT(x, y, 1, h - 1),
                          bottom = GRAPHENE_RECT_INIT(x, y + h - 1, w, 1),
                          right = GRAPHENE_RECT_INIT(x + w - 1, y, 1, h);
    snapshot->append_color(topLeft, &top);
    snapshot->append_color(topLeft, &left);
    snapshot->append_color(bottomRight, &bottom);
    snapshot->append_color(bottomRight, &right);
  }
  if (shown_.empty() || get_width() <= 0) return;
  // One line from the left, centred from top to bottom, as a label draws it.
  Pango::Layout& layout = Layout(get_width());
  int width = 0, height = 0;
  layout.get_pixel_size(width, height);
  // Rounded down to a whole pixel: a text 15 high in a height of 20 starts at 2, not 2.5.
  const graphene_point_t at = GRAPHENE_POINT_INIT(0, std::floor((get_height() - height) / 2.0f));
  snapshot->save();
  gtk_snapshot_translate(snapshot->gobj(), &at);
  gtk_snapshot_append_layout(snapshot->gobj(), layout.gobj(), get_style_context()->get_color().gobj());
  snapshot->restore();
}

// Places the panels from left to right at their design sizes, then fits them to the font. The
// handlers keep the bar's address, so it must stay where it was built.
StatusBar::StatusBar(const std::array<PanelSpec, kPanelCount>& specs) {
  box_.add_css_class("zlv-statusbar");
  box_.SetMirroredForRightToLeft(true);
  SetAccessibleRole(box_, Gtk::Accessible::Role::STATUS);
  zlv::SetAccessibleName(box_, "Status bar");
  float left = 0;
  for (int i = 0; i < kPanelCount; ++i) {
    Panel& p = panels_[i];
    const PanelSpec& s = specs[i];
    p.Left = left;
    p.Width = s.width;
    p.label.SetText(s.text);
    p.label.SetRaised(s.raised);
    if (!s.tooltip.empty()) p.label.set_tooltip_text(s.tooltip);
    auto click = Gtk::GestureClick::create();
    click->set_button(GDK_BUTTON_PRIMARY);
    click->signal_released().connect([this, i](int, double, double) { panel_click_.emit(i + 1); });
    p.label.add_controller(click);
    if (s.raised) {
      SetAccessibleRole(p.label, Gtk::Accessible::Role::BUTTON);
      p.label.set_focusable(true);
      auto keys = Gtk::EventControllerKey::create();
      keys->signal_key_pressed().connect(
          [this, i](guint key, guint, Gdk::ModifierType) {
            // Any other key is passed on, so moving the focus and the window's shortcuts still
            // work from a panel.
            if (key != GDK_KEY_Return && key != GDK_KEY_KP_Enter && key != GDK_KEY_ISO_Enter && key != GDK_KEY_space &&
                key != GDK_KEY_KP_Space)
              return false;
            panel_click_.emit(i + 1);
            return true;
          },
          false);
      p.label.add_controller(keys);
    }
    if (s.accessibleName.empty())
      HideFromScreenReaders(p.label);
    else
      p.label.SetAccessibleName(s.accessibleName);
    // Within the bar below its top line, so nothing needs clipping.
    box_.Put(p.label, {left, 0, s.width, kHeight - kTopLine});
    designWidths_[i] = s.width;
    left += s.width;
  }
  // Called directly, this first fit raises no resized signal.
  FitToFont();
  auto refit = [this] {
    if (FitToFont()) resized_.emit();
  };
  // One panel speaks for all, the same one that FitToFont measures.
  panels_[0].label.signal_font_changed().connect(refit);
  // The style sheet may give the bar a font of its own; it applies once the bar is in a window.
  box_.signal_realize().connect(refit);
}

bool StatusBar::FitToFont() {
  // The design's 330 twips, less the top line, hold a panel of the default font (its
  // line and bevel take 18 to 20 pixels, as fonts go); a taller one makes everything
  // taller and wider in step.
  int minimum = 0, natural = 0, b1 = 0, b2 = 0;
  panels_[0].label.measure(Gtk::Orientation::VERTICAL, -1, minimum, natural, b1, b2);
  // A pixel is 15 twips. Up to 21 pixels the scale stays 1, as 21 * 15 + 15 = 330; at 32 pixels it
  // is 495 / 330 = 1.5, and a panel designed 2000 wide becomes 3000.
  const float scale = std::max(1.0f, (natural * 15.0f + kTopLine) / kHeight);
  const float height = kHeight * scale;
  bool changed = height != height_;
  height_ = height;
  float left = 0;
  for (int i = 0; i < kPanelCount; ++i) {
    Panel& p = panels_[i];
    // Scaled from the design width, not the current one, so repeated fits do not add up and a
    // smaller font shrinks the panels again.
    const float width = designWidths_[i] * scale;
    changed = changed || width != p.Width || left != p.Left;
    p.Left = left;
    p.Width = width;
    if (!box_.SetRect(p.label, {left, 0, width, height_ - kTopLine}))
      g_warning("StatusBar::FitToFont: panel %d refused %g x %g twips", i + 1, static_cast<double>(width),
                static_cast<double>(height_ - kTopLine));
    left += width;
  }
  return changed;
}

StatusBar::Panel* StatusBar::Panels(int index) {
  if (index < 1 || index > kPanelCount) return nullptr;
  return &panels_[index - 1];
}

// Looked up at each call, so it follows the bar when it is moved; 0 also stands for a bar that is
// in no such container.
float StatusBar::Top() const {
  auto* parent = dynamic_cast<const TwipsContainer*>(box_.get_parent());
  if (!parent) return 0;
  auto r = parent->Rect(box_);
  return r ? r->top : 0;
}

}  // namespace zlv
