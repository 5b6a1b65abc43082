#include "settings/favorites_merge.h"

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

}  // namespace

FavoriteSlots MergeFavorites(const FavoriteSlots& loaded, const FavoriteSlots& mine, const FavoriteSlots& inFile) {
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
