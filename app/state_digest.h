// What a replay is checked against: a digest of the game's whole state and the build that ran it.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Engine;
}

namespace app {

// How often a recording takes a digest of the state, in seconds of game time (unscaled), besides
// the one at its end.
inline constexpr double kCheckEverySeconds = 5.0;

// A digest of everything the scene dump shows: every object, its place and its components' state.
std::uint64_t StateDigest(platform::Engine& engine);

// This build of the game: a digest of its own executable as 16 hex digits, or "unknown" when it
// cannot be read. Two builds that play differently have different ids.
const std::string& ThisBuild();

}  // namespace app
