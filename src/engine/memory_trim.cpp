#include "engine/memory_trim.h"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace zlv {
namespace {

constexpr gint64 kQuietUs = G_USEC_PER_SEC;
constexpr gint64 kMinimumGapUs = 5 * G_USEC_PER_SEC;
constexpr gint64 kLongestWaitUs = 10 * G_USEC_PER_SEC;
// The allocator's own first threshold, held there.
constexpr int kLargeBlockBytes = 128 * 1024;

gint64 g_last_trim = 0;
gint64 g_first_asked = 0;  // of the asks the waiting trim answers
guint g_timer = 0;

}  // namespace

gint64 TrimDelayUs(gint64 now, gint64 lastTrim, gint64 firstAsked) {
  const gint64 quiet = std::min(now + kQuietUs, firstAsked + kLongestWaitUs);
  const gint64 at = lastTrim ? std::max(quiet, lastTrim + kMinimumGapUs) : quiet;
  return std::max<gint64>(0, at - now);
}

void TrimFreedMemorySoon() {
  const gint64 now = g_get_monotonic_time();
  if (g_timer)
    g_source_remove(g_timer);
  else
    g_first_asked = now;
  // Below every redraw and event: the trim waits until nothing else is to be done.
  g_timer = g_timeout_add_full(
      G_PRIORITY_LOW, static_cast<guint>(TrimDelayUs(now, g_last_trim, g_first_asked) / 1000),
      [](gpointer) -> gboolean {
        g_timer = 0;
        g_last_trim = g_get_monotonic_time();
        malloc_trim(0);
        return G_SOURCE_REMOVE;
      },
      nullptr, nullptr);
}

bool ThresholdSetByUser(const char* tunables, const char* mmapThreshold) {
  return (mmapThreshold && *mmapThreshold) || (tunables && std::strstr(tunables, "malloc.mmap_threshold"));
}

void KeepLargeBlocksOutOfTheHeap() {
  if (ThresholdSetByUser(std::getenv("GLIBC_TUNABLES"), std::getenv("MALLOC_MMAP_THRESHOLD_"))) return;
  if (!mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes)) g_warning("mallopt(M_MMAP_THRESHOLD) was refused");
}

}  // namespace zlv
