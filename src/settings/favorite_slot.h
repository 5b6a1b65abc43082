#pragma once
#include <optional>
#include <string>

namespace zlv {

// One of the ten shared favorites. The description is absent only after the
// user cancelled the description prompt; its key is then removed at save.
struct FavoriteSlot {
  std::string URL;
  std::optional<std::string> Description = std::string();
};

inline constexpr int kFavoriteCount = 10;

}  // namespace zlv
