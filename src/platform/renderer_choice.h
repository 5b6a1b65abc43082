#pragma once
// Which of the toolkit's renderers draws the windows. GTK 4.8 draws with GL even where GL
// can only be software (a machine or virtual machine without a GPU, a remote or headless
// session): there every frame pays for shader compiles and a whole window's upload. GTK
// from 4.14 leaves that case to its cairo renderer itself; this makes the same choice.
// Knows nothing of the toolkit.
#include <string>

namespace zlv {

// Whether the device folder holds something GL can draw on: a DRM card or render node,
// or NVIDIA's own driver.
bool HasGpuDevice(const std::string& devices = "/dev");

// The renderer to ask for, or "" for the toolkit's own choice: one the user named
// (GSK_RENDERER) is kept, and only where GL would be software is cairo asked for.
std::string RendererFor(const std::string& userSet, bool softwareAsked, bool gpuDevice);

// Before the first window: sets GSK_RENDERER where RendererFor asks for one.
void ChooseRenderer();

}  // namespace zlv
