#pragma once
// Bookmarks in the HTML file every browser exports and imports (the Netscape bookmark
// format): read into a list, and the ten favorites written as one. Pure text work.
#include <string>
#include <string_view>
#include <vector>

#include "settings/favorite_slot.h"

namespace zlv {

struct Bookmark {
  std::string title;   // the link's text, entities decoded, blanks folded
  std::string url;
  std::string folder;  // the folders it stands in, "Toolbar / News"; "" at the top
  bool operator==(const Bookmark&) const = default;
};

// Every bookmark of the file in its order. Only http, https and file addresses are
// taken: a bookmarklet (javascript:), data: and every other scheme are left out, as is
// an address too long for a favorite.
std::vector<Bookmark> ReadBookmarksHtml(std::string_view html);

// The taken favorites as a bookmarks file, in slot order.
std::string WriteBookmarksHtml(const FavoriteSlots& slots);

}  // namespace zlv
