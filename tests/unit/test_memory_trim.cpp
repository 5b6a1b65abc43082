// When the freed memory is given back: a moment after the loads stop, never more often
// than every few seconds, and never put off for good by a page that keeps loading.
#include "engine/memory_trim.h"

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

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

TEST(MemoryTrim, TheUsersOwnThresholdStands) {
  struct Case {
    const char* tunables;
    const char* mmapThreshold;
    bool want;
  } cases[] = {
      {nullptr, nullptr, false},
      {"", "", false},
      {"glibc.malloc.arena_max=2", nullptr, false},
      {"glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=65536", nullptr, true},
      {nullptr, "1048576", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tunables ? c.tunables : "(unset)") + " / " + (c.mmapThreshold ? c.mmapThreshold : "(unset)"));
    EXPECT_EQ(ThresholdSetByUser(c.tunables, c.mmapThreshold), c.want);
  }
}

// A block of a frame's size, freed and asked for again: the second comes from a mapping
// of its own (gone when it is freed), not from the heap whose threshold the first one's
// free would have raised. Run in a fresh process of its own: the threshold is the
// process's, and free room that earlier tests left in the heap would take the block in.
// Whether this process's allocator takes a threshold at all (a sanitizer's does not),
// asked in a child so that the tests' own process keeps its settings.
bool AllocatorTakesAThreshold() {
  const pid_t child = fork();
  if (child == 0) _exit(mallopt(M_MMAP_THRESHOLD, 128 * 1024) ? 0 : 1);
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(MemoryTrim, AFreedLargeBlockDoesNotMoveTheNextOneIntoTheHeap) {
  if (!AllocatorTakesAThreshold()) GTEST_SKIP() << "the allocator refuses mallopt(M_MMAP_THRESHOLD)";
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        KeepLargeBlocksOutOfTheHeap();
        constexpr size_t kFrame = 704 * 262 * 4;
        void* volatile first = std::malloc(kFrame);
        std::memset(first, 1, kFrame);
        std::free(first);
        void* volatile second = std::malloc(kFrame);
        std::memset(second, 2, kFrame);
        const size_t mapped = mallinfo2().hblkhd;
        std::free(second);
        std::exit(mapped >= kFrame ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace zlv
