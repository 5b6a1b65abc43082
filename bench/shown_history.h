#pragma once
// What the window benchmarks over a large history share: a history of their own filled
// anew, the program's main window shown over it, and the main loop run as the program's.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mainwindow/frm_main.h"

namespace zlv_bench {

// Points the user's folders at a new temporary one and writes `pages` pages into the
// history file there; the file's path, or "" (said on stderr) when it could not be made.
std::string FilledHistory(const std::string& name, size_t pages);

// The main window shown, once the history is open for reading (as some seconds after any
// start); nullptr, said on stderr as `who`, when either did not come.
std::unique_ptr<zlv::frmMain> ShownOverHistory(const std::string& appId, const char* who);

// Runs the main loop as the program's own does, waiting on its sources rather than
// sleeping between turns (a sleep would add to every step measured); a ticker wakes it to
// look at the clock. False when `done` did not come within the time.
bool PumpUntil(const std::function<bool()>& done, double seconds);

double Percentile(std::vector<double> v, double p);

}  // namespace zlv_bench
