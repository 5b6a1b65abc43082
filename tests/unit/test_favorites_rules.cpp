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

TEST(FavoritesRules, FirstFreeSlot) {
  auto captions = [](std::initializer_list<std::pair<int, const char*>> taken) {
    FavoriteCaptions all;
    all.fill(kNoneCaption);
    for (const auto& [slot, caption] : taken) all[slot - 1] = caption;
    return all;
  };
  FavoriteCaptions full;
  full.fill("Site");
  FavoriteCaptions lookalikes;
  lookalikes.fill("(None)");
  FavoriteCaptions onlyLast = full;
  onlyLast[9] = kNoneCaption;

  const struct {
    const char* name;
    FavoriteCaptions captions;
    std::optional<int> want;
  } cases[] = {
      {"all free", captions({}), 1},
      {"gap at 3 with 10 taken", captions({{1, "A"}, {2, ""}, {10, "J"}}), 3},
      {"only the last free", onlyLast, 10},
      {"every slot taken", full, std::nullopt},
      {"look-alike captions are taken", lookalikes, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FirstFreeSlot(c.captions), c.want);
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
