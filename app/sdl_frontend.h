// The SDL2 desktop front end: a window that draws the scene, takes mouse and touch input and plays
// sound, plus PNG screenshots drawn by the same code into an in-memory surface.
#pragma once

#include <string>

#include "app/game_config.h"

namespace platform {
class Engine;
}

namespace app {

// What a window's run did: frames stepped and frames presented (a frame whose picture did not
// change is not drawn or presented).
struct WindowStats {
  long frames = 0;
  long presented = 0;
};

// Opens the window and plays until it is closed; returns the process exit code. `stats`, when
// given, counts the frames.
int RunWindowed(const GameConfig& config, WindowStats* stats = nullptr);
// Draws the engine's current frame with SDL's software renderer and writes it as a PNG. No display
// or video driver is needed. False with a message in `error` when it cannot be written.
bool SaveScreenshot(platform::Engine& engine, const std::string& path, std::string* error);

}  // namespace app
