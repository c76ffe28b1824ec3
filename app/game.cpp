#include "app/game.h"

#include <chrono>
#include <random>

#include "platform/engine.h"
#include "platform/quote.h"
#include "scenes/registry.h"

namespace app {

namespace {

std::uint32_t FreshSeed() {
  try {
    return std::random_device{}();
  } catch (const std::exception&) {
    // No system entropy source: the clock is still a different seed on every start.
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  }
}

}  // namespace

std::unique_ptr<platform::Engine> CreateGame(const GameConfig& config, int defaultWidth,
                                             int defaultHeight, std::string* error) {
  platform::EngineConfig ec;
  ec.screenWidth = config.width > 0 ? config.width : defaultWidth;
  ec.screenHeight = config.height > 0 ? config.height : defaultHeight;
  ec.seed = config.seed ? *config.seed : FreshSeed();
  ec.prefsPath = platform::Preferences::DefaultPath(config.dataDir);
  auto engine = std::make_unique<platform::Engine>(ec);
  // Two copies writing one save would each undo the other's progress: the second is refused.
  if (engine->prefs().inUseElsewhere()) {
    if (error)
      *error = "another copy of the game is running on the save " +
               platform::PrintablePath(ec.prefsPath) +
               "; close it first, or give this one another --data-dir";
    return nullptr;
  }
  scenes::RegisterAll(engine->scenes());
  const std::string scene = config.scene.empty() ? scenes::DefaultScene() : config.scene;
  if (!engine->LoadSceneNow(scene)) {
    if (error) *error = "unknown scene " + platform::Quote(scene);
    return nullptr;
  }
  return engine;
}

}  // namespace app
