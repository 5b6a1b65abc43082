/*
 * Finds the executable's folder through the kernel's link at the first call that needs it, and
 * keeps the result.
 */
#include "platform/program_folder.h"

#include <climits>
#include <cstdlib>
#include <glib.h>

namespace zlv {

namespace {
std::string g_override;
}

void OverrideProgramFolder(const std::string& folder) { g_override = folder; }

const std::string& ProgramFolder() {
  // Asked at each call, so an empty override brings the real folder back.
  if (!g_override.empty()) return g_override;
  static const std::string folder = [] {
    char* real = realpath("/proc/self/exe", nullptr);
    std::string path = real ? real : ".";
    free(real);
    gchar* dir = g_path_get_dirname(path.c_str());
    std::string out = dir;
    g_free(dir);
    return out;
  }();
  return folder;
}

}  // namespace zlv
