// Dragging the separator, and showing or hiding the navigation-button strips.
#include <gdkmm/event.h>
#include <glib.h>
#include <gtkmm/eventcontrollerlegacy.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/native.h>

#include <cmath>
#include <functional>

#include "mainwindow/drag.h"
#include "mainwindow/frm_main.h"
#include "platform/twips.h"

namespace zlv {
namespace {

unsigned ButtonsOf(Gdk::ModifierType state) {
  unsigned b = 0;
  if ((state & Gdk::ModifierType::BUTTON1_MASK) == Gdk::ModifierType::BUTTON1_MASK) b |= kLeftButton;
  if ((state & Gdk::ModifierType::BUTTON3_MASK) == Gdk::ModifierType::BUTTON3_MASK) b |= kRightButton;
  if ((state & Gdk::ModifierType::BUTTON2_MASK) == Gdk::ModifierType::BUTTON2_MASK) b |= kMiddleButton;
  return b;
}

unsigned ButtonBit(guint button) {
  switch (button) {
    case GDK_BUTTON_PRIMARY: return kLeftButton;
    case GDK_BUTTON_SECONDARY: return kRightButton;
    case GDK_BUTTON_MIDDLE: return kMiddleButton;
    default: return 0;
  }
}

// The event's pointer position in the widget's own pixels. The toolkit's transforms
// work in single precision and turn a whole pixel into 20.99998; snapping to 1/256 of
// a pixel drops that noise and keeps real sub-pixel positions.
bool PointIn(Gtk::Widget& widget, const Gdk::Event& event, double& x, double& y) {
  Gtk::Native* native = widget.get_native();
  auto* top = dynamic_cast<Gtk::Widget*>(native);
  double sx = 0, sy = 0;
  if (!top || !event.get_position(sx, sy)) return false;
  double nx = 0, ny = 0;
  native->get_surface_transform(nx, ny);
  if (!top->translate_coordinates(widget, sx - nx, sy - ny, x, y)) return false;
  x = std::round(x * 256) / 256;
  y = std::round(y * 256) / 256;
  return true;
}

// Raw button and motion events rather than a drag gesture: every press records the
// start, and every move while any button is held is a step that looks at exactly the
// buttons held then. A gesture would stop for good at a second button, so letting go
// of the right button while the left stays down would no longer drag. `across` gives the
// pointer's x to the steps, for the separator that stands upright.
void WatchDragMouse(TwipsContainer& bar, bool& dragging, bool across, std::function<void(float)> press,
                    std::function<void(unsigned, float)> move) {
  auto mouse = Gtk::EventControllerLegacy::create();
  mouse->signal_event().connect(
      [&bar, &dragging, across, press, move](const Glib::RefPtr<const Gdk::Event>& event) {
        const Gdk::Event::Type type = event->get_event_type();
        if (type != Gdk::Event::Type::BUTTON_PRESS && type != Gdk::Event::Type::MOTION_NOTIFY &&
            type != Gdk::Event::Type::BUTTON_RELEASE)
          return false;
        double x = 0, y = 0;
        if (!PointIn(bar, *event, x, y)) return false;
        const unsigned held = ButtonsOf(event->get_modifier_state());
        const float along = PixelsToTwips(across ? x : y);
        switch (type) {
          case Gdk::Event::Type::BUTTON_PRESS:
            // The strips and their buttons take the mouse themselves. Once the bare
            // separator has it, it keeps it, wherever the pointer goes, until every
            // button is up (the toolkit routes the pointer to the pressed widget).
            if (!dragging && bar.pick(x, y) != &bar) return false;
            dragging = true;
            press(along);
            return true;
          case Gdk::Event::Type::MOTION_NOTIFY:
            if (!dragging) return false;  // no button held: a move that does nothing
            if (held == 0) {
              dragging = false;  // the release went elsewhere (a grab was taken away)
              return false;
            }
            move(held, along);
            return true;
          default:  // BUTTON_RELEASE: the state still holds the button being released
            if (!dragging) return false;
            if ((held & ~ButtonBit(event->get_button())) == 0) dragging = false;
            return true;
        }
      },
      false);
  bar.add_controller(mouse);
}

}  // namespace

void frmMain::SeparatorMouseDown(float mouseY) { DragStartY = RoundDragStart(mouseY); }

void frmMain::ApplyDrag(unsigned buttons, float mouseY) { MoveSeparator(buttons, mouseY, DragStartY); }

void frmMain::CentreSeparator() {
  const TwipsRect sep = client.Rect(picSeperator).value_or(TwipsRect{});
  const float top = CentredSeparatorTop(ClientHeight(), ShownStatusBarHeight(), sep.height);
  MoveSeparator(kLeftButton, top - sep.top, 0);
}

void frmMain::MoveSeparator(unsigned buttons, float mouseY, int32_t startY) {
  const TwipsRect sep = client.Rect(picSeperator).value_or(TwipsRect{});
  DragInput in;
  in.buttons = buttons;
  in.mouseY = mouseY;
  in.dragStartY = startY;
  in.separatorLeft = sep.left;
  in.separatorTop = sep.top;
  in.separatorHeight = sep.height;
  in.windowOuterWidth = Width();
  in.windowOuterHeight = Height();
  in.clientHeight = ClientHeight();
  in.statusBarHeight = ShownStatusBarHeight();
  PaneControls &top = Controls(Pane::Top), &bottom = Controls(Pane::Bottom);
  const TwipsRect tbox = client.Rect(*top.picNavigateBox).value_or(TwipsRect{});
  const TwipsRect bbox = client.Rect(*bottom.picNavigateBox).value_or(TwipsRect{});
  in.topBoxWidth = tbox.width;
  in.topBoxHeight = tbox.height;
  in.bottomBoxWidth = bbox.width;
  in.bottomBoxHeight = bbox.height;
  const DragResult r = ComputeDrag(in);
  // While one pane has the window (or the panes stand side by side) this separator is
  // out of sight and stays where it is.
  if (!r.acts || whole_ || side_by_side_) return;
  loaded_separator_top_.reset();  // the user's place from now on
  // Nothing is painted between the moves, so the clamped top is written once. A write
  // that is refused leaves its control where it was; the writes after it still run.
  // A pane's height is negative on a window too short for the separator and its
  // margins: that pane keeps the height it had.
  bool placed = client.SetTop(picSeperator, r.separatorTop);
  if (r.topPaneHeight >= 0) placed &= client.SetHeight(top.WB->widget(), r.topPaneHeight);
  placed &= client.SetTop(bottom.WB->widget(), r.bottomPaneTop);
  if (r.bottomPaneHeight >= 0) placed &= client.SetHeight(bottom.WB->widget(), r.bottomPaneHeight);
  placed &= client.SetLeft(picSeperator, r.separatorLeft);
  placed &= client.SetTop(*top.picNavigateBox, r.topBoxTop);
  placed &= client.SetTop(*bottom.picNavigateBox, r.bottomBoxTop);
  placed &= client.SetLeft(*bottom.picNavigateBox, r.bottomBoxLeft);
  placed &= client.SetLeft(*top.picNavigateBox, r.topBoxLeft);
  if (!placed)
    g_warning("MoveSeparator: a control refused its place for the separator at %g twips; it stays where it was",
              static_cast<double>(r.separatorTop));
  TellSeparatorPlace();
  queue_draw();
}

void frmMain::ConnectSeparatorMouse() {
  WatchDragMouse(picSeperator, dragging_, false, [this](float y) { SeparatorMouseDown(y); },
                 [this](unsigned held, float y) { ApplyDrag(held, y); });

  // A double-click on the bare separator centres it. Watched ahead of the drag's own
  // handling, which takes the presses, and never taken from it.
  auto clicks = Gtk::GestureClick::create();
  clicks->set_button(GDK_BUTTON_PRIMARY);
  clicks->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  clicks->signal_released().connect([this](int presses, double x, double y) {
    if (presses == 2 && picSeperator.pick(x, y) == &picSeperator) CentreSeparator();
  });
  picSeperator.add_controller(clicks);
}

void frmMain::HoldLoadedSeparator() {
  if (!loaded_separator_top_) return;
  const TwipsRect sep = client.Rect(picSeperator).value_or(TwipsRect{});
  const auto top = static_cast<float>(SeparatorTopWithinLimits(*loaded_separator_top_, Height()));
  if (top == sep.top) return;
  bool placed = client.SetTop(picSeperator, top);
  if (top >= 0) placed &= client.SetHeight(Controls(Pane::Top).WB->widget(), top);  // else: too short a window
  placed &= client.SetTop(Controls(Pane::Bottom).WB->widget(), top + sep.height);
  if (!placed)
    g_warning("HoldLoadedSeparator: a control refused its place for the separator at %g twips",
              static_cast<double>(top));
}

void frmMain::ApplyButtonStrips(bool shown) {
  Gtk::Widget& bottomPage = Controls(Pane::Bottom).WB->widget();
  // A strip button reached by Tab would take the keyboard with it to the top pane.
  if (Gtk::Widget* focus = get_focus(); !shown && focus) {
    for (Pane p : kPanes)
      if (focus->is_ancestor(*Controls(p).strip)) Controls(focused_).WB->SetFocus();
  }
  bool placed = client.SetHeight(picSeperator, shown ? kSeparatorWithStrips : kSeparatorThin);
  for (Pane p : kPanes) Controls(p).strip->set_visible(shown);
  const TwipsRect sep = client.Rect(picSeperator).value_or(TwipsRect{});
  placed &= client.SetTop(bottomPage, sep.height + sep.top);
  // Recomputed at once, so the bottom pane neither reaches under the status bar nor
  // leaves a gap above it until the next resize or drag; negative on a tiny window,
  // where the pane keeps the height it had.
  const float bottomHeight = ClientHeight() - (ShownStatusBarHeight() + (sep.top + sep.height));
  if (bottomHeight >= 0) placed &= client.SetHeight(bottomPage, bottomHeight);
  if (!placed) g_warning("ApplyButtonStrips: the separator or the bottom pane refused its new place");
  // Side by side, or with one pane full height, the strips sit elsewhere.
  if (whole_ || side_by_side_) ApplyArrangement();
}

void frmMain::SideSeparatorMouseDown(float mouseX) { side_drag_start_ = RoundDragStart(mouseX); }

void frmMain::ApplySideSeparatorDrag(unsigned buttons, float mouseX) {
  if (!side_by_side_ || whole_) return;
  const TwipsRect sep = client.Rect(picSideSeparator).value_or(TwipsRect{});
  const std::optional<float> left = ComputeSideBySideDrag(buttons, mouseX, side_drag_start_, sep.left, Width());
  if (!left) return;
  side_separator_left_ = *left;
  ApplySideBySideLayout();
  TellSeparatorPlace();
  queue_draw();
}

// As the horizontal separator's drag, across.
void frmMain::ConnectSideSeparatorMouse() {
  WatchDragMouse(picSideSeparator, side_dragging_, true, [this](float x) { SideSeparatorMouseDown(x); },
                 [this](unsigned held, float x) { ApplySideSeparatorDrag(held, x); });
}

}  // namespace zlv
