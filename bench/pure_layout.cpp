#include "mainwindow/drag.h"
#include "mainwindow/layout.h"

#include <benchmark/benchmark.h>

namespace {

// One resize event's layout; the width changes each pass so nothing folds away.
void BM_ComputeLayout(benchmark::State& state) {
  zlv::LayoutInput in;
  float width = 10000;
  for (auto _ : state) {
    in.clientWidth = width;
    benchmark::DoNotOptimize(in);
    zlv::LayoutResult out = zlv::ComputeLayout(in);
    benchmark::DoNotOptimize(out);
    width = width < 12000 ? width + 15 : 10000;
  }
}
BENCHMARK(BM_ComputeLayout);

// One mouse-move step of a separator drag, sweeping through both clamps.
void BM_ComputeDrag(benchmark::State& state) {
  zlv::DragInput in;
  in.buttons = zlv::kLeftButton;
  in.dragStartY = 20;
  float y = -4000;
  for (auto _ : state) {
    in.mouseY = y;
    benchmark::DoNotOptimize(in);
    zlv::DragResult out = zlv::ComputeDrag(in);
    benchmark::DoNotOptimize(out);
    y = y < 8000 ? y + 15 : -4000;
  }
}
BENCHMARK(BM_ComputeDrag);

}  // namespace
