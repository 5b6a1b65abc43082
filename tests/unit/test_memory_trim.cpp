// When the freed memory is given back: a moment after the loads stop, never more often
// than every few seconds, and never put off for good by a page that keeps loading.
#include "engine/memory_trim.h"

#include <gtest/gtest.h>

namespace zlv {
namespace {

constexpr gint64 kS = G_USEC_PER_SEC;

TEST(MemoryTrim, WaitsForQuietKeepsItsGapAndIsNotPutOffForGood) {
  struct Case {
    const char* what;
    gint64 now, lastTrim, firstAsked, want;
  } cases[] = {
      {"the first ask of a run", 100 * kS, 0, 100 * kS, 1 * kS},
      {"an ask right after another waits for quiet again", 100 * kS, 0, 99 * kS, 1 * kS},
      {"a trim two seconds ago: the gap holds", 100 * kS, 98 * kS, 100 * kS, 3 * kS},
      {"a trim long ago: only the quiet", 100 * kS, 50 * kS, 100 * kS, 1 * kS},
      {"asks for nine and a half seconds: the wait ends with the tenth", 100 * kS, 0, 90 * kS + kS / 2, kS / 2},
      {"asks for over ten seconds: at once", 100 * kS, 0, 80 * kS, 0},
      {"at once, but not inside the gap", 100 * kS, 97 * kS, 80 * kS, 2 * kS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TrimDelayUs(c.now, c.lastTrim, c.firstAsked), c.want);
  }
}

}  // namespace
}  // namespace zlv
