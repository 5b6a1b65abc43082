// The keyboard among the window's own controls: Tab's round of them, and where the
// keyboard goes when a menu closes (back to the control that had it, unless the menu's
// command gave it elsewhere: an entry, another window).
#include <glibmm/main.h>
#include <gtkmm/eventcontrollerkey.h>
#include <gtkmm/popover.h>

#include <algorithm>
#include <optional>
#include <vector>
#include <sigc++/adaptors/track_obj.h>

#include "mainwindow/frm_main.h"
#include "platform/our_window.h"

namespace zlv {
namespace {

void HoldWeakly(GtkWidget*& slot, GtkWidget* widget) {
  if (slot == widget) return;
  if (slot) g_object_remove_weak_pointer(G_OBJECT(slot), reinterpret_cast<gpointer*>(&slot));
  slot = widget;
  if (slot) g_object_add_weak_pointer(G_OBJECT(slot), reinterpret_cast<gpointer*>(&slot));
}

// The widget and everything inside it that takes the keyboard, in their order.
void FocusableIn(Gtk::Widget& w, std::vector<Gtk::Widget*>& out) {
  if (!w.get_mapped() || !w.is_sensitive()) return;
  if (w.get_focusable()) out.push_back(&w);
  for (Gtk::Widget* c = w.get_first_child(); c; c = c->get_next_sibling())
    if (!dynamic_cast<Gtk::Popover*>(c)) FocusableIn(*c, out);
}

bool Within(Gtk::Widget* w, Gtk::Widget& area) { return w && (w == &area || w->is_ancestor(area)); }

}  // namespace

// Tab goes round the window's own controls: the title panels, the separator, the strips
// and the navigate boxes, then into the page that last had the keyboard, where Tab is the
// page's. Ctrl+Tab leaves a page for its own title panel, so Space or Enter then opens that
// pane's menu and not the other's.
std::vector<Gtk::Widget*> frmMain::TabRound() {
  std::vector<Gtk::Widget*> round;
  for (int panel : {Controls(Pane::Top).titlePanel, Controls(Pane::Bottom).titlePanel})
    if (auto* p = StatusBar.Panels(panel)) FocusableIn(p->label, round);
  if (picSeperator.get_mapped() && picSeperator.is_sensitive()) round.push_back(&picSeperator);
  if (picSideSeparator.get_mapped() && picSideSeparator.is_sensitive()) round.push_back(&picSideSeparator);
  for (Pane p : kPanes) {
    FocusableIn(*Controls(p).strip, round);
    FocusableIn(*Controls(p).picNavigateBox, round);
  }
  return round;
}

bool frmMain::TabKey(bool back, bool ctrl) {
  Gtk::Widget* at = get_focus();
  std::optional<Pane> inPage;
  for (Pane p : kPanes)
    if (Within(at, Controls(p).WB->widget())) inPage = p;
  if (inPage && !ctrl) return false;  // the page's own Tab
  const std::vector<Gtk::Widget*> round = TabRound();
  if (round.empty()) return false;
  auto page = [this] {
    Controls(focused_).WB->SetFocus();
    return true;
  };
  if (inPage) {
    if (!back) {
      Gtk::Widget& own = StatusBar.Panels(Controls(*inPage).titlePanel)->label;
      auto it = std::find(round.begin(), round.end(), &own);
      return (it != round.end() ? *it : round.front())->grab_focus();
    }
    return round.back()->grab_focus();
  }
  auto it = std::find_if(round.begin(), round.end(), [&](Gtk::Widget* w) { return Within(at, *w); });
  if (it == round.end()) return false;  // a find bar, a notice: the toolkit's own order
  if (back) return it == round.begin() ? page() : (*(it - 1))->grab_focus();
  return it + 1 == round.end() ? page() : (*(it + 1))->grab_focus();
}

void frmMain::ConnectKeyboardReturn() {
  auto keys = Gtk::EventControllerKey::create();
  keys->set_propagation_phase(Gtk::PropagationPhase::CAPTURE);
  keys->signal_key_pressed().connect(
      [this](guint key, guint, Gdk::ModifierType state) {
        if (key != GDK_KEY_Tab && key != GDK_KEY_ISO_Left_Tab && key != GDK_KEY_KP_Tab) return false;
        const bool shift = (state & Gdk::ModifierType::SHIFT_MASK) == Gdk::ModifierType::SHIFT_MASK;
        const bool ctrl = (state & Gdk::ModifierType::CONTROL_MASK) == Gdk::ModifierType::CONTROL_MASK;
        if ((state & Gdk::ModifierType::ALT_MASK) == Gdk::ModifierType::ALT_MASK) return false;
        return TabKey(shift || key == GDK_KEY_ISO_Left_Tab, ctrl);
      },
      false);
  add_controller(keys);
  // Shown, the toolkit gives the keyboard to the first control it finds, a title panel
  // that shows nothing of it: the page that has the mark takes it.
  signal_map().connect([this] {
    Glib::signal_idle().connect_once(sigc::track_obj(
        [this] {
          Gtk::Widget* at = get_focus();
          bool chosen = false;
          for (Pane p : kPanes) chosen |= Within(at, Controls(p).WB->widget()) || Within(at, *Controls(p).picNavigateBox);
          if (!chosen) Controls(focused_).WB->SetFocus();
        },
        *this));
  });

  property_focus_widget().signal_changed().connect([this] { KeyboardFocusChanged(); });
  signal_unrealize().connect([this] {
    HoldWeakly(kept_focus_, nullptr);
    HoldWeakly(focus_before_menu_, nullptr);
  });
}

void frmMain::KeyboardFocusChanged() {
  Gtk::Widget* now = get_focus();
  const bool onBar = now && menuBar && (now == menuBar || now->is_ancestor(*menuBar));
  if (now && InPopover(now)) {
    if (!in_menu_) HoldWeakly(focus_before_menu_, kept_focus_);
    in_menu_ = true;
    return;
  }
  if (onBar) {
    // F10 or Alt+letter opens the menu at once; the title alone is where a closed menu
    // leaves the keyboard.
    if (!in_menu_) HoldWeakly(focus_before_menu_, kept_focus_);
    in_menu_ = true;
  } else if (!in_menu_) {
    if (now) HoldWeakly(kept_focus_, now->gobj());
    return;
  }
  // A menu has just closed, or the keyboard is on a menu title: once the toolkit has
  // finished with the menu, give the keyboard back unless the command took it to a
  // control of its own (an entry, a strip button); a page it falls to by itself.
  Glib::signal_idle().connect_once(sigc::track_obj(
      [this] {
        Gtk::Widget* at = get_focus();
        if (at && InPopover(at)) return;  // another menu opened meanwhile
        const bool stillOnBar = at && menuBar && (at == menuBar || at->is_ancestor(*menuBar));
        bool onPage = false;
        for (Pane p : kPanes) onPage |= at && (at == &Controls(p).WB->widget() || at->is_ancestor(Controls(p).WB->widget()));
        in_menu_ = false;
        GtkWidget* back = focus_before_menu_;
        HoldWeakly(focus_before_menu_, nullptr);
        if (!at || stillOnBar || (onPage && back != at->gobj())) {
          if (back && gtk_widget_get_mapped(back) && gtk_widget_grab_focus(back)) return;
          Controls(focused_).WB->SetFocus();
        } else {
          HoldWeakly(kept_focus_, at->gobj());
        }
      },
      *this));
}

}  // namespace zlv
