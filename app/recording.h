// Recordings of a run and their exact replay, for bug reports and soak runs.
//
// A recording is a text file: a header (format and version, seed, frame time, screen size, scene,
// the save values at the start), then the input of every frame that had any, then the number of
// frames the run lasted:
//
//   blockpuzzle-recording 1
//   seed 12345
//   dt 0.016666668
//   screen 1080 1920
//   scene Main
//   pref 1 music
//   12 down 540 300.5      frame 12 begins with a press at pixel (540, 300.5), origin bottom-left
//   13 move 545 320
//   20 up 545 320
//   31 dt 0.021            frame 31 ran for 0.021 s instead of the header's frame time
//   40 click Canvas/MainMenu/ThemeButton
//   41 size 1000 1800      the screen was resized before frame 41
//   900 touch 10 20        also: touchmove X Y, untouch
//   end 3600
//
// Blank lines and lines starting with '#' are ignored after the first line. Numbers are written
// in their shortest exact form, so a replay feeds the engine the very same floats.
//
// A replay builds the engine from the header with memory-only preferences holding the recorded
// save values (the player's save is never read or written), applies each frame's events just
// before that frame runs, and stops after the recorded number of frames: the scene ends up
// exactly as it was when the recording ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/game_config.h"
#include "platform/input.h"
#include "platform/math.h"

namespace platform {
class Engine;
}

namespace app {

inline constexpr std::string_view kRecordingFormat = "blockpuzzle-recording";
inline constexpr int kRecordingVersion = 1;

enum class RecordedOp { Down, Move, Up, Touch, TouchMove, Untouch, Click, Size, Dt };

struct RecordedEvent {
  std::uint64_t frame = 0;  // the frame (counted from 1) that the event comes just before
  RecordedOp op = RecordedOp::Move;
  platform::Vec2 point;       // Down, Move, Up, Touch, TouchMove
  int width = 0, height = 0;  // Size
  float dt = 0;               // Dt
  std::string path;           // Click: the scene path of the button
};

struct Recording {
  std::uint32_t seed = 0;
  float dt = 1.0f / 60.0f;  // the frame time of every frame without a Dt event
  int width = 0, height = 0;
  std::string scene;
  std::vector<std::pair<std::string, int>> prefs;  // the save values at the start
  std::vector<RecordedEvent> events;               // in frame order
  std::uint64_t frames = 0;                        // how many frames the run lasted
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

// Reads and parses the file at `path`; false with the message (naming the file) in `error`.
bool LoadRecording(const std::string& path, Recording& out, std::string* error);

// The engine a replay runs on: the recorded screen, seed and scene, and memory-only preferences
// holding the recorded save values. Null with a message when the scene is unknown to this build.
std::unique_ptr<platform::Engine> CreateReplayGame(const Recording& recording, std::string* error);

// Writes down a run as it happens. Made right after the engine is created, before its first
// frame; BeforeStep is called just before every frame the engine runs.
class Recorder {
 public:
  // Takes the header from the engine: seed, screen size, scene and the save values. `dt` is the
  // run's usual frame time; frames with another one get their own Dt event.
  Recorder(platform::Engine& engine, float dt);

  // A button clicked for the coming frame by something other than the pointer (a key).
  void Clicked(std::string path);
  // Records the frame about to run: the clicks since the last frame, a change of screen size,
  // its frame time and the input the engine holds for it. Pointer and touch input are recorded
  // as the events that put the input into exactly that state, whoever filled it.
  void BeforeStep(platform::Engine& engine, float dt);

  const Recording& recording() const { return recording_; }
  // Writes the recording through a temporary file; false with the reason in `error`.
  bool Save(const std::string& path, std::string* error) const;

 private:
  void Add(std::uint64_t frame, RecordedOp op, platform::Vec2 point = {});

  Recording recording_;
  std::vector<std::string> clicks_;
  // The input as the replay will hold it: every recorded event is applied to it too.
  platform::Input shadow_;
  int width_ = 0, height_ = 0;  // the screen size of the last frame recorded
  bool warned_ = false;
};

// Plays a recording back into an engine made by CreateReplayGame.
class Player {
 public:
  // `file` names the recording in messages.
  Player(Recording recording, std::string file);

  // Every recorded frame has run.
  bool Done(const platform::Engine& engine) const;
  // Applies the events of the frame about to run and sets `dt` to its frame time. False with a
  // message when a recorded click cannot be made: the replay no longer follows the recording.
  bool BeforeStep(platform::Engine& engine, float& dt, std::string* error);

  const Recording& recording() const { return recording_; }

 private:
  Recording recording_;
  std::string file_;
  std::size_t next_ = 0;
};

class Autoplay;

// The problem with a run's flags that only these features know about (a replay with --seed,
// --autoplay with --script, ...), or an empty string when they go together.
std::string CheckRunFlags(const GameConfig& config);

// What drives a run besides a person at the window: a replay, the autoplay and the recorder. The
// headless runner and the window both go through it, frame by frame.
class RunSession {
 public:
  explicit RunSession(const GameConfig& config);
  // A recording that the run did not get to save (an exception ended it) is saved here.
  ~RunSession();
  RunSession(const RunSession&) = delete;
  RunSession& operator=(const RunSession&) = delete;

  // Reads the recording to replay; false with the message (exit code 2).
  bool Prepare(std::string* error);
  // The engine of the run: the recording's for a replay, else CreateGame's for `config`. Starts
  // the recorder. The engine must outlive the calls below up to Finish.
  std::unique_ptr<platform::Engine> CreateEngine(const GameConfig& config, int defaultWidth,
                                                 int defaultHeight, std::string* error);

  bool replaying() const { return player_ != nullptr; }
  bool autoplaying() const { return autoplay_ != nullptr; }
  // The pointer is driven by the replay or the autoplay, not by the person at the window.
  bool drivesInput() const { return replaying() || autoplaying(); }
  // The recorded screen size of a replay; 0 x 0 otherwise.
  int replayWidth() const;
  int replayHeight() const;

  // A button clicked by a key for the coming frame, for the recording.
  void Clicked(std::string path);
  // Before each frame: feeds its input (replay, autoplay) and records it. Returns the frame time
  // to run it with: the recorded one in a replay, else `dt`.
  float BeforeStep(float dt);
  void AfterStep();
  // The replay has played out (or left the recording), or the autoplay has finished.
  bool Done() const;
  // Ends the run: prints the autoplay's summary and writes the recording. The exit code: 0, or 1
  // for a replay that left its recording, an autoplay that gave up or an unwritable recording.
  int Finish();

 private:
  GameConfig config_;
  platform::Engine* engine_ = nullptr;
  std::unique_ptr<Player> player_;
  std::unique_ptr<Autoplay> autoplay_;
  std::unique_ptr<Recorder> recorder_;
  bool saved_ = false;
  std::string replayError_;
};

}  // namespace app
