// The main window's settings procedures: loading the settings at start-up and saving
// them at shut-down.
#include <glib.h>

#include <cmath>
#include <functional>
#include <limits>

#include "mainwindow/drag.h"
#include "mainwindow/frm_main.h"
#include "settings/favorites_merge.h"
#include "settings/favorites_rules.h"
#include "settings/ini_file.h"
#include "settings/module1.h"
#include "settings/stored_settings.h"

namespace zlv {
namespace {

// The width or height read as a double, as the window takes it; nullopt (the step
// fails) for a value beyond single precision, which has no narrowed value at all.
std::optional<float> Narrowed(double v) {
  if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(v);
}

}  // namespace

void frmMain::LoadINI() {
  const StoredSettings s = ReadStoredSettings([](std::string_view s, std::string_view k) { return ReadINI(s, k); });
  // Each setting applies only what converted; one that did not leaves its setting as it
  // was, and the ones after it still apply.
  // Within the drag's limits, or a stored value could hide a pane or ask for a page
  // larger than the toolkit can draw; the layout holds it there once the size is known.
  if (s.topBar) {
    loaded_separator_top_ = *s.topBar;
    const auto top = static_cast<float>(SeparatorTopWithinLimits(*s.topBar, Height()));
    if (!client.SetTop(picSeperator, top))
      g_warning("LoadINI: the separator refused the top %g twips read from %s", static_cast<double>(top),
                ConfigPath().c_str());
  }
  if (s.top) SetTop(*s.top);
  if (s.left) SetLeft(*s.left);
  if (s.width) IniWidth = *s.width;
  if (s.height) IniHeight = *s.height;
  // Width and height apply whatever was read: 0 gives the minimum size at the first layout.
  if (auto w = Narrowed(IniWidth)) SetWidth(*w);
  if (auto h = Narrowed(IniHeight)) SetHeight(*h);
  for (int i = 2; i <= kFavoriteCount; ++i) {
    for (Pane p : kPanes) {
      PaneControls& c = Controls(p);
      if (static_cast<int>(c.fav.size()) < i) c.fav.push_back(&c.favMenu->AddArrayEntry(*c.fav[0], i));
    }
  }
  for (int k = 0; k < kFavoriteCount; ++k) {
    Favorites[k] = LoadedSlot(s.favURL[k], s.favText[k]);
    loaded_favorites_[k] = Favorites[k];
    for (Pane p : kPanes) {
      if (k < static_cast<int>(Controls(p).fav.size())) Controls(p).fav[k]->SetCaption(*Favorites[k].Description);
    }
  }
  const TwipsRect sep = client.Rect(picSeperator).value_or(TwipsRect{});
  bool placed = client.SetTop(Controls(Pane::Bottom).WB->widget(), sep.top + sep.height);
  placed &= client.SetHeight(Controls(Pane::Top).WB->widget(), sep.top);
  if (!placed)
    g_warning("LoadINI: a pane refused its place beside the separator at %g twips", static_cast<double>(sep.top));
  // An option's check mark is its setting: what follows from it follows from setting it.
  if (s.disablePopUps) mnuDisablePopUps->SetChecked(*s.disablePopUps);
  const PaneControls& top = Controls(Pane::Top);
  for (int i = 0; i < kFavoriteCount && i < static_cast<int>(top.fav.size()); ++i) {
    if (!top.fav[i]->Caption().empty()) continue;
    for (Pane p : kPanes) {
      if (i < static_cast<int>(Controls(p).fav.size())) Controls(p).fav[i]->SetCaption(kNoneCaption);
    }
  }
  if (s.showNavButtons) mnuShowButtons->SetChecked(*s.showNavButtons);
}

// Another copy of the program may have written its favorites since this one last read
// or wrote them: the save's file is as the save lock found it, and its new favorites stay.
FavoriteSlots frmMain::FavoritesToSave(const IniWriteBatch& file) {
  return MergeFavorites(loaded_favorites_, Favorites, ReadFavorites(file.Reader()));
}

void frmMain::SaveINI() {
  InSave([this](IniWriteBatch& file) { WriteFavorites(FavoritesToSave(file), file.Writer()); });
}

void frmMain::SaveSize() {
  WindowGeometry g;
  g.normalState = GetWindowState(*this) == WindowState::Normal;
  g.width = Width();
  g.height = Height();
  g.top = Top();
  g.left = Left();
  const float separatorTop = client.Rect(picSeperator).value_or(TwipsRect{}).top;
  InSave([&](IniWriteBatch& file) { WriteSize(g, separatorTop, file.Writer()); });
}

void frmMain::SaveOptions() {
  InSave([this](IniWriteBatch& file) {
    WriteOptions(mnuDisablePopUps->Checked(), mnuShowButtons->Checked(), file.Writer());
  });
}

// The Favorites section alone, as the close writes it. Once in the file, what it holds
// is this copy's favorites: the menus show any that another copy wrote meanwhile, or
// that moved, and the next save counts from there, so it finds nothing of this copy's
// new again.
void frmMain::SaveChangedFavorites() {
  FavoriteSlots saved;
  if (!RunSave([&] {
        saved = FavoritesToSave(*save_file_);
        WriteFavorites(saved, save_file_->Writer());
      }))
    return;  // the close tries again with the same changes
  for (int k = 0; k < kFavoriteCount; ++k) {
    const FavoriteSlot& now = Favorites[k];
    const bool same = now.URL == saved[k].URL && now.Description == saved[k].Description && now.Taken == saved[k].Taken;
    Favorites[k] = saved[k];
    if (!same) ShowFavorite(k);
  }
  loaded_favorites_ = saved;
}

void frmMain::InSave(const std::function<void(IniWriteBatch&)>& writes) {
  if (save_file_)
    writes(*save_file_);
  else
    (void)RunSave([&] { writes(*save_file_); });  // a failure is told by RunSave
}

bool frmMain::RunSave(const std::function<void()>& writes) {
  if (save_file_) {
    writes();
    return true;
  }
  std::string why;
  bool committed = false;
  {
    // Two copies saving at once must not interleave their writes, and the keys reach
    // the disk as one replacement of the file.
    IniSaveLock lock(ConfigPath());
    IniWriteBatch file(ConfigPath());
    struct Held {
      IniWriteBatch*& current;
      ~Held() { current = nullptr; }
    } held{save_file_ = &file};
    writes();
    committed = file.Commit(&why);
  }
  if (committed) return true;
  g_warning("Could not save the settings to %s: %s", ConfigPath().c_str(), why.c_str());
  SettingsCannotBeKept(why);
  return false;
}

void frmMain::CheckSettingsCanBeKept() {
  std::string why;
  if (!IniCanBeWritten(ConfigPath(), &why)) SettingsCannotBeKept(why);
}

void frmMain::SettingsCannotBeKept(const std::string& why) {
  if (told_settings_lost_) return;
  told_settings_lost_ = true;
  notice.Show("Your settings cannot be saved: " + why +
              ". Favorites you add, options you change and the window's place will not be kept.");
}

}  // namespace zlv
