#pragma once
// Drives a two-view program through a long session, or through one big page, from inside
// its own process, the same way for the program and for the bare program. The sides say
// how they navigate and what else they can do; the driver decides the order, times each
// navigation and reads the process's resident memory.
//
// Chosen by the environment (the programs take no options of their own):
//   ZLV_DRIVE=soak|big|real  the drive; without it the program runs as it always does
//                        (real: both panes open the documentation page, print
//                        "ready <CLOCK_MONOTONIC ns>" and wait for launch_probe to close)
//   ZLV_SOAK_ORIGIN      the loopback server's origin, e.g. http://127.0.0.1:8080
//   ZLV_SOAK_SCALE       the share of the full session to run (default 1)
//   ZLV_BIG_REPEATS      big page loads per launch (default 3)
//   ZLV_SOAK_OPS         to find a cost: only the program's steps named (box, src, cap,
//                        strip; "none" for navigations alone)
//   ZLV_SOAK_TRACE       each navigation's time, CPU time and frames on stderr (real: each
//                        pane's load started, committed and finished)
//   ZLV_SOAK_MAPS        where the resident memory grew, by mapping, on stderr
// Prints "name value" lines on stdout and ends the program through `finish` (soak, big).
#include <gtk/gtk.h>
#include <webkit/webkit.h>

#include <functional>
#include <string>

namespace zlv_bench {

struct DriveSide {
  GtkWidget* window = nullptr;
  WebKitWebView* views[2] = {nullptr, nullptr};  // top, bottom
  // Starts a navigation of a pane as its user would; returns at once.
  std::function<void(int pane, const std::string& uri)> navigate;
  std::function<void(int pane)> goHome;
  // Only the program has these; the bare program leaves them empty.
  std::function<void(int pane)> openBox;                                // returns once it is drawn
  std::function<void(int pane, const std::string& uri)> navigateByBox;  // type into the open box, Go
  std::function<void(int pane)> viewSourceOpenClose;                    // returns when closed again
  std::function<void(int k)> setFavoriteCaption;                        // the k-th caption set
  std::function<void(bool shown)> showStrips;
  std::function<void()> finish;
};

// True when the environment asks for a drive.
bool DriveRequested();
// Starts the drive once both views have loaded their first page. Call before they start.
void StartDrive(DriveSide side);

// Runs the main loop until the condition holds; ends the process, saying what it
// waited for, when it does not within the time.
void WaitFor(const std::function<bool()>& condition, const char* what, double seconds = 60);
// Runs the main loop until the widget's frame clock has ticked `frames` more times.
void WaitFrames(GtkWidget* widget, int frames);

}  // namespace zlv_bench
