// The headless input script: one command per line, '#' starts a comment, blank lines are ignored.
//
//   frames N          run N frames
//   wait SECONDS      run frames until that much time at the run's frame time has passed
//                     (rounded up, at least one frame)
//   down X Y          primary pointer pressed at screen pixel (X, Y), origin bottom-left
//   move X Y          primary pointer moved
//   up X Y            primary pointer released
//   click PATH        press and release at the centre of the Button on the object at PATH
//   touch X Y         first touch begins, or moves while it is down
//   untouch           first touch ends
//   dump FILE         write the scene dump now
//   screenshot FILE   write a PNG of the current frame now
//
// Each input command applies to the next frame, and that frame is run. PATH and FILE are the
// rest of the line, so they may contain spaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace app {

enum class ScriptOp { Frames, Wait, Down, Move, Up, Click, Touch, Untouch, Dump, Screenshot };

struct ScriptCommand {
  ScriptOp op = ScriptOp::Frames;
  std::size_t line = 0;      // 1-based line in the script
  std::uint64_t frames = 0;  // Frames
  double seconds = 0;        // Wait
  platform::Vec2 point;      // Down, Move, Up, Touch
  std::string argument;      // Click: object path; Dump, Screenshot: file
};

struct ScriptError {
  std::size_t line = 0;
  std::string message;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;
  std::optional<ScriptError> error;  // the first line that does not parse; no commands then
};

// Parses a whole script. Pure: no files, no engine.
ParsedScript ParseScript(std::string_view text);

// "FILE:LINE: message".
std::string FormatScriptError(std::string_view file, const ScriptError& error);

// The frames a wait of `seconds` lasts at frame time `dt`: the fewest frames whose summed time
// reaches it (with the same small tolerance the engine's timed routines use), at least one.
std::uint64_t WaitFrames(double seconds, float dt);

}  // namespace app
