// What a page does on its own reaches the history at a pace: two pages that send the
// pane to each other, or a script that makes address after address, write a few
// visits a minute, while what the user does is always recorded.
#include "history/visit_recorder_pace.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace zlv {
namespace {

constexpr int64_t kMs = 1000, kMinute = 60 * 1000 * kMs;

TEST(VisitPace, APageOnItsOwnWritesAFewVisitsAMinuteTheUserEveryOne) {
  struct Case {
    const char* name;
    std::function<std::string(int)> address;  // of the n-th page the pane shows, 10 ms apart
    bool byUser;
    int admitted;  // in ten minutes
  } cases[] = {
      // Each of the two once a minute.
      {"two pages sending the pane to each other", [](int n) { return n % 2 ? "https://a/" : "https://b/"; }, false,
       20},
      {"one page refreshing itself", [](int) { return "https://a/"; }, false, 10},
      // The first twenty at once, then one at the end of each quarter of a minute.
      {"a script making new addresses", [](int n) { return "https://a/?n=" + std::to_string(n); }, false, 20 + 39},
      {"the user clicking through them", [](int n) { return "https://a/?n=" + std::to_string(n); }, true, 60000},
      {"the user clicking one link again and again", [](int) { return "https://a/"; }, true, 60000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VisitPace pace;
    int admitted = 0;
    for (int n = 0; n < 60000; ++n) admitted += pace.Admit(c.address(n), 5 * kMinute + n * 10 * kMs, c.byUser);
    EXPECT_EQ(admitted, c.admitted);
  }
}

TEST(VisitPace, TheUsersVisitsSpendNothingOfThePagesShare) {
  VisitPace pace;
  int64_t now = 0;
  for (int n = 0; n < VisitPace::kBurst; ++n)
    EXPECT_TRUE(pace.Admit("https://auto/" + std::to_string(n), now += kMs, false)) << n;
  EXPECT_FALSE(pace.Admit("https://auto/more", now += kMs, false)) << "the page's share is spent";
  for (int n = 0; n < 100; ++n) EXPECT_TRUE(pace.Admit("https://user/" + std::to_string(n), now += kMs, true));
  EXPECT_FALSE(pace.Admit("https://auto/more", now += kMs, false));
  // A quarter of a minute later, one more; a minute after its last visit, an address
  // the page reached before is a visit again.
  now += VisitPace::kRefillUs;
  EXPECT_TRUE(pace.Admit("https://auto/more", now, false));
  EXPECT_FALSE(pace.Admit("https://auto/again", now += kMs, false));
  now += kMinute;
  EXPECT_TRUE(pace.Admit("https://auto/0", now, false));
  EXPECT_FALSE(pace.Admit("https://auto/0", now += kMs, false)) << "and then not for another minute";
  EXPECT_TRUE(pace.Admit("https://auto/0", now += kMs, true)) << "unless the user goes there";
}

}  // namespace
}  // namespace zlv
