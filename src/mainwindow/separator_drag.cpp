// Dragging the separator, and showing or hiding the navigation-button strips.
#include <gtkmm/gestureclick.h>
#include <gtkmm/gesturedrag.h>

#include "mainwindow/drag.h"
#include "mainwindow/frm_main.h"
#include "platform/twips.h"
#include "settings/module1.h"

namespace zlv {
namespace {

template <typename F>
void Step(F&& f) {
  try {
    f();
  } catch (...) {
  }
}

unsigned ButtonsOf(Gdk::ModifierType state) {
  unsigned b = 0;
  if ((state & Gdk::ModifierType::BUTTON1_MASK) == Gdk::ModifierType::BUTTON1_MASK) b |= kLeftButton;
  if ((state & Gdk::ModifierType::BUTTON3_MASK) == Gdk::ModifierType::BUTTON3_MASK) b |= kRightButton;
  if ((state & Gdk::ModifierType::BUTTON2_MASK) == Gdk::ModifierType::BUTTON2_MASK) b |= kMiddleButton;
  return b;
}

constexpr float kSeparatorThin = 45;
constexpr float kSeparatorWithStrips = 405;

}  // namespace

void frmMain::SeparatorMouseDown(float mouseY) { DragStartY = RoundDragStart(mouseY); }

void frmMain::ApplyDrag(unsigned buttons, float mouseY) {
  const TwipsRect sep = client.Rect(picSeperator).value_or(TwipsRect{});
  DragInput in;
  in.buttons = buttons;
  in.mouseY = mouseY;
  in.dragStartY = DragStartY;
  in.separatorLeft = sep.left;
  in.separatorTop = sep.top;
  in.separatorHeight = sep.height;
  in.windowOuterWidth = Width();
  in.windowOuterHeight = Height();
  in.clientHeight = ClientHeight();
  in.statusBarHeight = StatusBar.Height();
  const TwipsRect tbox = client.Rect(picTNavigateBox).value_or(TwipsRect{});
  const TwipsRect bbox = client.Rect(picBNavigateBox).value_or(TwipsRect{});
  in.topBoxWidth = tbox.width;
  in.topBoxHeight = tbox.height;
  in.bottomBoxWidth = bbox.width;
  in.bottomBoxHeight = bbox.height;
  const DragResult r = ComputeDrag(in);
  if (!r.acts) return;
  // Nothing is painted between the moves, so the clamped top is written once.
  Step([&] { client.SetTop(picSeperator, r.separatorTop); });
  Step([&] { client.SetHeight(WB1.widget(), r.topPaneHeight); });
  Step([&] { client.SetTop(WB2.widget(), r.bottomPaneTop); });
  Step([&] { client.SetHeight(WB2.widget(), r.bottomPaneHeight); });
  Step([&] { client.SetLeft(picSeperator, r.separatorLeft); });
  Step([&] { client.SetTop(picTNavigateBox, r.topBoxTop); });
  Step([&] { client.SetTop(picBNavigateBox, r.bottomBoxTop); });
  Step([&] { client.SetLeft(picBNavigateBox, r.bottomBoxLeft); });
  Step([&] { client.SetLeft(picTNavigateBox, r.topBoxLeft); });
  queue_draw();
}

void frmMain::ConnectSeparatorMouse() {
  auto press = Gtk::GestureClick::create();
  press->set_button(0);  // every button records the press
  press->signal_pressed().connect([this](int, double x, double y) {
    // The strips and their buttons take the mouse themselves.
    if (picSeperator.pick(x, y) != &picSeperator) return;
    SeparatorMouseDown(PixelsToTwips(y));
  });
  picSeperator.add_controller(press);

  // The pointer stays with the separator while the left button is held, wherever it goes.
  auto drag = Gtk::GestureDrag::create();
  drag->set_button(GDK_BUTTON_PRIMARY);
  drag->signal_drag_begin().connect([this, drag](double x, double y) {
    dragging_ = picSeperator.pick(x, y) == &picSeperator;
    if (!dragging_) drag->set_state(Gtk::EventSequenceState::DENIED);
  });
  drag->signal_drag_update().connect([this, drag](double, double dy) {
    if (!dragging_) return;
    double x0 = 0, y0 = 0;
    drag->get_start_point(x0, y0);
    ApplyDrag(ButtonsOf(drag->get_current_event_state()), PixelsToTwips(y0 + dy));
  });
  drag->signal_drag_end().connect([this](double, double) { dragging_ = false; });
  picSeperator.add_controller(drag);
}

void frmMain::mnuShowButtons_Click() {
  const bool show = !mnuShowButtons->Checked();
  mnuShowButtons->SetChecked(show);
  const float height = show ? kSeparatorWithStrips : kSeparatorThin;
  client.SetHeight(picSeperator, height);
  TopControls.set_visible(show);
  BottomControls.set_visible(show);
  const TwipsRect sep = client.Rect(picSeperator).value_or(TwipsRect{});
  client.SetTop(WB2.widget(), sep.height + sep.top);
  NavButtonsShown = show;
  // The bottom pane keeps reaching exactly to the status bar.
  client.SetHeight(WB2.widget(), ClientHeight() - (StatusBar.Height() + (sep.top + sep.height)));
}

}  // namespace zlv
