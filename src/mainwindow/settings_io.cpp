// The main window's settings procedures: loading the settings at start-up and saving
// them at shut-down.
#include <cmath>
#include <limits>

#include "mainwindow/drag.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/isolated_step.h"
#include "settings/favorites_merge.h"
#include "settings/favorites_rules.h"
#include "settings/ini_file.h"
#include "settings/module1.h"
#include "settings/stored_settings.h"

namespace zlv {
namespace {

IniReader Reader() {
  return [](std::string_view s, std::string_view k) { return ReadINI(s, k); };
}

IniWriter Writer() {
  return [](std::string_view s, std::string_view k, const std::optional<std::string>& v) { WriteINI(s, k, v); };
}

// The width or height read as a double, as the window takes it; nullopt (the step
// fails) for a value beyond single precision, which has no narrowed value at all.
std::optional<float> Narrowed(double v) {
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(v);
}

}  // namespace

void frmMain::LoadINI() {
  StoredSettings s;
  Step([&] { s = ReadStoredSettings(Reader()); });
  // Each step applies only what converted; a failed step leaves its setting as it was.
  // Within the drag's limits, or a stored value could hide a pane or ask for a page
  // larger than the toolkit can draw; the layout holds it there once the size is known.
  Step([&] {
    if (!s.topBar) return;
    loaded_separator_top_ = *s.topBar;
    client.SetTop(picSeperator, static_cast<float>(SeparatorTopWithinLimits(*s.topBar, Height())));
  });
  Step([&] { if (s.top) SetTop(*s.top); });
  Step([&] { if (s.left) SetLeft(*s.left); });
  Step([&] { if (s.width) IniWidth = *s.width; });
  Step([&] { if (s.height) IniHeight = *s.height; });
  // Width and height apply whatever was read: 0 gives the minimum size at the first layout.
  Step([&] { if (auto w = Narrowed(IniWidth)) SetWidth(*w); });
  Step([&] { if (auto h = Narrowed(IniHeight)) SetHeight(*h); });
  Step([&] {
    for (int i = 2; i <= kFavoriteCount; ++i) {
      for (Pane p : kPanes) {
        PaneControls& c = Controls(p);
        if (static_cast<int>(c.fav.size()) < i) c.fav.push_back(&c.favMenu->AddArrayEntry(*c.fav[0], i));
      }
    }
  });
  Step([&] {
    for (int k = 0; k < kFavoriteCount; ++k) {
      Favorites[k].Description = s.favText[k];
      Favorites[k].URL = s.favURL[k];
      loaded_favorites_[k] = Favorites[k];
      for (Pane p : kPanes) {
        if (k < static_cast<int>(Controls(p).fav.size())) Controls(p).fav[k]->SetCaption(*Favorites[k].Description);
      }
    }
  });
  Step([&] {
    const TwipsRect sep = client.Rect(picSeperator).value_or(TwipsRect{});
    client.SetTop(Controls(Pane::Bottom).WB->widget(), sep.top + sep.height);
  });
  Step([&] {
    client.SetHeight(Controls(Pane::Top).WB->widget(), client.Rect(picSeperator).value_or(TwipsRect{}).top);
  });
  // An option's check mark is its setting: what follows from it follows from setting it.
  Step([&] { if (s.disablePopUps) mnuDisablePopUps->SetChecked(*s.disablePopUps); });
  Step([&] {
    const PaneControls& top = Controls(Pane::Top);
    for (int i = 0; i < kFavoriteCount && i < static_cast<int>(top.fav.size()); ++i) {
      if (!top.fav[i]->Caption().empty()) continue;
      for (Pane p : kPanes) {
        if (i < static_cast<int>(Controls(p).fav.size())) Controls(p).fav[i]->SetCaption(kNoneCaption);
      }
    }
  });
  Step([&] { if (s.showNavButtons) mnuShowButtons->SetChecked(*s.showNavButtons); });
}

// Another copy of the program may have written its favorites since this one loaded:
// the file is read again (the close holds the save lock), and its new favorites stay.
void frmMain::SaveINI() {
  WriteFavorites(MergeFavorites(loaded_favorites_, Favorites, ReadFavorites(Reader())), Writer());
}

void frmMain::SaveSize() {
  WindowGeometry g;
  g.normalState = GetWindowState(*this) == WindowState::Normal;
  g.width = Width();
  g.height = Height();
  g.top = Top();
  g.left = Left();
  WriteSize(g, client.Rect(picSeperator).value_or(TwipsRect{}).top, Writer());
}

void frmMain::SaveOptions() { WriteOptions(mnuDisablePopUps->Checked(), mnuShowButtons->Checked(), Writer()); }

}  // namespace zlv
