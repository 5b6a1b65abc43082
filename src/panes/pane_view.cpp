#include "panes/pane_view.h"

#include <gtkmm/eventcontrollerfocus.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/gestureclick.h>
#include <gtkmm/image.h>

#include <array>
#include <utility>
#include <vector>

#include "panes/pane_host.h"
#include "platform/accessible.h"
#include "platform/resources.h"

namespace zlv {
namespace {

void SetPicture(Gtk::Button& button, const std::string& resource, int size) {
  auto* image = Gtk::make_managed<Gtk::Image>();
  image->set_from_resource(resource);
  image->set_pixel_size(size);
  HideFromScreenReaders(*image);  // the button carries the name
  button.set_child(*image);
}

// Pictures are drawn from SVG, which takes a renderer to load: they are made when their
// container is first shown, so a start with the strips and boxes hidden needs none.
void PicturesWhenShown(Gtk::Widget& container, std::vector<std::pair<Gtk::Button*, std::string>> pictures,
                       int size) {
  auto pending = std::make_shared<std::vector<std::pair<Gtk::Button*, std::string>>>(std::move(pictures));
  auto load = [pending, size] {
    for (auto& [button, resource] : *pending) SetPicture(*button, resource, size);
    pending->clear();
  };
  if (container.get_visible()) {
    load();
    return;
  }
  container.signal_show().connect(load);
}

}  // namespace

PaneView::PaneView(Pane id, PaneHost& host)
    : id_(id),
      host_(host),
      name_(id == Pane::Top ? "Top Browser" : "Bottom Browser"),
      marker_(id == Pane::Top ? "?" : "\u00BF") {
  BuildActions();
  BuildStrip();
  BuildNavigateBox();
  // The page's handlers stay with the pane when it takes the other pane's page.
  browser_.AddPageController(FocusWatch());
  WatchFocus(address_);
  ConnectPageInput();
  focusMark_.add_css_class("zlv-focus-mark");
  focusMark_.set_can_target(false);
  focusMark_.set_visible(false);
  HideFromScreenReaders(focusMark_);
  SetAccessibleName(progress_.widget(), name_ + " progress");
  // Until its first title: which page it is.
  SetAccessibleName(browser_.widget(), id_ == Pane::Top ? "Top page" : "Bottom page");
  ConnectBrowser();
  ConnectReading();
  // Over the page, built the first time a page stops answering.
  browser_.signal_not_responding().connect([this](bool shown) {
    if (!shown || notResponding) return;
    notResponding = std::make_unique<NotRespondingBar>(browser_);
    PutOverPage(*notResponding, OverPlace::TopEdge);
  });
}

void PaneView::BuildStrip() {
  struct StripButton {
    Gtk::Button* button;
    const char* picture;
    float left;
    const char* tooltip;
    const char* name;
    const char* action;
  };
  const std::array<StripButton, 6> buttons = {{{&back_, "back.svg", 0, "Back", "Back", "back"},
                                              {&forward_, "forward.svg", 360, "Forward", "Forward", "forward"},
                                              {&stop_, "stop.svg", 840, "Stop", "Stop", "stop"},
                                              {&refresh_, "refresh.svg", 1200, "Refresh", "Refresh", "refresh"},
                                              {&home_, "home.svg", 1560, "Home", "Home", "home"},
                                              {&nav_, "nav.svg", 1920, "", "Navigate Box", "navigate"}}};
  strip_.set_cursor("default");
  strip_.add_css_class("zlv-strip");
  strip_.SetMirroredForRightToLeft(true);
  SetAccessibleRole(strip_, Gtk::Accessible::Role::TOOLBAR);
  SetAccessibleName(strip_, name_ + " buttons");
  std::vector<std::pair<Gtk::Button*, std::string>> pictures;
  for (const StripButton& b : buttons) {
    b.button->add_css_class("zlv-stripbutton");
    b.button->set_focus_on_click(false);
    pictures.push_back({b.button, std::string(kButtonResourceDir) + b.picture});
    if (*b.tooltip) b.button->set_tooltip_text(b.tooltip);
    // Back and forward point the way the language reads.
    if (b.button == &back_ || b.button == &forward_) b.button->add_css_class("zlv-arrow");
    SetAccessibleName(*b.button, b.name);
    // A strip button does what its menu item does, and nothing else.
    b.button->set_action_name(std::string(ActionPrefix()) + "." + b.action);
    strip_.Put(*b.button, {b.left, 0, 375, 375});
  }
  strip_.set_visible(false);
  PicturesWhenShown(strip_, std::move(pictures), 21);
}

// The close button lies in front of the Go button, which overlaps the text box by one
// pixel.
void PaneView::BuildNavigateBox() {
  navigateBox_.add_css_class("zlv-navbox");
  navigateBox_.set_visible(false);
  navigateBox_.SetMirroredForRightToLeft(true);  // GO! and the close button after the field, as read
  SetAccessibleName(navigateBox_, name_ + " navigate box");
  SetAccessibleName(address_, name_ + " address");
  SetAccessibleName(closeNav_, "Close Navigate Box");
  go_.set_label("GO!");
  go_.set_focus_on_click(false);
  closeNav_.set_focus_on_click(false);
  closeNav_.add_css_class("zlv-closenav");
  PicturesWhenShown(navigateBox_, {{&closeNav_, kCloseCrossResource}}, 11);
  address_.set_placeholder_text("Search or enter address");
  navigateBox_.Put(address_, {0, 0, 4275, 315});
  navigateBox_.Put(go_, {4260, 0, 615, 315});
  navigateBox_.Put(closeNav_, {4920, 0, 315, 315});
  const std::string prefix = std::string(ActionPrefix()) + ".";
  go_.set_action_name(prefix + "go");
  closeNav_.set_action_name(prefix + "close-navigate");
  address_.signal_activate().connect([this] { Go(); });
}

Glib::RefPtr<Gtk::EventControllerFocus> PaneView::FocusWatch() {
  auto focus = Gtk::EventControllerFocus::create();
  focus->signal_enter().connect([this] { host_.PaneFocused(id_); });
  return focus;
}

void PaneView::WatchFocus(Gtk::Widget& widget) { widget.add_controller(FocusWatch()); }

// Keys and buttons that belong to the pane rather than to a menu: the mouse's back and
// forward buttons and Escape over the page, Escape in the navigate box. Escape stops a
// page only while it loads; otherwise the page gets the key, as pages expect.
void PaneView::ConnectPageInput() {
  constexpr unsigned kBackButton = 8, kForwardButton = 9;
  auto buttons = Gtk::GestureClick::create();
  buttons->set_button(0);
  buttons->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  Gtk::GestureClick* raw = buttons.get();
  buttons->signal_pressed().connect([this, raw](int, double, double) {
    const unsigned button = raw->get_current_button();
    if (button != kBackButton && button != kForwardButton) return;
    raw->set_state(Gtk::EventSequenceState::CLAIMED);
    button == kBackButton ? Back() : Forward();
  });
  browser_.AddPageController(buttons);

  auto pageKeys = Gtk::EventControllerKey::create();
  pageKeys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  pageKeys->signal_key_pressed().connect(
      [this](guint key, guint, Gdk::ModifierType) {
        if (key != GDK_KEY_Escape || !webkit_web_view_is_loading(browser_.view())) return false;
        Stop();
        return true;
      },
      false);
  browser_.AddPageController(pageKeys);

  auto boxKeys = Gtk::EventControllerKey::create();
  boxKeys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  boxKeys->signal_key_pressed().connect(
      [this](guint key, guint, Gdk::ModifierType) {
        if (key != GDK_KEY_Escape) return false;
        CloseNavigateBox();
        return true;
      },
      false);
  navigateBox_.add_controller(boxKeys);
}

void PaneView::PutOverPage(Gtk::Widget& widget, OverPlace place) {
  host_.PaneArea().PutOver(widget, browser_.widget(), place);
}

void PaneView::PutFocusMark() {
  PutOverPage(focusMark_, id_ == Pane::Top ? OverPlace::BottomEdge : OverPlace::TopEdge);
}

}  // namespace zlv
