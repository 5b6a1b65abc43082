// How the two panes share the window beyond the designed top and bottom: one pane full
// height for a while, and the panes side by side with a vertical separator.
#include <glib.h>
#include <gtk/gtk.h>

#include <cmath>

#include "mainwindow/frm_main.h"
#include "mainwindow/key_table.h"
#include "options/internet_options.h"
#include "platform/accessible.h"

namespace zlv {

void frmMain::ConnectArrangement() {
  mnuSideBySide = &mnuOptions->AddCheckItem("mnuSideBySide", "Side by Si&de");
  mnuSideBySide->ShowKeys(MenuKeysOf("win.side-by-side"));
  mnuSideBySide->signal_click().connect([this] { SideBySide_Click(); });

  // Dragged left and right, it divides the window's width between the panes.
  picSideSeparator.add_css_class("zlv-separator");
  picSideSeparator.set_name("picSideSeparator");
  SetAccessibleRole(picSideSeparator, Gtk::Accessible::Role::SEPARATOR);
  SetAccessibleName(picSideSeparator, "Separator between the panes");
  gtk_accessible_update_property(GTK_ACCESSIBLE(picSideSeparator.gobj()), GTK_ACCESSIBLE_PROPERTY_ORIENTATION,
                                 GTK_ORIENTATION_VERTICAL, -1);
  picSideSeparator.set_cursor("ew-resize");
  picSideSeparator.set_visible(false);
  ConnectSideSeparatorMouse();
  // The vertical separator's place is kept as the close leaves it.
  signal_unloaded().connect([this] { KeepArrangement(); });
}

void frmMain::FullHeight_Click(Pane pane) {
  whole_ = whole_ == pane ? std::nullopt : std::optional<Pane>(pane);
  ApplyArrangement();
}

void frmMain::SideBySide_Click() {
  SetSideBySide(!side_by_side_);
  // The choice is kept at once, as the other options are.
  EngineOptions next = InternetOptions::Get().Values();
  next.sideBySide = side_by_side_;
  InternetOptions::Get().Change(next);
}

void frmMain::SetSideBySide(bool on) {
  if (on == side_by_side_) return;
  side_by_side_ = on;
  mnuSideBySide->SetChecked(on);
  PaneControls &top = Controls(Pane::Top), &bottom = Controls(Pane::Bottom);
  // The strips (and the chain mark) leave the horizontal separator for the panes' tops
  // and the vertical separator, and come back in the order they were put.
  if (on) {
    for (Pane p : kPanes) {
      picSeperator.Remove(*Controls(p).strip);
      client.Put(*Controls(p).strip, {0, 0, 2355, kSideStripHeight});
      Controls(p).strip->add_css_class("zlv-separator");  // a band of the separator's colour
    }
    if (linkMark_) {
      picSeperator.Remove(*linkMark_);
      picSideSeparator.Put(*linkMark_, {0, 0, kSeparatorThin, 600});
    }
  } else {
    for (Pane p : kPanes) {
      client.Remove(*Controls(p).strip);
      Controls(p).strip->remove_css_class("zlv-separator");
    }
    picSeperator.Put(*top.strip, {0, 0, 2355, 435});
    picSeperator.Put(*bottom.strip, {4080, 0, 2355, 375});
    if (linkMark_) {
      picSideSeparator.Remove(*linkMark_);
      picSeperator.Put(*linkMark_, {0, 0, 600, kSeparatorWithStrips});
    }
  }
  ApplyArrangement();
}

void frmMain::ApplyArrangement() {
  // Leaving the designed arrangement, the panes' and boxes' places are noted; coming
  // back, they are given back as they were (the separator itself never moved), and the
  // layout then fits them to the window's size as ever.
  const bool designed = !side_by_side_ && !whole_;
  std::array<Gtk::Widget*, 4> placed = {&Controls(Pane::Top).WB->widget(), &Controls(Pane::Bottom).WB->widget(),
                                        Controls(Pane::Top).picNavigateBox, Controls(Pane::Bottom).picNavigateBox};
  if (!designed && !designed_places_) {
    designed_places_.emplace();
    for (size_t i = 0; i < placed.size(); ++i) (*designed_places_)[i] = client.Rect(*placed[i]).value_or(TwipsRect{});
  } else if (designed && designed_places_) {
    bool back = true;
    for (size_t i = 0; i < placed.size(); ++i) back &= client.SetRect(*placed[i], (*designed_places_)[i]);
    if (!back) g_warning("ApplyArrangement: a pane or a navigate box refused the place it had before");
    designed_places_.reset();
  }
  const bool strips = mnuShowButtons->Checked();
  for (Pane p : kPanes) {
    PaneControls& c = Controls(p);
    const bool hidden = whole_ && *whole_ != p;
    c.WB->widget().set_visible(!hidden);
    if (hidden) c.picNavigateBox->set_visible(false);
    // Side by side each pane carries its own strip; top and bottom, the separator does.
    c.strip->set_visible(strips && !(side_by_side_ && hidden));
    if (auto* panel = StatusBar.Panels(c.titlePanel)) {
      if (hidden)
        panel->label.add_css_class("zlv-dimmed");
      else
        panel->label.remove_css_class("zlv-dimmed");
    }
    View(p).Action("full-height")->set_state(Glib::Variant<bool>::create(whole_ == p));
  }
  picSeperator.set_visible(!side_by_side_ && !whole_);
  picSideSeparator.set_visible(side_by_side_ && !whole_);
  // The keyboard stays in sight.
  if (whole_ && focused_ != *whole_) {
    View(*whole_).Browser().SetFocus();
    PaneFocused(*whole_);
  }
  // Before the window's first allocation (the stored choice applied at start-up) there is
  // no size to lay out: that allocation lays everything out.
  if (client.get_width() <= 0) return;
  ApplyLayout();
  // A navigate box that is open goes where this arrangement opens it.
  for (Pane p : kPanes) {
    TwipsContainer& box = *Controls(p).picNavigateBox;
    if (!box.get_visible()) continue;
    const TwipsRect r = client.Rect(box).value_or(TwipsRect{});
    const TwipsRect place = NavigateBoxPlace(p, r.width, r.height);
    bool moved = client.SetTop(box, place.top);
    moved &= client.SetLeft(box, place.left);
    if (!moved) g_warning("ApplyArrangement: an open navigate box refused its place in this arrangement");
  }
}

SideBySideInput frmMain::MeasureSideBySide() {
  SideBySideInput in;
  in.screen = !page_full_screen_ ? (full_screen_ ? ScreenMode::FullScreen : ScreenMode::Windowed)
              : *page_full_screen_ == Pane::Top ? ScreenMode::TopPageFull
                                                : ScreenMode::BottomPageFull;
  in.clientWidth = ClientWidth();
  in.clientHeight = ClientHeight();
  in.windowOuterWidth = Width();
  in.separatorLeft = side_separator_left_;
  in.separatorWidth = kSeparatorThin;
  in.statusBarHeight = StatusBar.Height();
  in.stripsShown = mnuShowButtons->Checked();
  if (const auto* panel2 = StatusBar.Panels(2)) {
    in.panel2Left = panel2->Left;
    in.panel2Width = panel2->Width;
  }
  if (const auto* panel4 = StatusBar.Panels(4)) {
    in.panel4Left = panel4->Left;
    in.panel4Width = panel4->Width;
  }
  in.topBoxWidth = client.Rect(*Controls(Pane::Top).picNavigateBox).value_or(TwipsRect{}).width;
  in.bottomBoxWidth = client.Rect(*Controls(Pane::Bottom).picNavigateBox).value_or(TwipsRect{}).width;
  in.whole = !whole_ ? WholeWindow::Neither : *whole_ == Pane::Top ? WholeWindow::Top : WholeWindow::Bottom;
  return in;
}

// The layout side by side, one write per control as the designed one does: one that is
// refused leaves its control where it was, and the writes after it still run.
void frmMain::ApplySideBySideLayout() {
  PaneControls &top = Controls(Pane::Top), &bottom = Controls(Pane::Bottom);
  if (auto w = ComputeSideBySideLayout(MeasureSideBySide()).outerWidth) SetOuterWidth(*this, *w);
  if (auto h = ComputeSideBySideLayout(MeasureSideBySide()).outerHeight) SetOuterHeight(*this, *h);
  const SideBySideResult r = ComputeSideBySideLayout(MeasureSideBySide());
  if (!r.acts) return;
  bool placed = true;
  // A rectangle with a negative size (a window too small for it) is refused: the control
  // keeps its place, as it always did.
  auto put = [&](Gtk::Widget& w, const TwipsRect& rect) {
    if (rect.width >= 0 && rect.height >= 0) placed &= client.SetRect(w, rect);
  };
  put(picSideSeparator, r.separator);
  put(top.WB->widget(), r.topPane);
  put(bottom.WB->widget(), r.bottomPane);
  put(*top.strip, {r.topStrip.left, r.topStrip.top, r.topStrip.width, kSideStripHeight});
  put(*bottom.strip, {r.bottomStrip.left, r.bottomStrip.top, r.bottomStrip.width, kSideStripHeight});
  // Moved whether shown or not, as a drag moves them: a box opened later is in place.
  placed &= client.SetTop(*top.picNavigateBox, r.topBoxTop);
  placed &= client.SetLeft(*top.picNavigateBox, r.topBoxLeft);
  placed &= client.SetTop(*bottom.picNavigateBox, r.bottomBoxTop);
  placed &= client.SetLeft(*bottom.picNavigateBox, r.bottomBoxLeft);
  // Once moved there, they stay: a second move changes nothing.
  SetParent(*top.PB, StatusBar.widget());
  SetParent(*bottom.PB, StatusBar.widget());
  for (auto [bar, p] : {std::pair{top.PB, r.topProgress}, std::pair{bottom.PB, r.bottomProgress}})
    if (p.width >= 0 && p.height >= 0) placed &= bar->Move(p.left, p.top, p.width, p.height);
  if (r.fullPage) put(View(*page_full_screen_).Browser().widget(), *r.fullPage);
  if (!placed)
    g_warning("ApplySideBySideLayout: a control refused its place for a client area of %g x %g twips",
              static_cast<double>(ClientWidth()), static_cast<double>(ClientHeight()));
  PlaceFullScreenHint();
}

TwipsRect frmMain::NavigateBoxPlace(Pane pane, float width, float height) {
  if (side_by_side_) {
    const SideBySideResult r = ComputeSideBySideLayout(MeasureSideBySide());
    return pane == Pane::Top ? TwipsRect{r.topBoxLeft, r.topBoxTop, width, height}
                             : TwipsRect{r.bottomBoxLeft, r.bottomBoxTop, width, height};
  }
  const float left = Width() / 2 - width / 2;
  if (whole_) {
    // At the far edge of the pane that has the window, where the separator would be.
    const float area = ClientHeight() - ShownStatusBarHeight();
    return pane == Pane::Top ? TwipsRect{left, area - height, width, height} : TwipsRect{left, 0, width, height};
  }
  const TwipsRect sep = client.Rect(picSeperator).value_or(TwipsRect{});
  return pane == Pane::Top ? TwipsRect{left, sep.top - height, width, height}
                           : TwipsRect{left, sep.top + sep.height, width, height};
}

void frmMain::LoadArrangement() {
  const EngineOptions& o = InternetOptions::Get().Values();
  side_separator_left_ = static_cast<float>(o.sideSeparatorLeft);
  SetSideBySide(o.sideBySide);
}

void frmMain::KeepArrangement() {
  // Only a separator the user has placed is kept; until then it stays halfway.
  if (side_separator_left_ <= 0) return;
  EngineOptions next = InternetOptions::Get().Values();
  next.sideSeparatorLeft = static_cast<int>(std::lround(side_separator_left_));
  InternetOptions::Get().Change(next);
}

}  // namespace zlv
