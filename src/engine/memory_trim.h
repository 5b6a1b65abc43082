#pragma once
// Giving memory the program no longer uses back to the system during a long session.
#include <glib.h>

namespace zlv {

// Once the loads have stopped for a moment, and at most every few seconds: the allocator
// returns its free memory. A page load leaves much of it behind (the renderer's buffers,
// the page's texts and pictures on their way through), which it would otherwise keep for
// the rest of the run. Each finished load puts the trim off a little, so the last load
// of a burst (the second pane's start page, a page's frames) is trimmed after too.
void TrimFreedMemorySoon();

// Large blocks (a frame's pixels, a pane's picture of its page) are mapped for each use
// and handed back when freed. Left to itself, the allocator raises its threshold each
// time such a block is freed: every later one then comes from the heap, whose free top
// it keeps up to twice that size, and a small block kept above them holds their pages
// beyond the trim's reach (the window's process held 9 or 13 MB of heap from one
// launch to the next, 8 MB with the threshold held). The user's own malloc settings
// (GLIBC_TUNABLES, MALLOC_MMAP_THRESHOLD_) stand. Called before any thread starts.
void KeepLargeBlocksOutOfTheHeap();

// Whether the environment already sets the threshold, from GLIBC_TUNABLES' text and
// MALLOC_MMAP_THRESHOLD_'s (null when unset).
bool ThresholdSetByUser(const char* tunables, const char* mmapThreshold);

// How long from `now` until the trim runs, all in µs of the monotonic clock: a moment
// after the latest ask, not sooner than a few seconds after the last trim (0: none yet),
// and not put off past a limit from the first ask that is still waiting, so a page that
// loads without end is trimmed all the same.
gint64 TrimDelayUs(gint64 now, gint64 lastTrim, gint64 firstAsked);

}  // namespace zlv
