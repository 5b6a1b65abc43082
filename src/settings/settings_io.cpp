// Loading the settings at start-up and saving them at shut-down.
#include "mainwindow/frm_main.h"
#include "settings/favorites_rules.h"
#include "settings/ini_file.h"
#include "settings/module1.h"
#include "settings/stored_settings.h"

namespace zlv {
namespace {

constexpr float kSeparatorWithStrips = 405;

// Adapts WriteINI to the callback the save steps take; each key is a separate call, made in the
// order the step chooses.
IniWriter Writer() {
  return [](std::string_view s, std::string_view k, const std::optional<std::string>& v) { WriteINI(s, k, v); };
}

}  // namespace

void frmMain::LoadINI() {
  // All keys are read before the first is applied, so nothing set below can affect what is read.
  const StoredSettings s = ReadStoredSettings([](std::string_view sec, std::string_view key) { return ReadINI(sec, key); });
  // Each step applies only what converted; a failed step leaves its setting as it was.
  if (s.topBar) client.SetTop(picSeperator, *s.topBar);
  if (s.top) SetTop(*s.top);
  if (s.left) SetLeft(*s.left);
  if (s.width) IniWidth = *s.width;
  if (s.height) IniHeight = *s.height;
  // Width and height apply whatever was read: 0 gives the minimum size at the first layout.
  SetWidth(static_cast<float>(IniWidth));
  SetHeight(static_cast<float>(IniHeight));
  // Fills each pane's menu up to kFavoriteCount, numbering the second item 2. It needs one item to
  // copy from, and must come before the loops below, which index every slot.
  for (Pane p : kPanes) {
    PaneControls& c = Controls(p);
    MenuItem& first = *c.fav[0];
    while (static_cast<int>(c.fav.size()) < kFavoriteCount)
      c.fav.push_back(&c.favMenu->AddArrayEntry(first, static_cast<int>(c.fav.size()) + 1));
  }
  for (int k = 0; k < kFavoriteCount; ++k) {
    Favorites[k].Description = s.favText[k];
    Favorites[k].URL = s.favURL[k];
    for (Pane p : kPanes) Controls(p).fav[k]->SetCaption(*Favorites[k].Description);
  }
  // Asks for the separator's actual place, whether or not a stored one was applied. With top 3000
  // and height 60, WB1 becomes 3000 high and WB2 starts at 3060.
  const TwipsRect sep = client.Rect(picSeperator).value_or(TwipsRect{});
  client.SetTop(WB2.widget(), sep.top + sep.height);
  client.SetHeight(WB1.widget(), sep.top);
  if (s.disablePopUps) PopUpsDisabled = *s.disablePopUps;
  // Tests the member and not the stored value, so a default that is on also ticks the menu.
  if (PopUpsDisabled) mnuDisablePopUps->SetChecked(true);
  for (int i = 0; i < kFavoriteCount; ++i) {
    // The loop above gave all panes the same captions, so checking one pane is enough. Only
    // captions get the placeholder; the slot's Description stays empty, and SaveINI does not store
    // the placeholder.
    if (!Controls(Pane::Top).fav[i]->Caption().empty()) continue;
    for (Pane p : kPanes) Controls(p).fav[i]->SetCaption(kNoneCaption);
  }
  if (s.showNavButtons) NavButtonsShown = *s.showNavButtons;
  if (NavButtonsShown) {
    mnuShowButtons->SetChecked(true);
    client.SetHeight(picSeperator, kSeparatorWithStrips);
    TopControls.set_visible(true);
    BottomControls.set_visible(true);
    // The new height moved the separator's lower edge, so WB2's top has to be worked out again.
    const TwipsRect now = client.Rect(picSeperator).value_or(TwipsRect{});
    client.SetTop(WB2.widget(), now.top + now.height);
  }
}

void frmMain::SaveINI() { WriteFavorites(Favorites, Writer()); }

void frmMain::SaveSize() {
  WindowGeometry g;
  g.normalState = GetWindowState(*this) == WindowState::Normal;
  g.width = Width();
  g.height = Height();
  g.top = Top();
  g.left = Left();
  // The separator's position goes along whatever the window state, since WriteSize stores it even
  // when it skips the geometry.
  WriteSize(g, client.Rect(picSeperator).value_or(TwipsRect{}).top, Writer());
}

void frmMain::SaveOptions() { WriteOptions(PopUpsDisabled, NavButtonsShown, Writer()); }

}  // namespace zlv
