/*
 * Probes the device folder and the environment, puts both through plain rules and writes the
 * outcome back as environment variables. The two rules share one test for software GL, so windows
 * and pages are judged alike, while a setting by the user holds back only its own rule.
 */
#include "platform/renderer_choice.h"

#include <glib.h>

namespace zlv {
namespace {

bool GlIsSoftware(bool softwareAsked, bool gpuDevice) { return softwareAsked || !gpuDevice; }

}  // namespace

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
  return GlIsSoftware(softwareAsked, gpuDevice) ? "cairo" : "";
}

bool PagesPaintWithCpu(bool userSet, bool softwareAsked, bool gpuDevice) {
  return !userSet && GlIsSoftware(softwareAsked, gpuDevice);
}

void ChooseRenderer() {
  const char* set = g_getenv("GSK_RENDERER");
  const char* software = g_getenv("LIBGL_ALWAYS_SOFTWARE");
  // Unset, empty, "0" and "false" count as not asked; another value, even "no", counts as asked.
  const bool softwareAsked =
      software && *software && g_strcmp0(software, "0") != 0 && g_strcmp0(software, "false") != 0;
  const bool gpu = HasGpuDevice();
  const std::string renderer = RendererFor(set ? set : "", softwareAsked, gpu);
  if (!renderer.empty()) g_setenv("GSK_RENDERER", renderer.c_str(), TRUE);
  // Here the variable's mere presence keeps it, even if empty, whereas an empty GSK_RENDERER
  // counts as unset.
  if (PagesPaintWithCpu(g_getenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING") != nullptr, softwareAsked, gpu))
    g_setenv("WEBKIT_SKIA_ENABLE_CPU_RENDERING", "1", TRUE);
}

}  // namespace zlv
