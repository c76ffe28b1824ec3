// The whole game headless: autoplay games per second, and start-up to the first drawn frame.
//
// Both build the game as the runner does (every scene registered, the default scene loaded) but
// keep the save in memory: a save on disk adds an fsync per write, which measures the disk.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "app/autoplay.h"
#include "app/sdl_scene_draw.h"
#include "platform/engine.h"
#include "scenes/registry.h"

namespace {

constexpr float kFrame = 1.0f / 60;

std::unique_ptr<platform::Engine> MakeGame(std::uint32_t seed, int width = 1080,
                                           int height = 1920) {
  platform::EngineConfig config;
  config.seed = seed;
  config.screenWidth = width;
  config.screenHeight = height;
  config.echoLog = false;
  auto engine = std::make_unique<platform::Engine>(config);
  scenes::RegisterAll(engine->scenes());
  if (!engine->LoadSceneNow(scenes::DefaultScene())) return nullptr;
  return engine;
}

// 4. Whole games played by the autoplay, from the main menu through eight games (two rounds of
// the four challenges when every level is won), on a fresh game each time.
void BM_AutoplayGames(benchmark::State& state) {
  constexpr int kGames = 8;
  std::uint32_t seed = 1;
  std::int64_t frames = 0, games = 0;
  for (auto _ : state) {
    auto engine = MakeGame(seed++);
    if (!engine) return state.SkipWithError("no default scene");
    app::Autoplay autoplay;
    while (autoplay.levelsCompleted() + autoplay.gamesLost() < kGames) {
      autoplay.BeforeStep(*engine);
      engine->Step(kFrame);
      autoplay.AfterStep(*engine);
      ++frames;
      if (!autoplay.stuck().empty()) return state.SkipWithError(autoplay.stuck().c_str());
    }
    games += kGames;
  }
  state.SetItemsProcessed(games);  // shown as games per second
  state.counters["frames/game"] = static_cast<double>(frames) / static_cast<double>(games);
  state.counters["game s/game"] = static_cast<double>(frames) * kFrame / static_cast<double>(games);
}
BENCHMARK(BM_AutoplayGames)->Unit(benchmark::kMillisecond);

// 5. Start-up: the engine, the scene registry and the main scene built and the first frame run,
// headless (nothing drawn)...
void BM_StartUpToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    auto engine = MakeGame(1);
    if (!engine) return state.SkipWithError("no default scene");
    engine->Step(kFrame);
    benchmark::DoNotOptimize(engine->liveObjectCount());
  }
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond);

// ...and drawn with the software renderer into a surface of the screen's size (the window's
// drawing code; a window only adds presenting it), at the headless screen of 1080 x 1920 and the
// window's default of 540 x 960.
void BM_StartUpToFirstDrawnFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  for (auto _ : state) {
    auto engine = MakeGame(1, width, height);
    if (!engine) return state.SkipWithError("no default scene");
    engine->Step(kFrame);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) return state.SkipWithError(SDL_GetError());
    {
      app::SceneDrawer drawer(renderer);
      drawer.Draw(*engine, app::DrawOptions{});
      SDL_RenderFlush(renderer);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
}
BENCHMARK(BM_StartUpToFirstDrawnFrame)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->Unit(benchmark::kMillisecond);

}  // namespace
