// The game's command line: argv into a GameConfig, with one-line messages for anything wrong.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_config.h"

namespace platform {
class SceneManager;
}

namespace app {

// The shortest frame time a run accepts (--dt, a recording's frame time).
inline constexpr double kMinFrameSeconds = 1e-4;

enum class CliAction { Run, Help, Error };

struct CliResult {
  CliAction action = CliAction::Run;
  GameConfig config;
  std::string error;  // for CliAction::Error: one line naming the flag and the problem
};

// Parses the arguments after the program name. Both `--flag value` and `--flag=value` are
// accepted; a later flag overrides an earlier one. `scenes` is the registry that --scene names are
// checked against.
CliResult ParseCommandLine(const std::vector<std::string>& args,
                           const platform::SceneManager& scenes);

// The --help text.
std::string UsageText();

// Strict number parsing shared with the script parser: the whole text must be the number (no
// sign on unsigned values, no spaces, no trailing characters), and out-of-range values fail.
bool ParseUnsigned(std::string_view text, std::uint64_t max, std::uint64_t& out);
// A finite decimal number ("0.5", "-3", "1e-3").
bool ParseNumber(std::string_view text, double& out);

}  // namespace app
