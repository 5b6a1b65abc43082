#include "settings/favorites_merge.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/favorites_rules.h"

namespace zlv {
namespace {

bool Same(const FavoriteSlot& a, const FavoriteSlot& b) { return a.URL == b.URL && a.Description == b.Description; }

// As the file tells them apart: a description that is absent (its key removed) reads
// back as the empty one.
bool SameInFile(const FavoriteSlot& a, const FavoriteSlot& b) {
  return a.URL == b.URL && a.Description.value_or("") == b.Description.value_or("");
}

bool Empty(const FavoriteSlot& s) { return s.URL.empty() && s.Description.value_or("").empty(); }

bool FreeAtNextStart(const FavoriteSlot& s) { return SlotIsFree(CaptionAfterLoad(s.Description.value_or(""))); }

bool Renamed(const FavoriteSlot& was, const FavoriteSlot& now) {
  return now.Description.value_or("") != was.Description.value_or("");
}

// Where the favorite that `before` held in slot k stands in `after`, known by its
// address: slot k itself, or the one other slot that took that address; nullopt when
// it is nowhere (removed or readdressed) or cannot be told (two slots took it).
std::optional<int> PlaceOf(const FavoriteSlots& before, const FavoriteSlots& after, int k) {
  const std::string& url = before[k].URL;
  if (url.empty()) return std::nullopt;
  if (after[k].URL == url) return k;
  std::optional<int> found;
  for (int j = 0; j < kFavoriteCount; ++j) {
    if (j == k || after[j].URL != url || before[j].URL == url) continue;
    if (found) return std::nullopt;
    found = j;
  }
  return found;
}

// A favorite that one copy moved while the other changed it where it was is one
// favorite: the change follows the move, and the slot it left holds what the moving
// copy put there. Both inputs are rewritten so that the slot-by-slot merge sees the move
// as made by both. Where both renamed it, the other copy's name stays, as its favorite
// does where both filled a slot.
void FollowMoves(const FavoriteSlots& loaded, FavoriteSlots& mine, FavoriteSlots& inFile) {
  const FavoriteSlots mineBefore = mine, inFileBefore = inFile;
  std::vector<std::pair<int, FavoriteSlot>> placed;  // moved by the other copy, with this copy's change
  for (int k = 0; k < kFavoriteCount; ++k) {
    const std::optional<int> ours = PlaceOf(loaded, mineBefore, k), theirs = PlaceOf(loaded, inFileBefore, k);
    if (!ours || !theirs || *ours == *theirs) continue;
    if (*theirs == k) {  // this copy moved it
      if (Renamed(loaded[k], inFileBefore[k])) mine[*ours].Description = inFileBefore[k].Description;
      inFile[k] = loaded[k];
    } else if (*ours == k) {  // the other copy moved it
      mine[k] = inFileBefore[k];
      const int j = *theirs;
      // Into a slot this copy filled meanwhile, the slot-by-slot merge moves ours on.
      if (!Same(mineBefore[j], loaded[j])) continue;
      FavoriteSlot moved = mineBefore[k];
      if (Renamed(loaded[k], inFileBefore[j]) || !Renamed(loaded[k], mineBefore[k]))
        moved.Description = inFileBefore[j].Description;
      placed.emplace_back(j, moved);
    }
  }
  // After every slot a move left: one favorite may go where another left.
  for (const auto& [j, moved] : placed) mine[j] = inFile[j] = moved;
}

}  // namespace

FavoriteSlots MergeFavorites(const FavoriteSlots& loaded, const FavoriteSlots& mineAsIs,
                             const FavoriteSlots& inFileAsIs) {
  FavoriteSlots mine = mineAsIs, inFile = inFileAsIs;
  FollowMoves(loaded, mine, inFile);
  FavoriteSlots result = mine;
  std::array<bool, kFavoriteCount> changed{};  // by either copy, or filled below
  std::vector<int> moving;                      // this copy's favorites that lost their slot
  for (int k = 0; k < kFavoriteCount; ++k) {
    const bool mineChanged = !Same(mine[k], loaded[k]);
    const bool theirsChanged = !SameInFile(inFile[k], loaded[k]) && !Empty(inFile[k]);
    changed[k] = mineChanged || theirsChanged;
    if (!theirsChanged || SameInFile(mine[k], inFile[k])) continue;
    result[k] = inFile[k];
    if (mineChanged) moving.push_back(k);
  }
  for (const int k : moving) {
    for (int step = 1; step < kFavoriteCount; ++step) {
      const int j = (k + step) % kFavoriteCount;
      if (changed[j] || result[j].Taken || !FreeAtNextStart(result[j])) continue;
      result[j] = mine[k];
      changed[j] = true;
      break;
    }
  }
  return result;
}

}  // namespace zlv
