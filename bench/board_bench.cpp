// The board in play: a frame while a piece is dragged, the handling of a placement that clears two
// lines, and the game-over test in its worst case beside a reference written for speed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/drag_loop.h"
#include "bench/fit_reference.h"
#include "board/board.h"
#include "board/grid.h"
#include "board/grid_box.h"
#include "board/shape.h"
#include "board/shape_box.h"
#include "board/tray.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "scenes/board_scene.h"
#include "scenes/board_templates.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A camera and one started board built with the game's templates, and a hand to drive it.
struct BoardRig {
  explicit BoardRig(std::vector<platform::Template> shapes) {
    platform::EngineConfig config;
    config.seed = 2024;
    config.echoLog = false;
    engine = std::make_unique<platform::Engine>(config);
    camera = &scenes::AddBoardCamera(engine->scene());
    platform::SceneObject& root =
        engine->scene().InstantiateRoot(scenes::BoardTemplate(std::move(shapes)), "Board");
    board = root.GetComponent<Board>();
    tray = board->tray;
    grid = board->grid;
    Step(2);  // board, grid and tray start, then the first set of shapes
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Step(kFrame);
  }
  GridBox& Cell(int x, int y) const { return *grid->GetBox(x, y); }
  // A free-standing piece on cell (x, y), as the firework mode seeds one.
  void Fill(int x, int y) {
    platform::SceneObject& o = board->object().Instantiate(scenes::FireworkTemplate());
    ShapeBox& piece = *o.GetComponent<ShapeBox>();
    GridBox& cell = Cell(x, y);
    piece.Place(cell.object().position(), cell.object().rotation());
    cell.Occupy(piece);
  }
  // Replaces the waiting set by copies of the named pieces, one per place, started.
  void SetTray(const std::vector<std::string_view>& names) {
    for (Shape* s : tray->GetShapesInTray()) platform::Destroy(s->object());
    tray->_trayShapes.clear();
    const std::vector<platform::Template> saved = tray->Shapes;
    for (std::size_t i = 0; i < names.size(); ++i) {
      tray->Shapes = {scenes::ShapeTemplate(names[i])};
      tray->LoadShape(*tray->placeHolders[i % 3]);
    }
    tray->Shapes = saved;
    tray->shapeScounter = static_cast<int>(names.size());
    Step(2);
  }

  std::unique_ptr<platform::Engine> engine;
  platform::Camera* camera = nullptr;
  Board* board = nullptr;
  Tray* tray = nullptr;
  Grid* grid = nullptr;
};

// 1. One frame of play while a piece hovers over the grid, moving one cell every frame: per-frame
// hooks, a ray per box to find the cells under it, the marking, and the physics step.
void BM_DragFrame(benchmark::State& state, std::string_view piece) {
  BoardRig rig({scenes::ShapeTemplate(piece)});
  Shape& shape = *rig.tray->GetShapesInTray().front();
  bench_drag::TimeDragOverGrid(state, *rig.engine, *rig.camera, *rig.grid, shape, kFrame);
}
BENCHMARK_CAPTURE(BM_DragFrame, Single, "Single");
BENCHMARK_CAPTURE(BM_DragFrame, Square3, "Square3");

// 2. The handling of one announced placement that completes row 4 and column 6 at once: the tray
// passes it on, the board pulses, the grid reports two lines (the numbered event and the pulses
// start) and blasts 19 pieces (each starts its burst and its delayed removal), the game-over test
// asks about the three shapes still waiting, and the board raises its OnShapePlaced.
void BM_PlacementClearingTwoLines(benchmark::State& state) {
  BoardRig rig(scenes::ShapeTemplates());
  int lines = 0, placed = 0;
  rig.board->OnLinesRemoved.AddListener(platform::LifeOf(*rig.board), [&](int n) { lines += n; });
  rig.board->OnShapePlaced.AddListener(platform::LifeOf(*rig.board), [&](Shape&) { ++placed; });
  const std::vector<platform::Template> all = rig.tray->Shapes;
  const platform::Template single = scenes::ShapeTemplate("Single");
  constexpr int kRow = 4, kColumn = 6;
  for (auto _ : state) {
    state.PauseTiming();
    for (int k = 0; k < Grid::kSize; ++k) {
      if (k != kColumn) rig.Fill(k, kRow);
      if (k != kRow) rig.Fill(kColumn, k);
    }
    // A fourth, single piece beside the waiting three, placed on the crossing cell the way its
    // release places it; its announcement is what is measured.
    rig.tray->Shapes = {single};
    rig.tray->LoadShape(*rig.tray->placeHolders[0]);
    rig.tray->Shapes = all;
    rig.tray->shapeScounter = 3 + 1;
    rig.Step();  // its start: the scale, its own listener and its boxes' relays
    Shape& shape = *rig.tray->GetShapesInTray().back();
    ShapeBox& box = *shape.GetBoxes().front();
    GridBox& cell = rig.Cell(kColumn, kRow);
    box.Place(cell.object().position(), cell.object().rotation());
    cell.Occupy(box);
    state.ResumeTiming();

    shape.OnShapePlaced.Invoke();

    state.PauseTiming();
    // Bursts, removals and pulses run out; the piece's root goes too.
    platform::Destroy(shape.object());
    rig.Step(static_cast<int>(0.4f / kFrame));
    state.ResumeTiming();
  }
  if (lines != 2 * static_cast<int>(state.iterations()) ||
      placed != static_cast<int>(state.iterations()))
    state.SkipWithError("the placement did not clear exactly two lines");
  if (rig.tray->GetShapesInTray().size() != 3) state.SkipWithError("the tray lost its shapes");
}
BENCHMARK(BM_PlacementClearingTwoLines)->Iterations(2000);

// 3. The game-over test in its worst case: three waiting pieces (a 3 × 3 square, a lying line of
// five and a large corner whose first box is not its leftmost one) and a crowded grid on which
// none of them fits, so every anchor of every piece is tried and refused.
//
// The grid: even rows hold two free runs of four cells (columns 0-3 and 5-8), odd rows one free
// cell, in column 4 or 9, below and above occupied cells. 60 of the 100 cells are occupied.
struct WorstCase {
  WorstCase() : rig(scenes::ShapeTemplates()) {
    rig.SetTray({"Square3", "Line5Lying", "LargeCornerBottomRight"});
    for (int y = 0; y < Grid::kSize; ++y)
      for (int x = 0; x < Grid::kSize; ++x) {
        const bool free = y % 2 == 0 ? x != 4 && x != 9 : x == (y % 4 == 1 ? 4 : 9);
        if (!free) rig.Fill(x, y);
      }
    rig.board->OnGameOver.AddListener(platform::LifeOf(*rig.board), [this] { ++gameOvers; });
  }
  bool GameSaysOver() {
    const int before = gameOvers;
    rig.board->CheckForGameOver();
    return gameOvers != before;
  }
  BoardRig rig;
  int gameOvers = 0;
};

void BM_GameOverTest_Game(benchmark::State& state) {
  WorstCase w;
  if (!w.GameSaysOver() || !fit_reference::GameOver(*w.rig.board))
    return state.SkipWithError("the worst case is not a game over");
  for (auto _ : state) w.rig.board->CheckForGameOver();
}
BENCHMARK(BM_GameOverTest_Game);

// The game's test when every waiting shape has moved since the last question, so that each reads
// its boxes again: what the first question after a shape came, glided home or was laid out again
// costs. Each iteration puts every waiting shape back on its own place, which tells its boxes.
void BM_GameOverTest_GameLayoutsReadAgain(benchmark::State& state) {
  WorstCase w;
  if (!w.GameSaysOver()) return state.SkipWithError("the worst case is not a game over");
  const std::vector<Shape*> shapes = w.rig.tray->GetShapesInTray();
  for (auto _ : state) {
    for (Shape* s : shapes) s->object().SetLocalPosition(s->object().localPosition());
    w.rig.board->CheckForGameOver();
  }
}
BENCHMARK(BM_GameOverTest_GameLayoutsReadAgain);

// The reference from the same scene state: the occupancy flags, each waiting shape's transform and
// its boxes' local positions.
void BM_GameOverTest_Reference(benchmark::State& state) {
  WorstCase w;
  if (!w.GameSaysOver() || !fit_reference::GameOver(*w.rig.board))
    return state.SkipWithError("the worst case is not a game over");
  for (auto _ : state) benchmark::DoNotOptimize(fit_reference::GameOver(*w.rig.board));
}
BENCHMARK(BM_GameOverTest_Reference);

// The reference's mask arithmetic alone, with the pieces and the free cells read beforehand: what
// is left once nothing has to be read from the scene.
void BM_GameOverTest_ReferenceMasksOnly(benchmark::State& state) {
  WorstCase w;
  std::vector<fit_reference::Piece> pieces;
  for (Shape* s : w.rig.tray->GetShapesInTray()) {
    pieces.emplace_back();
    if (!fit_reference::ReadPiece(*s, pieces.back()))
      return state.SkipWithError("a piece could not be read");
  }
  fit_reference::Cells freeCells = fit_reference::FreeCells(*w.rig.grid);
  for (auto _ : state) {
    benchmark::DoNotOptimize(freeCells);
    bool any = false;
    for (const auto& p : pieces) any = any || fit_reference::FittingAnchors(freeCells, p).any();
    benchmark::DoNotOptimize(any);
  }
}
BENCHMARK(BM_GameOverTest_ReferenceMasksOnly);

// Not a timing: game and reference must give the same answers, for every waiting shape and for
// the whole tray, on many random grids (crowded to sparse) under random sets of three pieces.
void BM_GameOverTest_SameAnswersOnRandomGrids(benchmark::State& state) {
  BoardRig rig(scenes::ShapeTemplates());
  int gameOvers = 0;
  rig.board->OnGameOver.AddListener(platform::LifeOf(*rig.board), [&] { ++gameOvers; });
  const std::vector<std::string_view> names = scenes::ShapeTemplateNames();
  std::uint64_t x = 88172645463325252ull;  // xorshift: any fixed sequence will do
  auto next = [&x](std::uint64_t n) {
    x ^= x << 13;
    x ^= x >> 7;
    x ^= x << 17;
    return x % n;
  };
  std::int64_t questions = 0, fits = 0, overs = 0;
  for (auto _ : state) {
    for (int set = 0; set < 200; ++set) {
      rig.SetTray(
          {names[next(names.size())], names[next(names.size())], names[next(names.size())]});
      for (int g = 0; g < 50; ++g) {
        const std::uint64_t density = 30 + next(66);  // percent of cells taken
        for (GridBox* cell : rig.grid->boxes) cell->isOccupied = next(100) < density;
        for (Shape* shape : rig.tray->GetShapesInTray()) {
          fit_reference::Piece piece;
          const bool reference =
              fit_reference::ReadPiece(*shape, piece) &&
              fit_reference::FittingAnchors(fit_reference::FreeCells(*rig.grid), piece).any();
          if (rig.grid->CheckForPossibleFit(*shape) != reference)
            return state.SkipWithError("a piece fits by one test and not by the other");
          ++questions;
          fits += reference ? 1 : 0;
        }
        const int before = gameOvers;
        rig.board->CheckForGameOver();
        const bool over = gameOvers != before;
        if (over != fit_reference::GameOver(*rig.board))
          return state.SkipWithError("the game-over answers differ");
        overs += over ? 1 : 0;
      }
    }
  }
  for (GridBox* cell : rig.grid->boxes) cell->isOccupied = false;
  state.counters["pieces asked"] = static_cast<double>(questions);
  state.counters["pieces fitting"] = static_cast<double>(fits);
  state.counters["game overs"] = static_cast<double>(overs);
}
BENCHMARK(BM_GameOverTest_SameAnswersOnRandomGrids)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
