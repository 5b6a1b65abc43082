#include "support/file_text.h"

#include <glib.h>
#include <gtest/gtest.h>

namespace zlv_test {

std::string ReadText(const std::string& path) {
  gchar* data = nullptr;
  gsize length = 0;
  if (!g_file_get_contents(path.c_str(), &data, &length, nullptr)) return "<missing>";
  std::string s(data, length);
  g_free(data);
  return s;
}

void WriteText(const std::string& path, const std::string& text) {
  ASSERT_TRUE(g_file_set_contents(path.c_str(), text.data(), static_cast<gssize>(text.size()), nullptr)) << path;
}

std::string IniFixture(const std::string& name) { return std::string(ZLV_FIXTURES) + "/ini/" + name; }

}  // namespace zlv_test
