#pragma once
#include <string>

namespace zlv {

// The folder of the running executable (through any link), resolved once.
const std::string& ProgramFolder();
// Puts the program's folder elsewhere; for tests, which run as another executable.
void OverrideProgramFolder(const std::string& folder);

}  // namespace zlv
