// Everything the command line decides about one run of the game, window or headless.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct GameConfig {
  bool headless = false;
  std::string scene;                  // empty: the default scene
  std::optional<std::uint32_t> seed;  // empty: a fresh random seed
  std::uint64_t frames = 0;           // stop after this many frames; 0: no limit
  float dt = 1.0f / 60.0f;            // headless frame time in seconds
  int width = 0, height = 0;          // 0: the default (1080x1920 headless, 540x960 window)
  std::string dataDir;                // empty: the XDG data directory
  std::string script;                 // headless input script
  std::string dump;                   // dump file written when the run ends
  std::string screenshot;             // PNG of the last frame written when the run ends
  bool autoplay = false;
  int levels = 0;      // with autoplay: stop after this many completed levels
  std::string record;  // write a recording of the run
  std::string replay;  // play a recording back
};

}  // namespace app
