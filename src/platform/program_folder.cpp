#include "platform/program_folder.h"

#include <climits>
#include <cstdlib>
#include <glib.h>

namespace zlv {

const std::string& ProgramFolder() {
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
