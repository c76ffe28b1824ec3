// A frame of play in the "Main" scene (menu, head-up display, modes, board, effects): while a
// 3 x 3 piece is dragged over the grid, and while nothing is held. Both run the whole engine step
// (button dispatch, start and per-frame hooks, routines, physics); nothing is drawn.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/drag_loop.h"
#include "board/board.h"
#include "board/grid.h"
#include "board/shape.h"
#include "board/tray.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/ui.h"
#include "scenes/board_templates.h"
#include "scenes/main_scene.h"

namespace {

using platform::Vec2;

constexpr float kFrame = 1.0f / 60;

// The "Main" scene with a game under way, every waiting piece a 3 x 3 square.
struct MainRig {
  MainRig() {
    platform::EngineConfig config;
    config.seed = 2024;
    config.echoLog = false;
    engine = std::make_unique<platform::Engine>(config);
    engine->scenes().Register("Main", scenes::BuildMainScene);
    if (!engine->LoadSceneNow("Main")) return;
    Step();
    camera = engine->mainCamera();
    platform::SceneObject* start = engine->scene().Find("Canvas/MainMenu/Start/ButtonStart");
    if (!start || !camera) return;
    platform::Rect r = start->GetComponent<platform::UIRect>()->ScreenRect();
    const Vec2 at{r.x + r.w / 2, r.y + r.h / 2};
    engine->input().PointerDown(at);
    Step();
    engine->input().PointerUp(at);
    Step();
    board = engine->scene().FindComponent<Board>();
    if (!board) return;
    board->tray->Shapes = {scenes::ShapeTemplate("Square3")};
    Step(60);  // the tray's set, the shapes' starts, and every entrance animation run out
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Step(kFrame);
  }

  std::unique_ptr<platform::Engine> engine;
  platform::Camera* camera = nullptr;
  Board* board = nullptr;
};

// A frame while the square is dragged one cell further over the grid every frame: its per-frame
// hook follows the pointer, casts a ray below each of its nine boxes and lights the cells.
void BM_MainFrame_Dragging3x3(benchmark::State& state) {
  MainRig rig;
  if (!rig.board) return state.SkipWithError("no game under way");
  Shape& shape = *rig.board->tray->GetShapesInTray().front();
  if (shape.Size() != 9) return state.SkipWithError("the tray holds no 3 x 3 piece");
  bench_drag::TimeDragOverGrid(state, *rig.engine, *rig.camera, *rig.board->grid, shape, kFrame);
}
BENCHMARK(BM_MainFrame_Dragging3x3);

// A frame of play with nothing held.
void BM_MainFrame_NothingHeld(benchmark::State& state) {
  MainRig rig;
  if (!rig.board) return state.SkipWithError("no game under way");
  for (auto _ : state) rig.engine->Step(kFrame);
  if (rig.board->tray->GetShapesInTray().size() != 3)
    state.SkipWithError("the tray lost its shapes");
}
BENCHMARK(BM_MainFrame_NothingHeld);

}  // namespace
