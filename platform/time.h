// The engine clock. Game time is scaled by the global time scale; the unscaled frame time is real
// (or, headless, fixed) seconds. The clock is advanced once per frame by the engine, so every
// reader sees one value per frame.
#pragma once

#include <cstdint>

namespace platform {

class Time {
 public:
  float deltaTime() const { return deltaTime_; }                  // scaled
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }  // real
  double time() const { return time_; }                           // scaled, since engine start
  double unscaledTime() const { return unscaledTime_; }
  std::uint64_t frameCount() const { return frame_; }

  float timeScale() const { return timeScale_; }
  void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void SetFixedDeltaTime(float s) { fixedDeltaTime_ = s > 1e-5f ? s : 1e-5f; }

  // Called by the engine at the start of each frame.
  void Advance(float unscaledDt) {
    ++frame_;
    unscaledDeltaTime_ = unscaledDt;
    deltaTime_ = unscaledDt * timeScale_;
    unscaledTime_ += unscaledDt;
    time_ += deltaTime_;
  }

 private:
  float deltaTime_ = 0;
  float unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  std::uint64_t frame_ = 0;
  float timeScale_ = 1;
  float fixedDeltaTime_ = 0.02f;
};

}  // namespace platform
