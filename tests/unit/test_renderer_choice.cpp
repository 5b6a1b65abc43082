// The toolkit's cairo renderer is asked for only where GL could be nothing but software,
// and never over the user's own choice.
#include "platform/renderer_choice.h"

#include <glib/gstdio.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/file_text.h"
#include "support/temp_dir.h"

namespace zlv {
namespace {

TEST(RendererChoice, CairoOnlyWithoutAGpuAndNeverOverTheUsersChoice) {
  struct Case {
    const char* userSet;
    bool softwareAsked, gpu;
    const char* want;
  } cases[] = {
      {"", false, true, ""},          // a GPU: the toolkit's GL
      {"", false, false, "cairo"},    // none: GL would be software
      {"", true, true, "cairo"},      // software GL asked for by name
      {"gl", false, false, ""},       // the user's renderer stands
      {"vulkan", true, true, ""},
      {"cairo", false, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.userSet) + (c.softwareAsked ? " software" : "") + (c.gpu ? " gpu" : ""));
    EXPECT_EQ(RendererFor(c.userSet, c.softwareAsked, c.gpu), c.want);
  }
}

TEST(RendererChoice, AGpuIsACardARenderNodeOrNvidiasDevice) {
  struct Case {
    std::vector<std::string> files;
    bool gpu;
  } cases[] = {
      {{}, false},
      {{"dri/"}, false},  // the folder alone, as in a container
      {{"dri/by-path/"}, false},
      {{"dri/renderD128"}, true},
      {{"dri/card0"}, true},
      {{"nvidiactl"}, true},
      {{"null", "fb0"}, false},
  };
  for (const Case& c : cases) {
    zlv_test::TempDir dev;
    std::string listed;
    for (const std::string& f : c.files) {
      listed += f + " ";
      const std::string path = dev.file(f);
      if (f.back() == '/') {
        ASSERT_EQ(g_mkdir_with_parents(path.c_str(), 0700), 0);
      } else {
        gchar* folder = g_path_get_dirname(path.c_str());
        g_mkdir_with_parents(folder, 0700);
        g_free(folder);
        zlv_test::WriteText(path, "");
      }
    }
    SCOPED_TRACE(listed);
    EXPECT_EQ(HasGpuDevice(dev.path()), c.gpu);
  }
}

}  // namespace
}  // namespace zlv
