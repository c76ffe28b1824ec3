// Drawing: one frame of the game drawn by the window's drawing code with SDL's software renderer
// into an in-memory surface of 1080 x 1920 (the headless screen and a phone's), the same code a
// screenshot uses.
//
// `BM_DrawFrame` keeps one drawer across iterations, as the window does, and draws kWarmUp frames
// before timing, so what is measured is the steady cost of a frame: the menu standing still, play
// with nothing held, and play while a piece is dragged across the grid (the piece moves every
// frame, to a new sub-pixel place each time, and the lit cells change whenever it crosses into
// another cell). `BM_DrawFirstFrame` is the first frame of a fresh drawer, caches empty, in the
// same three states: what a screenshot pays.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/sdl_scene_draw.h"
#include "app/sdl_software_target.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "platform/ui.h"
#include "scenes/registry.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWidth = 1080, kHeight = 1920;

std::unique_ptr<platform::Engine> MakeMain() {
  platform::EngineConfig config;
  config.seed = 5;
  config.screenWidth = kWidth;
  config.screenHeight = kHeight;
  config.echoLog = false;
  auto engine = std::make_unique<platform::Engine>(config);
  scenes::RegisterAll(engine->scenes());
  if (!engine->LoadSceneNow("Main")) return nullptr;
  engine->Step(kFrame);
  return engine;
}

// Presses and releases at the centre of the button at `path`, a frame each.
bool Click(platform::Engine& engine, const char* path) {
  platform::SceneObject* object = engine.scene().Find(path);
  auto* rect = object ? object->GetComponent<platform::UIRect>() : nullptr;
  if (!rect) return false;
  const platform::Vec2 at = rect->ScreenRect().Center();
  engine.input().PointerDown(at);
  engine.Step(kFrame);
  engine.input().PointerUp(at);
  engine.Step(kFrame);
  return true;
}

enum Scene { kMenu, kPlay, kDrag };

// More than the frames the drawer waits before it keeps a still beginning of the list in its deep
// layer, and more than a pass of the drag around the grid.
constexpr int kWarmUp = 200;

// A slow circle over the grid: about a cell every few frames, never quite the same place twice.
platform::Vec2 DragPoint(int frame) {
  const float sx = kWidth / 1080.0f, sy = kHeight / 1920.0f;
  const float a = static_cast<float>(frame) * 0.05f;
  return {(540 + 260 * std::cos(a)) * sx, (1000 + 260 * std::sin(a)) * sy};
}

// The Main scene in the given state, or null with the reason in `why`.
std::unique_ptr<platform::Engine> MakeScene(Scene scene, const char** why) {
  auto engine = MakeMain();
  if (!engine) {
    *why = "no Main scene";
    return nullptr;
  }
  if (scene != kMenu) {
    if (!Click(*engine, "Canvas/MainMenu/Start/ButtonStart")) {
      *why = "no Start button";
      return nullptr;
    }
    for (int i = 0; i < 60; ++i) engine->Step(kFrame);
  }
  if (scene == kDrag) {
    // The right-hand tray place holds a piece.
    engine->input().PointerDown({900 * kWidth / 1080.0f, 272 * kHeight / 1920.0f});
    engine->Step(kFrame);
    engine->input().PointerMove(DragPoint(0));
    for (int i = 0; i < 30; ++i) engine->Step(kFrame);  // lifted and grown to the grid's size
  }
  return engine;
}

void BM_DrawFrame(benchmark::State& state) {
  const auto scene = static_cast<Scene>(state.range(0));
  const char* why = "";
  auto engine = MakeScene(scene, &why);
  if (!engine) return state.SkipWithError(why);
  app::SoftwareTarget target(kWidth, kHeight);
  if (!target.renderer()) return state.SkipWithError(SDL_GetError());
  app::SceneDrawer drawer(target.renderer());
  int frame = 0;
  auto one = [&] {
    if (scene == kDrag) {
      engine->input().PointerMove(DragPoint(++frame));
      engine->Step(kFrame);
    }
    drawer.Draw(*engine, app::DrawOptions{});
    SDL_RenderFlush(target.renderer());
  };
  for (int i = 0; i < kWarmUp; ++i) one();
  for (auto _ : state) one();
}
BENCHMARK(BM_DrawFrame)
    ->ArgName("scene")
    ->Arg(kMenu)
    ->Arg(kPlay)
    ->Arg(kDrag)
    ->Unit(benchmark::kMillisecond);

// The first frame drawn by a fresh drawer, every cache empty.
void BM_DrawFirstFrame(benchmark::State& state) {
  const char* why = "";
  auto engine = MakeScene(static_cast<Scene>(state.range(0)), &why);
  if (!engine) return state.SkipWithError(why);
  app::SoftwareTarget target(kWidth, kHeight);
  if (!target.renderer()) return state.SkipWithError(SDL_GetError());
  for (auto _ : state) {
    app::SceneDrawer drawer(target.renderer());
    drawer.Draw(*engine, app::DrawOptions{});
    SDL_RenderFlush(target.renderer());
  }
}
BENCHMARK(BM_DrawFirstFrame)
    ->ArgName("scene")
    ->Arg(kMenu)
    ->Arg(kPlay)
    ->Arg(kDrag)
    ->Unit(benchmark::kMillisecond);

}  // namespace
