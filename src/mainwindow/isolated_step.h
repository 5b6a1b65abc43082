#pragma once
// A step of a sequence whose later steps run whatever becomes of it: the settings
// steps of start-up and shut-down. What a step throws is logged, naming the step, and
// goes no further.
#include <glib.h>

#include <exception>

namespace zlv {

template <typename F>
void Step(const char* what, F&& f) noexcept {
  try {
    f();
  } catch (const std::exception& e) {
    g_warning("%s failed: %s", what, e.what());
  } catch (...) {
    g_warning("%s failed: it threw something that is not a std::exception", what);
  }
}

}  // namespace zlv
