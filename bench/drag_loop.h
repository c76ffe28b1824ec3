// The drag that the frame benchmarks time: a press lifts a waiting piece, then every iteration
// moves the pointer so that the piece's first box lies one cell further over the grid (row by row
// over the first 8 x 8 cells, where the largest square still fits) and runs one engine step.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "board/grid.h"
#include "board/grid_box.h"
#include "board/shape.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/scene_object.h"
#include "tests/board/pointer_aim.h"

namespace bench_drag {

// Lifts `shape` and times the drag; an error for the benchmark when the press lifts nothing or
// the hovered cells are never lit.
inline void TimeDragOverGrid(benchmark::State& state, platform::Engine& engine,
                             const platform::Camera& camera, const Grid& grid, Shape& shape,
                             float frame) {
  auto screen = [&camera](platform::Vec3 world) {
    const platform::Vec3 p = camera.WorldToScreenPoint(world);
    return platform::Vec2{p.x, p.y};
  };
  engine.input().PointerDown(screen(shape.object().position()));
  engine.Step(frame);
  if (!shape.dragging) return state.SkipWithError("the press did not start a drag");
  std::vector<platform::Vec2> path;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      path.push_back(
          screen(board_test::PointerPutting(shape, grid, grid.GetBox(x, y)->object().position())));
  const GridBox& corner = *grid.GetBox(0, 0);
  std::size_t k = 0;
  int lit = 0;
  for (auto _ : state) {
    engine.input().PointerMove(path[k]);
    k = (k + 1) % path.size();
    engine.Step(frame);
    lit += corner.animator->GetBool("Over") ? 1 : 0;
  }
  benchmark::DoNotOptimize(lit);
  if (lit == 0) state.SkipWithError("the hovered cells were never lit");
}

}  // namespace bench_drag
