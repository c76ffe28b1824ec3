// The flag combinations that only the replay, the recorder and the autoplay know about.
#pragma once

#include <string>

#include "app/game_config.h"

namespace app {

// The problem with a run's flags (a replay with --seed, --autoplay with --script, ...), or an
// empty string when they go together.
std::string CheckRunFlags(const GameConfig& config);

}  // namespace app
