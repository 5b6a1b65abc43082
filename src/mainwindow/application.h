#pragma once
#include <functional>

namespace zlv {

class frmMain;

// Runs the program: the application, its one main window, start-up and shut-down.
// `created`, when given, sees the main window once it exists, before it loads.
int RunZelvane(int argc, char* argv[], const std::function<void(frmMain&)>& created = nullptr);

}  // namespace zlv
