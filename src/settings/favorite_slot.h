#pragma once
#include <array>
#include <optional>
#include <string>

namespace zlv {

// One of the ten shared favorites. The description is absent only after the
// user cancelled the description prompt; its key is then removed at save.
struct FavoriteSlot {
  std::string URL;
  std::optional<std::string> Description = std::string();
  // Whether an add must pass the slot by: what both menus show as anything but "(none)".
  // It does not follow from the two texts alone: a slot loaded with no description is
  // free, one that an add gave no description is taken until the program closes.
  bool Taken = false;
};

inline constexpr int kFavoriteCount = 10;
using FavoriteSlots = std::array<FavoriteSlot, kFavoriteCount>;

}  // namespace zlv
