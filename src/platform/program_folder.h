#pragma once
#include <string>

namespace zlv {

// The folder of the running executable (through any link), resolved once.
const std::string& ProgramFolder();

}  // namespace zlv
