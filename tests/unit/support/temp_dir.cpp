#include "support/temp_dir.h"

#include <glib.h>
#include <glib/gstdio.h>

namespace zlv_test {
namespace {

// Removes a folder and what it holds; a link is removed, not followed, and a folder a
// test made unreadable is opened up first.
void RemoveTree(const std::string& path) {
  g_chmod(path.c_str(), 0700);
  if (GDir* dir = g_dir_open(path.c_str(), 0, nullptr)) {
    while (const gchar* name = g_dir_read_name(dir)) {
      const std::string child = path + "/" + name;
      if (g_file_test(child.c_str(), G_FILE_TEST_IS_DIR) && !g_file_test(child.c_str(), G_FILE_TEST_IS_SYMLINK))
        RemoveTree(child);
      else
        g_unlink(child.c_str());
    }
    g_dir_close(dir);
  }
  g_rmdir(path.c_str());
}

}  // namespace

TempDir::TempDir() {
  gchar* dir = g_dir_make_tmp("zlv-unit-XXXXXX", nullptr);
  path_ = dir ? dir : "";
  g_free(dir);
}

TempDir::~TempDir() {
  if (!path_.empty()) RemoveTree(path_);
}

}  // namespace zlv_test
