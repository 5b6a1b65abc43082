#pragma once
// Giving memory the program no longer uses back to the system during a long session.

namespace zlv {

// Soon, once the program is idle, and at most every few seconds: the allocator returns
// its free memory. A page load leaves much of it behind (the renderer's buffers, the
// page's texts and pictures on their way through), which it would otherwise keep for
// the rest of the run.
void TrimFreedMemorySoon();

}  // namespace zlv
