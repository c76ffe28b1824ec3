// Drawing: one frame of the game drawn by the window's drawing code with SDL's software renderer
// into an in-memory surface of 1080 x 1920 (the headless screen and a phone's), the same code a
// screenshot uses.
//
// Each benchmark keeps one drawer across iterations, as the window does, so what is measured is
// the steady cost of a frame: the menu standing still, play with nothing held, and play while a
// piece is dragged across the grid (the piece moves every frame and the lit cells change whenever
// it crosses into another cell). The first frame of a fresh drawer, caches empty, is measured on
// its own.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/sdl_scene_draw.h"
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

// An in-memory surface with a software renderer on it.
struct Target {
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  Target() {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
  }
  ~Target() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
};

enum Scene { kMenu, kPlay, kDrag };

void BM_DrawFrame(benchmark::State& state) {
  const auto scene = static_cast<Scene>(state.range(0));
  auto engine = MakeMain();
  if (!engine) return state.SkipWithError("no Main scene");
  Target target;
  if (!target.renderer) return state.SkipWithError(SDL_GetError());
  if (scene != kMenu) {
    if (!Click(*engine, "Canvas/MainMenu/Start/ButtonStart"))
      return state.SkipWithError("no Start button");
    for (int i = 0; i < 60; ++i) engine->Step(kFrame);
  }
  // The right-hand tray place holds a piece; the grid's middle is above it.
  const float sx = kWidth / 1080.0f, sy = kHeight / 1920.0f;
  if (scene == kDrag) {
    engine->input().PointerDown({900 * sx, 272 * sy});
    engine->Step(kFrame);
  }
  app::SceneDrawer drawer(target.renderer);
  int frame = 0;
  for (auto _ : state) {
    if (scene == kDrag) {
      // A slow circle over the grid: about a cell every few frames.
      const float a = static_cast<float>(frame++) * 0.05f;
      engine->input().PointerMove(
          {(540 + 260 * std::cos(a)) * sx, (1000 + 260 * std::sin(a)) * sy});
      engine->Step(kFrame);
    }
    drawer.Draw(*engine, app::DrawOptions{});
    SDL_RenderFlush(target.renderer);
  }
}
BENCHMARK(BM_DrawFrame)
    ->ArgName("scene")
    ->Arg(kMenu)
    ->Arg(kPlay)
    ->Arg(kDrag)
    ->Unit(benchmark::kMillisecond);

// The first frame of the menu drawn by a fresh drawer: what a screenshot run pays.
void BM_DrawFirstFrame(benchmark::State& state) {
  auto engine = MakeMain();
  if (!engine) return state.SkipWithError("no Main scene");
  Target target;
  if (!target.renderer) return state.SkipWithError(SDL_GetError());
  for (auto _ : state) {
    app::SceneDrawer drawer(target.renderer);
    drawer.Draw(*engine, app::DrawOptions{});
    SDL_RenderFlush(target.renderer);
  }
}
BENCHMARK(BM_DrawFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
