// What drives a run besides a person at the window: a replay, the autoplay, the recorder and the
// stop signals. The headless runner and the window both go through it, one frame at a time, so
// that a loop that runs frames (or a host that calls back once per frame) needs only StepFrame,
// Done and Finish.
#pragma once

#include <memory>
#include <string>

#include "app/game_config.h"

namespace platform {
class Engine;
}

namespace app {

class Autoplay;
class Player;
class Recorder;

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
  // One frame: BeforeStep, the engine's step at the frame time it returns, AfterStep. Returns
  // the frame time the frame ran with.
  float StepFrame(float dt);
  // Before each frame: feeds its input (replay, autoplay) and records it. Returns the frame time
  // to run it with: the recorded one in a replay, else `dt`.
  float BeforeStep(float dt);
  // After each frame: the replay's and the recording's state checks, then the autoplay.
  void AfterStep();
  // The run should end now: the replay has played out (or left the recording), the autoplay has
  // finished, or a stop signal came.
  bool Done() const;
  // Ends the run: prints the autoplay's summary and writes the recording. The exit code: 0; 1 for
  // a replay that left its recording, an autoplay that gave up or an unwritable recording; 128
  // plus the signal's number for a run stopped by a signal.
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
