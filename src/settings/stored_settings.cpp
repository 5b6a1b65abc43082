/*
 * Maps each setting to its section, key and text form. All access goes through the reader and
 * writer callbacks, so the code here does not depend on where the text is kept. Numbers and
 * booleans pass through the ini_values conversions, while favorites travel as plain text.
 */
#include "settings/stored_settings.h"

#include "settings/favorites_rules.h"
#include "settings/ini_values.h"

namespace zlv {
namespace {

// Slots count from 0 but keys from 1: index 0 gives "fav1" and "fav1text", index 9 gives "fav10"
// and "fav10text".
std::string FavKey(int index) { return "fav" + std::to_string(index + 1); }
std::string FavTextKey(int index) { return FavKey(index) + "text"; }

}  // namespace

StoredSettings ReadStoredSettings(const IniReader& read) {
  StoredSettings s;
  // A missing key arrives as empty text, which the parsers reject, so it ends as nullopt just like
  // malformed text.
  s.topBar = ParseSingle(read(kOptionsSection, "TopBar"));
  s.top = ParseSingle(read(kOptionsSection, "Top"));
  s.left = ParseSingle(read(kOptionsSection, "Left"));
  s.width = ParseDouble(read(kOptionsSection, "Width"));
  s.height = ParseDouble(read(kOptionsSection, "Height"));
  for (int k = 0; k < kFavoriteCount; ++k) {
    s.favURL[k] = read(kFavoritesSection, FavKey(k));
    s.favText[k] = read(kFavoritesSection, FavTextKey(k));
  }
  s.disablePopUps = ParseBool(read(kOptionsSection, "DisablePopUps"));
  s.showNavButtons = ParseBool(read(kOptionsSection, "ShowNavButtons"));
  return s;
}

std::array<FavoriteSlot, kFavoriteCount> ReadFavorites(const IniReader& read) {
  std::array<FavoriteSlot, kFavoriteCount> slots;
  for (int k = 0; k < kFavoriteCount; ++k)
    slots[k] = LoadedSlot(read(kFavoritesSection, FavKey(k)), read(kFavoritesSection, FavTextKey(k)));
  return slots;
}

void WriteFavorites(const std::array<FavoriteSlot, kFavoriteCount>& slots, const IniWriter& write) {
  for (int k = 0; k < kFavoriteCount; ++k) {
    write(kFavoritesSection, FavKey(k), slots[k].URL);
    write(kFavoritesSection, FavTextKey(k), slots[k].Description);
  }
}

void WriteSize(const WindowGeometry& window, float separatorTop, const IniWriter& write) {
  // When the window is maximized or minimized, the size and position already in the file stay
  // untouched, so the last normal geometry survives.
  if (window.normalState) {
    write(kOptionsSection, "Width", FormatSingle(window.width));
    write(kOptionsSection, "Height", FormatSingle(window.height));
    if (window.top) write(kOptionsSection, "Top", FormatSingle(*window.top));
    if (window.left) write(kOptionsSection, "Left", FormatSingle(*window.left));
  }
  write(kOptionsSection, "TopBar", FormatSingle(separatorTop));
}

void WriteOptions(bool popUpsDisabled, bool navButtonsShown, const IniWriter& write) {
  write(kOptionsSection, "DisablePopUps", FormatBool(popUpsDisabled));
  write(kOptionsSection, "ShowNavButtons", FormatBool(navButtonsShown));
}

}  // namespace zlv
