#include "platform/renderer_choice.h"

#include <glib.h>

namespace zlv {

bool HasGpuDevice(const std::string& devices) {
  const std::string nvidia = devices + "/nvidiactl";
  if (g_file_test(nvidia.c_str(), G_FILE_TEST_EXISTS)) return true;
  const std::string dri = devices + "/dri";
  GDir* dir = g_dir_open(dri.c_str(), 0, nullptr);
  if (!dir) return false;
  bool found = false;
  while (const char* name = g_dir_read_name(dir))
    if (g_str_has_prefix(name, "renderD") || g_str_has_prefix(name, "card")) found = true;
  g_dir_close(dir);
  return found;
}

std::string RendererFor(const std::string& userSet, bool softwareAsked, bool gpuDevice) {
  if (!userSet.empty()) return "";
  return softwareAsked || !gpuDevice ? "cairo" : "";
}

void ChooseRenderer() {
  const char* set = g_getenv("GSK_RENDERER");
  const char* software = g_getenv("LIBGL_ALWAYS_SOFTWARE");
  const bool softwareAsked =
      software && *software && g_strcmp0(software, "0") != 0 && g_strcmp0(software, "false") != 0;
  const std::string renderer = RendererFor(set ? set : "", softwareAsked, HasGpuDevice());
  if (!renderer.empty()) g_setenv("GSK_RENDERER", renderer.c_str(), TRUE);
}

}  // namespace zlv
