// The separators from the keyboard: each is a stop of Tab that the arrow keys move by a
// step (Page Up and Page Down by a larger one, Home and End to the limits), kept as a
// drag would keep it; and what a screen reader hears of its place.
#include <gtkmm/eventcontrollerkey.h>

#include <optional>

#include "mainwindow/drag.h"
#include "mainwindow/frm_main.h"

namespace zlv {
namespace {

// Up and Left are the same way back for either separator, so a user who takes the one
// for the other still moves it.
std::optional<SeparatorKey> KeyOf(guint key) {
  switch (key) {
    case GDK_KEY_Up: case GDK_KEY_KP_Up: case GDK_KEY_Left: case GDK_KEY_KP_Left: return SeparatorKey::StepBack;
    case GDK_KEY_Down: case GDK_KEY_KP_Down: case GDK_KEY_Right: case GDK_KEY_KP_Right: return SeparatorKey::StepOn;
    case GDK_KEY_Page_Up: case GDK_KEY_KP_Page_Up: return SeparatorKey::PageBack;
    case GDK_KEY_Page_Down: case GDK_KEY_KP_Page_Down: return SeparatorKey::PageOn;
    case GDK_KEY_Home: case GDK_KEY_KP_Home: return SeparatorKey::First;
    case GDK_KEY_End: case GDK_KEY_KP_End: return SeparatorKey::Last;
    default: return std::nullopt;
  }
}

void WatchKeys(Gtk::Widget& bar, std::function<void(SeparatorKey)> move) {
  auto keys = Gtk::EventControllerKey::create();
  keys->signal_key_pressed().connect(
      [move](guint key, guint, Gdk::ModifierType state) {
        // With a modifier a key is a command of the window's (Ctrl+Shift+Up: full height).
        const auto mods = Gdk::ModifierType::CONTROL_MASK | Gdk::ModifierType::ALT_MASK |
                          Gdk::ModifierType::SHIFT_MASK | Gdk::ModifierType::SUPER_MASK;
        if ((state & mods) != Gdk::ModifierType{}) return false;
        const std::optional<SeparatorKey> k = KeyOf(key);
        if (!k) return false;
        move(*k);
        return true;
      },
      false);
  bar.add_controller(keys);
}

void TellPlace(Gtk::Widget& bar, int share, const std::string& said) {
  gtk_accessible_update_property(GTK_ACCESSIBLE(bar.gobj()), GTK_ACCESSIBLE_PROPERTY_VALUE_MIN, 0.0,
                                 GTK_ACCESSIBLE_PROPERTY_VALUE_MAX, 100.0, GTK_ACCESSIBLE_PROPERTY_VALUE_NOW,
                                 double(share), GTK_ACCESSIBLE_PROPERTY_VALUE_TEXT, said.c_str(),
                                 GTK_ACCESSIBLE_PROPERTY_DESCRIPTION, said.c_str(), -1);
}

}  // namespace

void frmMain::ConnectSeparatorKeys() {
  for (TwipsContainer* bar : {&picSeperator, &picSideSeparator}) {
    bar->set_focusable(true);
    bar->set_focus_on_click(false);  // a drag leaves the keyboard where it was
  }
  WatchKeys(picSeperator, [this](SeparatorKey key) {
    const TwipsRect sep = client.Rect(picSeperator).value_or(TwipsRect{});
    // As a drag by the key's step: the same limits, the same writes, kept the same way.
    MoveSeparator(kLeftButton, SeparatorAfterKey(sep.top, key, Height()) - sep.top, 0);
  });
  WatchKeys(picSideSeparator, [this](SeparatorKey key) {
    const TwipsRect sep = client.Rect(picSideSeparator).value_or(TwipsRect{});
    side_drag_start_ = 0;
    ApplySideSeparatorDrag(kLeftButton, SeparatorAfterKey(sep.left, key, Width()) - sep.left);
  });
  client.signal_resized().connect([this] { TellSeparatorPlace(); });
  TellSeparatorPlace();
}

void frmMain::TellSeparatorPlace() {
  const TwipsRect sep = client.Rect(picSeperator).value_or(TwipsRect{});
  const float bottom = ClientHeight() - ShownStatusBarHeight() - (sep.top + sep.height);
  const int share = FirstPaneShare(sep.top, bottom);
  TellPlace(picSeperator, share,
            "Top pane " + std::to_string(share) + "%, bottom pane " + std::to_string(100 - share) + "%");
  const TwipsRect side = client.Rect(picSideSeparator).value_or(TwipsRect{});
  const int leftShare = FirstPaneShare(side.left, ClientWidth() - (side.left + side.width));
  TellPlace(picSideSeparator, leftShare,
            "Left pane " + std::to_string(leftShare) + "%, right pane " + std::to_string(100 - leftShare) + "%");
}

}  // namespace zlv
