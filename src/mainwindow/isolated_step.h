#pragma once
// The layout, the drag and the settings load run their steps in order, and a step whose
// read or write fails is skipped while the steps after it still run.

namespace zlv {

template <typename F>
void Step(F&& f) noexcept {
  try {
    f();
  } catch (...) {
  }
}

}  // namespace zlv
