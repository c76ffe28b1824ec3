// Creating the game for a run: the engine with its screen, seed and save file, every scene
// registered and the chosen scene loaded. Shared by the headless runner and the window.
#pragma once

#include <memory>
#include <string>

#include "app/game_config.h"

namespace platform {
class Engine;
}

namespace app {

// Headless screen size when --size is not given.
constexpr int kHeadlessWidth = 1080;
constexpr int kHeadlessHeight = 1920;

// The engine for `config`, with the named (or default) scene loaded. The screen is config's size,
// or defaultWidth x defaultHeight; the seed is config's, or a fresh one from the system; the save
// file is in config.dataDir, or in the XDG data directory. Null with a message in `error` when the
// scene does not exist or another copy of the game holds the save.
std::unique_ptr<platform::Engine> CreateGame(const GameConfig& config, int defaultWidth,
                                             int defaultHeight, std::string* error);

}  // namespace app
