// The headless runner: the game without a window, at a fixed frame time, as fast as it can. It
// runs the script (or --frames frames, or one frame when neither is given), stops early at
// --frames, then writes --dump and --screenshot.
//
// Exit codes: 0 done; 1 a problem during the run (a script click that cannot be made, a file that
// cannot be written); 2 a problem found before the run starts (an unreadable or malformed script,
// an unknown scene).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/game_config.h"
#include "app/script.h"

namespace platform {
class Engine;
}

namespace app {

int RunHeadless(const GameConfig& config);

// Drives an engine through parsed script commands at frame time `dt`, stopping once the engine has
// run `frameLimit` frames (0: no limit). `file` names the script in messages. False with
// "FILE:LINE: message" in `error` when a command cannot be carried out.
bool RunScript(platform::Engine& engine, const std::vector<ScriptCommand>& commands,
               const std::string& file, float dt, std::uint64_t frameLimit, std::string* error);

}  // namespace app
