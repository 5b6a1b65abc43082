// What a save writes to the favorites when another copy wrote the file meanwhile.
#include "settings/favorites_merge.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace zlv {
namespace {

// Checks the three-way merge of the favorites on a table of cases. Each case lists, slot by slot,
// what this copy loaded, what it holds now, what the file holds at the save, and what should be
// written. The lists are built from a few fixed favorites by small helpers, then turned into full
// slot arrays, merged, and compared with the expected array in every slot. Entries are keyed by
// slot, so their order in a list matters only when two name the same slot.
struct Filled {
  int slot;  // 1-based
  std::string url;
  // No value and an empty string are different states here: no value stands for a description
  // whose key is removed from the file, an empty string for a key that is there with nothing in
  // it.
  std::optional<std::string> description;
  // Affects where a displaced favorite may land. Slot 3 with an empty description and no flag
  // receives ours when the search wraps round from 10; with the flag set, the search from slot 2
  // passes slot 3, finds nothing else, and ours is not written.
  bool taken = false;  // held as taken by this copy whatever the next start makes of it
};

// Ten slots, empty but for the ones given.
FavoriteSlots Slots(const std::vector<Filled>& filled) {
  FavoriteSlots s;
  // Slots count from 1 and the array from 0, so slot 10 lands at index 9. There is no range check:
  // a slot must be from 1 to kFavoriteCount. A later entry for the same slot replaces an earlier
  // one.
  for (const Filled& f : filled) s[f.slot - 1] = {f.url, f.description, f.taken};
  return s;
}

// These slots count as filled through their non-empty description; the taken flag stays false.
std::vector<Filled> Taken(std::initializer_list<int> slots) {
  std::vector<Filled> out;
  // Address and description depend only on the number, so the same slot listed in loaded, mine and
  // inFile is identical in all three and reads as unchanged.
  for (int k : slots) out.push_back({k, "https://old.example/" + std::to_string(k), "Old " + std::to_string(k)});
  return out;
}

// The base comes by value, so a shared list such as one can be extended in many cases without
// changing.
std::vector<Filled> With(std::vector<Filled> base, const std::vector<Filled>& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

// Ours and theirs both name slot 2, the first one free after Taken({1}), so using them together
// gives a collision without any call to At.
const Filled kOurs{2, "https://ours.example/", "Ours"};
const Filled kOursToo{3, "https://ours-too.example/", "Ours too"};
const Filled kTheirs{2, "https://theirs.example/", "Theirs"};
// Added by this copy with the description emptied, and saved since: free at the next
// start, taken for the rest of this run.
const Filled kOursUndescribed{3, "https://undescribed.example/", "", true};

// One favorite as the copies saw it: as both loaded it, and renamed by one or the other.
const Filled kFav{2, "https://fav.example/", "Old name"};
// Same slot and address as kFav, with only the description changed, so the merge has to see a
// rename and not a new favorite.
const Filled kFavRenamed{2, "https://fav.example/", "New name"};
const Filled kFavOurName{2, "https://fav.example/", "Our name"};

// Moves a copy and keeps its address, description and flag. At(kFav, 9) is therefore the same
// favorite in slot 9, while the constant stays in slot 2.
Filled At(Filled f, int slot) {
  f.slot = slot;
  return f;
}

TEST(MergeFavorites, Table) {
  const std::vector<Filled> one = Taken({1});
  const struct {
    const char* what;
    std::vector<Filled> loaded, mine, inFile, want;
  } cases[] = {
      {"nothing changed", one, one, one, one},
      {"only this copy added", one, With(one, {kOurs}), one, With(one, {kOurs})},
      {"only the other copy added: kept", one, one, With(one, {kTheirs}), With(one, {kTheirs})},
      {"both added into slot 2: ours goes to the next free slot", one, With(one, {kOurs}), With(one, {kTheirs}),
       With(one, {kTheirs, At(kOurs, 3)})},
      {"both added the same favorite: written once", one, With(one, {kOurs}), With(one, {kOurs}), With(one, {kOurs})},
      {"the other filled 2 and 3: ours goes to 4", one, With(one, {kOurs}),
       With(one, {kTheirs, At(kTheirs, 3)}), With(one, {kTheirs, At(kTheirs, 3), At(kOurs, 4)})},
      {"we filled 2 and 3, the other 2: ours of 2 goes past our own 3", one,
       With(one, {kOurs, At(kOurs, 3)}), With(one, {kTheirs}), With(one, {kTheirs, At(kOurs, 3), At(kOurs, 4)})},
      {"we filled 2 and 3, the other too: each of ours gets a free slot of its own", one,
       With(one, {kOurs, kOursToo}), With(one, {kTheirs, At(kTheirs, 3)}),
       With(one, {kTheirs, At(kTheirs, 3), At(kOurs, 4), At(kOursToo, 5)})},
      {"ours moved round past a slot of ours that only the next start frees",
       With(Taken({1, 4, 5, 6, 7, 8, 9, 10}), {kOursUndescribed}),
       With(Taken({1, 4, 5, 6, 7, 8, 9, 10}), {kOursUndescribed, kOurs}),
       With(Taken({1, 4, 5, 6, 7, 8, 9, 10}), {kOursUndescribed, kTheirs}),
       With(Taken({1, 4, 5, 6, 7, 8, 9, 10}), {kOursUndescribed, kTheirs})},
      {"our cancelled description, saved before, is no change of the other's: its key stays removed",
       With(one, {{2, "https://ours.example/", std::nullopt, true}}),
       With(one, {{2, "https://ours.example/", std::nullopt, true}}), With(one, {{2, "https://ours.example/", ""}}),
       With(one, {{2, "https://ours.example/", std::nullopt}})},
      {"a cancelled description moves with its favorite", one, With(one, {{2, "https://ours.example/", std::nullopt}}),
       With(one, {kTheirs}), With(one, {kTheirs, {3, "https://ours.example/", std::nullopt}})},
      {"the other's favorite with an empty description still stays", one, With(one, {kOurs}),
       With(one, {{2, "https://theirs.example/", ""}}),
       With(one, {{2, "https://theirs.example/", ""}, At(kOurs, 3)})},
      {"no slot after ours is free: round to the first free one, a freed slot with an old address",
       With(Taken({1, 2, 4, 5, 6, 7, 8, 9}), {{3, "https://freed.example/", ""}}),
       With(Taken({1, 2, 4, 5, 6, 7, 8, 9}), {{3, "https://freed.example/", ""}, At(kOurs, 10)}),
       With(Taken({1, 2, 4, 5, 6, 7, 8, 9}), {{3, "https://freed.example/", ""}, At(kTheirs, 10)}),
       With(Taken({1, 2, 4, 5, 6, 7, 8, 9}), {At(kOurs, 3), At(kTheirs, 10)})},
      {"no slot free at all: the other's favorite stays", Taken({1, 2, 3, 4, 5, 6, 7, 8, 9}),
       With(Taken({1, 2, 3, 4, 5, 6, 7, 8, 9}), {At(kOurs, 10)}),
       With(Taken({1, 2, 3, 4, 5, 6, 7, 8, 9}), {At(kTheirs, 10)}),
       With(Taken({1, 2, 3, 4, 5, 6, 7, 8, 9}), {At(kTheirs, 10)})},
      {"a file emptied by hand does not empty this copy's favorites", Taken({1, 2}),
       With(Taken({1, 2}), {At(kOurs, 3)}), {}, With(Taken({1, 2}), {At(kOurs, 3)})},
      {"a slot ours changed that the file emptied keeps ours", one, With(one, {kOurs}), {}, With(one, {kOurs})},
      // Known by its address: a favorite moved in one copy is the same favorite in the other.
      {"moved here, renamed there: one favorite, where it went, with the new name", With(one, {kFav}),
       With(one, {At(kFav, 9)}), With(one, {kFavRenamed}), With(one, {At(kFavRenamed, 9)})},
      {"renamed here, moved there: the same", With(one, {kFav}), With(one, {kFavRenamed}),
       With(one, {At(kFav, 9)}), With(one, {At(kFavRenamed, 9)})},
      {"moved there, left alone here: it does not come back", With(one, {kFav}), With(one, {kFav}),
       With(one, {At(kFav, 9)}), With(one, {At(kFav, 9)})},
      {"renamed in both: the other copy's name", With(one, {kFav}), With(one, {At(kFavOurName, 9)}),
       With(one, {kFavRenamed}), With(one, {At(kFavRenamed, 9)})},
      {"moved down a slot here, renamed there", With(one, {kFav, At(kOurs, 3)}), With(one, {At(kOurs, 2), At(kFav, 3)}),
       With(one, {kFavRenamed, At(kOurs, 3)}), With(one, {At(kOurs, 2), At(kFavRenamed, 3)})},
      {"swapped there, renamed here", With(one, {kFav, At(kOurs, 3)}), With(one, {kFavRenamed, At(kOurs, 3)}),
       With(one, {At(kOurs, 2), At(kFav, 3)}), With(one, {At(kOurs, 2), At(kFavRenamed, 3)})},
      {"moved there into a slot this copy filled: ours goes on, the moved one is not twice", With(one, {kFav}),
       With(one, {kFav, At(kOurs, 9)}), With(one, {At(kFav, 9)}), With(one, {At(kFav, 9), At(kOurs, 10)})},
      {"readdressed there, moved here: two favorites, by their addresses", With(one, {kFav}),
       With(one, {At(kFav, 9)}), With(one, {kTheirs}), With(one, {kTheirs, At(kFav, 9)})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The order of the arguments matters: the loaded state is the base that tells a change made
    // here from one made in the file.
    const FavoriteSlots got = MergeFavorites(Slots(c.loaded), Slots(c.mine), Slots(c.inFile));
    const FavoriteSlots want = Slots(c.want);
    // Goes through the slots expected to be empty too, so a favorite written twice or left behind
    // in its old slot fails the case.
    for (int k = 0; k < kFavoriteCount; ++k) {
      SCOPED_TRACE("slot " + std::to_string(k + 1));
      EXPECT_EQ(got[k].URL, want[k].URL);
      // Compares optionals, so a missing description does not equal an empty one. The taken flag
      // is not compared, which is why the expected lists can leave it out.
      EXPECT_EQ(got[k].Description, want[k].Description);
    }
  }
}

}  // namespace
}  // namespace zlv
