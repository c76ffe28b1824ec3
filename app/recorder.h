// Writing down a run as it happens, for bug reports and soak runs (the format is in
// recording_format.h).
#pragma once

#include <string>
#include <vector>

#include "app/recording_format.h"
#include "platform/input.h"

namespace platform {
class Engine;
}

namespace app {

class Recorder {
 public:
  // Made right after the engine is created, before its first frame. Takes the header from the
  // engine: seed, screen size, scene and the save values. `dt` is the run's usual frame time;
  // frames with another one get their own Dt event.
  Recorder(platform::Engine& engine, float dt);

  // A button clicked for the coming frame by something other than the pointer (a key).
  void Clicked(std::string path);
  // Records the frame about to run: the clicks since the last frame, a change of screen size,
  // its frame time and the input the engine holds for it. Pointer and touch input are recorded
  // as the events that put the input into exactly that state, whoever filled it.
  void BeforeStep(platform::Engine& engine, float dt);
  // After every frame: every few seconds of game time, a digest of the state.
  void AfterStep(platform::Engine& engine);
  // At the end of the run: the digest of the final state, if the last frame has none yet.
  void Close(platform::Engine& engine);

  const Recording& recording() const { return recording_; }
  // Writes the recording through the crash-safe writer; false with the reason in `error`.
  bool Save(const std::string& path, std::string* error) const;

 private:
  void Add(std::uint64_t frame, RecordedOp op, platform::Vec2 point = {});
  void Check(platform::Engine& engine);

  Recording recording_;
  std::vector<std::string> clicks_;
  // The input as the replay will hold it: every recorded event is applied to it too.
  platform::Input shadow_;
  int width_ = 0, height_ = 0;  // the screen size of the last frame recorded
  double lastCheck_ = 0;        // game time (unscaled) of the last digest
  bool warned_ = false;
};

}  // namespace app
