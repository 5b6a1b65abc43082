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

// How long from `now` until the trim runs, all in µs of the monotonic clock: a moment
// after the latest ask, not sooner than a few seconds after the last trim (0: none yet),
// and not put off past a limit from the first ask that is still waiting, so a page that
// loads without end is trimmed all the same.
gint64 TrimDelayUs(gint64 now, gint64 lastTrim, gint64 firstAsked);

}  // namespace zlv
