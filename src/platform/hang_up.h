#pragma once
// The end of a process that ends at once, without tearing itself down.

namespace zlv {

// Hangs up the connections the process made to the helper processes it started (socket
// pairs, whose far end a helper holds), so they learn of the end now and go while this
// one does: otherwise they learn of it only once the system has taken down all of this
// process's memory, which comes before its connections close. Connections to servers
// (the display, a message bus) are left as they are, and so is everything else.
void HangUpOnHelpers();

}  // namespace zlv
