#pragma once
// The status bar along the bottom of the main window: a fixed row of text panels.
#include <gtkmm/widget.h>

#include <array>
#include <optional>
#include <string>

#include "platform/accessible.h"
#include "platform/frame_draw.h"
#include "platform/twips_container.h"

namespace zlv {

// A panel's text inside a one-pixel bevel. The panel keeps its size whatever it says: a
// new text is a redraw, never a new layout of the window (which on X costs the toolkit
// several round trips to the server), and it waits for the window's next frame. The
// bevel is drawn as four plain lines: a border of two colours would cost the first frame
// another drawing program to build. A screen reader reads the name it is given, not the
// text, which may carry what only the program needs; it hears of the name with the text.
class PanelLabel : public AccessibleClassRole<GTK_ACCESSIBLE_ROLE_LABEL>, public Gtk::Widget {
 public:
  PanelLabel();
  void SetRaised(bool raised);
  // `shown` is what the panel draws of the text (the text itself when not given): a text
  // can end in what identifies it and is no use to the eye.
  void SetText(const std::string& text, const std::optional<std::string>& shown = std::nullopt);
  void SetAccessibleName(const std::string& name);
  const std::string& Text() const { return text_; }
  const std::string& Shown() const { return shown_; }
  // The text drawn is cut short to fit, ending in an ellipsis.
  bool IsCut();
  // The shown text as laid out at the panel's width, to find where each part of it lies.
  Pango::Layout& DrawnLayout() { return Layout(get_width()); }
  // Raised soon after the panel's font has changed, outside any drawing or layout.
  sigc::signal<void()>& signal_font_changed() { return font_changed_; }

 protected:
  void measure_vfunc(Gtk::Orientation orientation, int for_size, int& minimum, int& natural,
                     int& minimum_baseline, int& natural_baseline) const override;
  void snapshot_vfunc(const Glib::RefPtr<Gtk::Snapshot>& snapshot) override;

 private:
  // The text laid out for the panel's width: a redraw with nothing changed shapes no text.
  Pango::Layout& Layout(int width);

  bool raised_ = false;
  std::string text_, shown_;
  Glib::RefPtr<Pango::Layout> layout_;
  guint layoutSerial_ = 0;  // of the font settings it was laid out with
  int layoutWidth_ = -1;
  bool layoutText_ = false;  // holds text_
  sigc::signal<void()> font_changed_;
  void TellName();

  std::string name_, told_;  // the accessible name, and what a screen reader was told
  FrameDraw draw_{*this, [this] { TellName(); }};  // a new text or name, with the next frame
};

struct PanelSpec {
  std::string text;
  std::string tooltip;
  float width;
  bool raised;  // raised bevel, a button reached by the keyboard too; otherwise inset
  std::string accessibleName;  // none: left to what lies over the panel
};

class StatusBar {
 public:
  static constexpr int kPanelCount = 4;
  static constexpr float kHeight = 330;   // at the default font, and never less
  static constexpr float kTopLine = 15;  // the bar's one-pixel line along its top

  explicit StatusBar(const std::array<PanelSpec, kPanelCount>& panels);

  struct Panel {
    float Left = 0, Width = 0;
    PanelLabel label;
    std::string Text() const { return label.Text(); }
    void SetText(const std::string& t, const std::optional<std::string>& shown = std::nullopt) {
      label.SetText(t, shown);
    }
    void SetAccessibleName(const std::string& name) { label.SetAccessibleName(name); }
  };
  // Panels by 1-based index; nullptr outside 1..4.
  Panel* Panels(int index);

  // The bar's height and the panels' places follow the font: the designed sizes at the
  // default font, larger in proportion with a larger one, so no text is cut.
  float Height() const { return height_; }
  // Measures the text again and sizes the bar and panels for it; true when they changed.
  bool FitToFont();
  // Raised after the font has changed the bar's height or the panels' places.
  sigc::signal<void()>& signal_resized() { return resized_; }
  // The bar's top edge in its container.
  float Top() const;

  // Raised with the 1-based index of the clicked panel; Enter or Space on a raised panel
  // that has the keyboard counts as its click.
  sigc::signal<void(int)>& signal_panel_click() { return panel_click_; }

  TwipsContainer& widget() { return box_; }

 private:
  TwipsContainer box_;
  std::array<Panel, kPanelCount> panels_;
  std::array<float, kPanelCount> designWidths_{};
  float height_ = kHeight;
  sigc::signal<void(int)> panel_click_;
  sigc::signal<void()> resized_;
};

}  // namespace zlv
