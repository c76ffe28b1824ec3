// The SDL2 desktop front end: a window that draws the scene, takes mouse and touch input and plays
// sound, plus PNG screenshots drawn by the same code into an in-memory surface.
#pragma once

#include <string>

#include "app/game_config.h"

namespace platform {
class Engine;
}

namespace app {

// Opens the window and plays until it is closed; returns the process exit code.
int RunWindowed(const GameConfig& config);
// Draws the engine's current frame with SDL's software renderer and writes it as a PNG. No display
// or video driver is needed. False with a message in `error` when it cannot be written.
bool SaveScreenshot(platform::Engine& engine, const std::string& path, std::string* error);

}  // namespace app
