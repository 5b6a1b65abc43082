/*
 * Checks which favorite slots count as free, what caption they show and which addresses are long
 * enough to add. LoadedSlot and AddedSlot build a slot from an address and a description,
 * CaptionOf gives its caption, and a slot is free when that caption is exactly "(none)". Where a
 * slot came from matters: an empty description makes a loaded slot free, but leaves an added one
 * taken with a blank caption. FirstFreeSlot searches the ten slots by the same rule.
 */
#include "settings/favorites_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace zlv {
namespace {

TEST(FavoritesRules, FreeCaptionIsExactlyNone) {
  const struct {
    const char* caption;
    bool free;
  } cases[] = {
      {"(none)", true},   {"(None)", false}, {"(NONE)", false}, {" (none)", false},
      {"(none) ", false}, {"none", false},   {"", false},       {"(none)\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("caption '") + c.caption + "'");
    EXPECT_EQ(SlotIsFree(c.caption), c.free);
    // A free slot's entry does nothing when chosen; anything else opens.
    EXPECT_EQ(EntryOpens(c.caption), !c.free);
  }
}

// Free or taken goes by the slots themselves: how each came to hold what it holds.
TEST(FavoritesRules, FirstFreeSlot) {
  // Builds slots from 1-based numbers; the ones not named keep their default state, which counts
  // as free.
  auto slots = [](std::initializer_list<std::pair<int, FavoriteSlot>> filled) {
    FavoriteSlots all;
    for (const auto& [slot, s] : filled) all[slot - 1] = s;
    return all;
  };
  FavoriteSlots full;
  full.fill(LoadedSlot("https://a.example/", "Site"));
  FavoriteSlots lookalikes;
  lookalikes.fill(LoadedSlot("https://a.example/", "(None)"));
  FavoriteSlots onlyLast = full;
  // Index 9 is slot 10. Its empty description frees it although it still has an address.
  onlyLast[9] = LoadedSlot("https://old.example/", "");

  // Results are 1-based, and empty when no slot is free. In the gap row, slot 2 was added with an
  // empty description and so is taken, which makes 3 the first free one.
  const struct {
    const char* name;
    FavoriteSlots slots;
    std::optional<int> want;
  } cases[] = {
      {"all free", slots({}), 1},
      {"gap at 3 with 10 taken",
       slots({{1, LoadedSlot("u", "A")}, {2, AddedSlot("u", "")}, {10, LoadedSlot("u", "J")}}), 3},
      {"an add with the prompt cancelled takes its slot", slots({{1, AddedSlot("u", std::nullopt)}}), 2},
      {"loaded without a description: free, its address kept", slots({{1, LoadedSlot("u", "")}}), 1},
      {"described as (none), loaded or added: free",
       slots({{1, LoadedSlot("u", "(none)")}, {2, AddedSlot("u", "Two")}, {3, AddedSlot("u", "(none)")}}), 1},
      {"only the last free", onlyLast, 10},
      {"every slot taken", full, std::nullopt},
      {"look-alike descriptions are taken", lookalikes, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FirstFreeSlot(c.slots), c.want);
  }
}

// Both menus show a slot as loading or an add left it.
TEST(FavoritesRules, CaptionOfASlot) {
  const struct {
    FavoriteSlot slot;
    const char* caption;
  } cases[] = {
      {LoadedSlot("u", ""), "(none)"},        {LoadedSlot("u", "Mine"), "Mine"},
      {LoadedSlot("u", "(none)"), "(none)"},  {AddedSlot("u", ""), ""},
      {AddedSlot("u", std::nullopt), ""},     {AddedSlot("u", "(none)"), "(none)"},
      {AddedSlot("u", "Typed"), "Typed"},
  };
  for (const auto& c : cases) {
    // Prints an absent description as "<absent>", so a failure tells it from an empty one.
    EXPECT_EQ(CaptionOf(c.slot), c.caption) << "'" << c.slot.Description.value_or("<absent>") << "'";
  }
}

TEST(FavoritesRules, AddressNeedsEightCharacters) {
  const struct {
    const char* name;
    std::string url;
    bool ok;
  } cases[] = {
      {"empty", "", false},
      {"seven", "http://", false},
      {"eight", "http://a", true},
      {"long", "https://example.org/some/page.html", true},
      // 8 bytes but 7 characters: byte counting would accept it.
      {"seven with an accent", "ftp://\xC3\xA9", false},
      {"eight multibyte", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE6\x97\xA5\xE6\x9C\xAC"
                          "\xE8\xAA\x9E\xE6\x97\xA5\xE6\x9C\xAC", true},
      {"seven with a 4-byte emoji", "ab/c:d\xF0\x9F\x98\x80", false},
      // Damaged bytes count one each instead of being skipped or read past the end.
      {"eight stray bytes", std::string(8, '\x80'), true},
      {"truncated sequence at the end", "http://\xE6\x97", true},
      {"embedded NUL counts", std::string("http://", 7) + std::string(1, '\0'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AddressCanBeAdded(c.url), c.ok);
  }
}

TEST(FavoritesRules, Captions) {
  EXPECT_EQ(CaptionAfterAdd(std::nullopt), "");
  EXPECT_EQ(CaptionAfterAdd(std::string()), "");
  EXPECT_EQ(CaptionAfterAdd(std::string("My site")), "My site");

  // Only a truly empty description turns into "(none)" on loading; a single blank is kept as it
  // is.
  const struct {
    const char* stored;
    const char* caption;
  } loads[] = {{"", "(none)"}, {" ", " "}, {"My site", "My site"}, {"(none)", "(none)"}};
  for (const auto& c : loads) {
    EXPECT_EQ(CaptionAfterLoad(c.stored), c.caption) << "stored '" << c.stored << "'";
  }
}

}  // namespace
}  // namespace zlv
