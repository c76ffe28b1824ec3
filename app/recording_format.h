// Recordings of a run: what one holds and its text form, with nothing else of a run, so that the
// reader can be fuzzed on its own.
//
// A recording is a text file: a header (format and version, the build that made it, seed, frame
// time, screen size, scene, the save values at the start), then the input of every frame that had
// any and a digest of the game's state every few seconds, then the number of frames the run
// lasted:
//
//   blockpuzzle-recording 2
//   build 3f09c1d2a4b5e6f7   the build of the game that recorded it
//   seed 12345
//   dt 0.016666668
//   screen 1080 1920
//   scene Main
//   pref 1 music
//   game blockpuzzle-game%201%0Alevel%203...   the game in progress kept at the start, if any
//   12 down 540 300.5      frame 12 begins with a press at pixel (540, 300.5), origin bottom-left
//   13 move 545 320
//   20 up 545 320
//   31 dt 0.021            frame 31 ran for 0.021 s instead of the header's frame time
//   40 click Canvas/MainMenu/ThemeButton
//   41 size 1000 1800      the screen was resized before frame 41
//   300 check 9a0b...      after frame 300 the game's state had this digest
//   900 touch 10 20        also: touchmove X Y, untouch
//   3600 check 77c1...     the state at the end
//   end 3600
//
// Blank lines and lines starting with '#' are ignored after the first line. Numbers are written
// in their shortest exact form, so a replay feeds the engine the very same floats.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace platform {
class Input;
}

namespace app {

inline constexpr std::string_view kRecordingFormat = "blockpuzzle-recording";
// 2: the build line and the state checks.
inline constexpr int kRecordingVersion = 2;

enum class RecordedOp { Down, Move, Up, Touch, TouchMove, Untouch, Click, Size, Dt };

struct RecordedEvent {
  std::uint64_t frame = 0;  // the frame (counted from 1) that the event comes just before
  RecordedOp op = RecordedOp::Move;
  platform::Vec2 point;       // Down, Move, Up, Touch, TouchMove
  int width = 0, height = 0;  // Size
  float dt = 0;               // Dt
  std::string path;           // Click: the scene path of the button
};

// The digest of the game's state right after a frame ran.
struct StateCheck {
  std::uint64_t frame = 0;
  std::uint64_t digest = 0;
};

struct Recording {
  std::string build;  // the build that recorded it: 16 hex digits, or "unknown"
  std::uint32_t seed = 0;
  float dt = 1.0f / 60.0f;  // the frame time of every frame without a Dt event
  int width = 0, height = 0;
  std::string scene;
  std::vector<std::pair<std::string, int>> prefs;  // the save values at the start
  // The file of the game in progress at the start, byte for byte; none when there was none.
  std::optional<std::string> gameInProgress;
  std::vector<RecordedEvent> events;  // in frame order
  std::vector<StateCheck> checks;     // in frame order, at most one per frame
  std::uint64_t frames = 0;           // how many frames the run lasted
};

struct RecordingError {
  std::size_t line = 0;
  std::string message;
};

struct ParsedRecording {
  Recording recording;
  std::optional<RecordingError> error;  // the first problem; the recording is empty then
};

// Reads a whole recording. Pure: text in, recording or the first problem out.
ParsedRecording ParseRecording(std::string_view text);
// The text of a recording, which ParseRecording reads back to the same values.
std::string FormatRecording(const Recording& recording);
// "FILE:LINE: message".
std::string FormatRecordingError(std::string_view file, const RecordingError& error);

// Puts a pointer or touch event into `input`; other events leave it alone.
void ApplyToInput(const RecordedEvent& event, platform::Input& input);

// A digest as the file writes it: 16 hex digits.
std::string DigestText(std::uint64_t digest);

}  // namespace app
