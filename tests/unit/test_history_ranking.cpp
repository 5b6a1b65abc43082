// Which visited pages suit typed text, and in which order, on a small history.
#include "history/ranking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zlv {
namespace {

// The braces around 86400 make the product 64-bit: 86,400,000,000 does not fit in 32 bits. Times
// here are counted in millionths of a second.
constexpr int64_t kDay = int64_t{86400} * 1000000;
// A fixed present, so that ages do not hang on the clock. A thousand days leave room for the
// oldest visit, 200 days back, to stay above zero.
constexpr int64_t kNow = 1000 * kDay;

const std::vector<HistoryPage> kFixture = {
    {"https://www.python.org/", "Welcome to Python.org", 40, kNow - 2 * kDay},
    {"https://docs.python.org/3/library/string.html", "string \xe2\x80\x94 Common string operations", 3,
     kNow - 1 * kDay},
    {"https://pypi.org/project/requests/", "requests \xc2\xb7 PyPI", 5, kNow - 200 * kDay},
    {"https://realpython.com/python-f-strings/", "Python's F-String for String Interpolation", 2, kNow - 10 * kDay},
    {"http://example.com/", "Example Domain", 1, kNow},
    {"https://www.example.org/M\xc3\xbcnchen", "M\xc3\xbcnchen", 1, kNow},
};

// Keeps the order of the suggestions, so that comparing with a list checks the ranking as well as
// the choice of pages.
std::vector<std::string> Urls(const std::vector<Suggestion>& s) {
  std::vector<std::string> out;
  for (const auto& x : s) out.push_back(x.url);
  return out;
}

TEST(HistoryRanking, MatchesTitleWordsAndTheAddressWithoutSchemeOrWww) {
  struct Case {
    const char* typed;
    std::vector<std::string> urls;
  } cases[] = {
      // Often and lately visited first; an address the text begins counts four times.
      {"py", {"https://www.python.org/", "https://docs.python.org/3/library/string.html",
              "https://pypi.org/project/requests/", "https://realpython.com/python-f-strings/"}},
      {"python.org", {"https://www.python.org/", "https://docs.python.org/3/library/string.html"}},
      {"www.py", {}},  // "www." is not part of the address as matched
      {"string python", {"https://docs.python.org/3/library/string.html", "https://realpython.com/python-f-strings/"}},
      {"STRING OPER", {"https://docs.python.org/3/library/string.html"}},
      {"ring", {}},  // words match from their start
      {"exam", {"http://example.com/", "https://www.example.org/M\xc3\xbcnchen"}},
      {"m\xc3\x9cnchen", {"https://www.example.org/M\xc3\xbcnchen"}},
      {"https", {}},
      {"   ", {}},
      {"zzz", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The limit of 10 is above the six pages of the fixture, so nothing is cut off and a page that
    // should not match shows up as a surplus.
    EXPECT_EQ(Urls(RankSuggestions(kFixture, c.typed, kNow, 10)), c.urls);
  }
  // Four pages suit "py", so the limit of 2 really cuts here.
  EXPECT_EQ(RankSuggestions(kFixture, "py", kNow, 2).size(), 2u);
  const auto top = RankSuggestions(kFixture, "python.o", kNow, 1);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_TRUE(top[0].beginsAddress);
  // "welcome" stands only in a title, so the page is found without the mark for an address the
  // text begins.
  EXPECT_FALSE(RankSuggestions(kFixture, "welcome", kNow, 1)[0].beginsAddress);
}

TEST(HistoryRanking, RecentVisitsWeighMoreAndOneAddressIsListedOnce) {
  EXPECT_GT(Frecency(1, kNow, kNow), Frecency(1, kNow - 20 * kDay, kNow));
  EXPECT_GT(Frecency(10, kNow - 50 * kDay, kNow), Frecency(1, kNow, kNow));
  // Fixes the scale between number and age: ten visits last made 100 days ago weigh exactly what
  // one made now does.
  EXPECT_EQ(Frecency(10, kNow - 100 * kDay, kNow), Frecency(1, kNow, kNow));
  // The same page from two sources (a favorite, the history) counts once, with both weights.
  const std::vector<HistoryPage> twice = {{"https://a.example/", "", 1, kNow}, {"https://a.example/", "A site", 1, kNow},
                                          {"https://a.example/other", "A", 1, kNow}};
  // Three rows give two suggestions. The first two share an address, and the merged one takes the
  // title that is not empty, although the row without a title comes first.
  const auto s = RankSuggestions(twice, "a", kNow, 10);
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0].url, "https://a.example/");
  EXPECT_EQ(s[0].title, "A site");
  EXPECT_EQ(AddressForMatching("https://WWW.example.com/a"), "example.com/a");
  EXPECT_EQ(AddressForMatching("about:blank"), "about:blank");
}

}  // namespace
}  // namespace zlv
