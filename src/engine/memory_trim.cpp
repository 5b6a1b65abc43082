#include "engine/memory_trim.h"

#include <glib.h>
#include <malloc.h>

namespace zlv {
namespace {

constexpr gint64 kMinimumGapUs = 5 * G_USEC_PER_SEC;

gint64 g_last_trim = 0;
bool g_pending = false;

}  // namespace

void TrimFreedMemorySoon() {
  if (g_pending || g_get_monotonic_time() - g_last_trim < kMinimumGapUs) return;
  g_pending = true;
  // Below every redraw and event: the trim waits until nothing else is to be done.
  g_idle_add_full(
      G_PRIORITY_LOW,
      [](gpointer) -> gboolean {
        g_pending = false;
        g_last_trim = g_get_monotonic_time();
        malloc_trim(0);
        return G_SOURCE_REMOVE;
      },
      nullptr, nullptr);
}

}  // namespace zlv
