// The toolkit's cairo renderer, and pages painted with the CPU, are asked for only where
// GL could be nothing but software, and never over the user's own choice.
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

TEST(RendererChoice, PagesPaintWithTheCpuOnlyWithoutAGpuAndNeverOverTheUsersChoice) {
  struct Case {
    bool userSet, softwareAsked, gpu, want;
  } cases[] = {
      {false, false, true, false},  // a GPU: the engine's GL painting
      {false, false, false, true},  // none: GL would be software
      {false, true, true, true},    // software GL asked for by name
      {true, false, false, false},  // the user's setting stands, whatever it says
      {true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.userSet ? "set" : "unset") + (c.softwareAsked ? " software" : "") + (c.gpu ? " gpu" : ""));
    EXPECT_EQ(PagesPaintWithCpu(c.userSet, c.softwareAsked, c.gpu), c.want);
  }
}

// What ChooseRenderer leaves in the environment, which the page processes inherit; software
// GL asked for by name makes the outcome the same on any machine.
TEST(RendererChoice, TheChoiceReachesTheEnvironmentAndKeepsTheUsersOwn) {
  const char* const names[] = {"GSK_RENDERER", "WEBKIT_SKIA_ENABLE_CPU_RENDERING", "LIBGL_ALWAYS_SOFTWARE"};
  std::vector<std::pair<std::string, const char*>> saved;
  for (const char* n : names) saved.push_back({n, g_getenv(n) ? g_strdup(g_getenv(n)) : nullptr});
  struct Case {
    const char* renderer;  // nullptr: unset
    const char* cpu;
    const char* wantRenderer;
    const char* wantCpu;
  } cases[] = {
      {nullptr, nullptr, "cairo", "1"},
      {"gl", "0", "gl", "0"},
      {nullptr, "0", "cairo", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.renderer ? c.renderer : "unset") + " / " + (c.cpu ? c.cpu : "unset"));
    g_setenv("LIBGL_ALWAYS_SOFTWARE", "1", TRUE);
    c.renderer ? (void)g_setenv("GSK_RENDERER", c.renderer, TRUE) : g_unsetenv("GSK_RENDERER");
    c.cpu ? (void)g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", c.cpu, TRUE)
          : g_unsetenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING");
    ChooseRenderer();
    EXPECT_STREQ(g_getenv("GSK_RENDERER"), c.wantRenderer);
    EXPECT_STREQ(g_getenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING"), c.wantCpu);
  }
  for (auto& [n, v] : saved) {
    v ? (void)g_setenv(n.c_str(), v, TRUE) : g_unsetenv(n.c_str());
    g_free(const_cast<char*>(v));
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
