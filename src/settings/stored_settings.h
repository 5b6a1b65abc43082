#pragma once
// What config.ini holds, read and written key by key in the program's fixed order.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "settings/favorite_slot.h"
#include "settings/ini_file.h"

namespace zlv {

inline constexpr const char* kOptionsSection = "Options";
inline constexpr const char* kFavoritesSection = "Favorites";

// Every key converted as start-up reads it; nullopt where the text is missing or
// cannot be converted (that setting then keeps its default).
struct StoredSettings {
  std::optional<float> topBar, top, left;
  std::optional<double> width, height;
  std::array<std::string, kFavoriteCount> favURL;   // fav1..fav10, "" when missing
  std::array<std::string, kFavoriteCount> favText;  // fav1text..fav10text, "" when missing
  std::optional<bool> disablePopUps, showNavButtons;
};

// The 27 reads.
StoredSettings ReadStoredSettings(const IniReader& read);

// The ten favorite slots as the file holds them now (20 reads), each free or taken as
// loading makes it; a missing key reads as the empty text.
std::array<FavoriteSlot, kFavoriteCount> ReadFavorites(const IniReader& read);

// The window geometry as the close finds it.
struct WindowGeometry {
  bool normalState = true;          // neither maximized nor minimized
  float width = 0, height = 0;      // outer size, twips
  std::optional<float> top, left;   // screen position of the frame; nullopt when unknown
};

// The three save steps of a close, in this order: favorites (20 writes; an absent
// description removes its key), geometry (Width, Height, Top, Left while normal, then
// TopBar always; an unknown position is not written), options (2 writes).
void WriteFavorites(const std::array<FavoriteSlot, kFavoriteCount>& slots, const IniWriter& write);
void WriteSize(const WindowGeometry& window, float separatorTop, const IniWriter& write);
void WriteOptions(bool popUpsDisabled, bool navButtonsShown, const IniWriter& write);

}  // namespace zlv
