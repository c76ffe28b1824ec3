// Playing a recording back exactly (the format is in recording_format.h).
//
// A replay builds the engine from the header with memory-only preferences holding the recorded
// save values (the player's save is never read or written), applies each frame's events just
// before that frame runs, compares the game's state with every recorded check right after its
// frame, and stops after the recorded number of frames: the scene ends up exactly as it was when
// the recording ended, or the replay says at which frame it left the recording.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "app/recording_format.h"

namespace platform {
class Engine;
}

namespace app {

// Reads and parses the file at `path`; false with the message (naming the file) in `error`.
bool LoadRecording(const std::string& path, Recording& out, std::string* error);

// The engine a replay runs on: the recorded screen, seed and scene, and memory-only preferences
// holding the recorded save values. Null with a message when the scene is unknown to this build.
std::unique_ptr<platform::Engine> CreateReplayGame(const Recording& recording, std::string* error);

// Plays a recording back into an engine made by CreateReplayGame.
class Player {
 public:
  // `file` names the recording in messages.
  Player(Recording recording, std::string file);

  // Every recorded frame has run.
  bool Done(const platform::Engine& engine) const;
  // Applies the events of the frame about to run and sets `dt` to its frame time. False with
  // "FILE: diverged at frame N: ..." when a recorded click cannot be made.
  bool BeforeStep(platform::Engine& engine, float& dt, std::string* error);
  // Compares the state after the frame that ran with the recording's check of that frame, if it
  // has one. False with "FILE: diverged at frame N" when they differ.
  bool AfterStep(platform::Engine& engine, std::string* error);

  const Recording& recording() const { return recording_; }

 private:
  // "FILE: diverged at frame N[: detail]", naming another build when it made the recording.
  std::string Diverged(std::uint64_t frame, const std::string& detail) const;

  Recording recording_;
  std::string file_;
  std::size_t next_ = 0;       // the next event
  std::size_t nextCheck_ = 0;  // the next check
};

}  // namespace app
