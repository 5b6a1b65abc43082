#pragma once
// How windows and pages are drawn where GL can only be software (a machine or virtual
// machine without a GPU, a remote or headless session). GTK 4.8 draws with GL even there,
// and every frame pays for shader compiles and a whole window's upload; GTK from 4.14
// leaves that case to its cairo renderer itself, and this makes the same choice. The
// engine's Skia paints pages through GL too, on llvmpipe there: a page process spent some
// 1.7 s of CPU painting the start page that way, against 0.45 s painting it with the CPU,
// as browsers do without a GPU. Knows nothing of the toolkit.
#include <string>

namespace zlv {

// Whether the device folder holds something GL can draw on: a DRM card or render node,
// or NVIDIA's own driver.
bool HasGpuDevice(const std::string& devices = "/dev");

// The renderer to ask for, or "" for the toolkit's own choice: one the user named
// (GSK_RENDERER) is kept, and only where GL would be software is cairo asked for.
std::string RendererFor(const std::string& userSet, bool softwareAsked, bool gpuDevice);

// Whether the page processes are asked to paint with the CPU: only where GL would be
// software, and never over the user's own WEBKIT_SKIA_ENABLE_CPU_RENDERING.
bool PagesPaintWithCpu(bool userSet, bool softwareAsked, bool gpuDevice);

// Before the first window and the first page process (they inherit it): sets
// GSK_RENDERER and WEBKIT_SKIA_ENABLE_CPU_RENDERING where the rules above ask for them.
void ChooseRenderer();

}  // namespace zlv
