// Slow motion on the global time scale: SlowMotion() drops the time scale to slowdownFactor, and
// every frame the scale climbs back towards 1 at 1 / slowdownLength per second of real time. While
// the component exists it keeps the time scale within 0 to 1, so a stop (0) set by anyone else is
// lifted again too.
//
// The fixed physics step follows the time scale while a slow motion recovers, so the physics keeps
// the same number of steps per real second (smooth motion at every speed), and it is back at
// normalFixedDeltaTime once the time scale has reached 1.
#pragma once

#include <string_view>

#include "platform/component.h"

class slowMotionScript : public platform::Component {
 public:
  float slowdownFactor = 0.03f;        // the time scale SlowMotion() sets
  float slowdownLength = 2.0f;         // real seconds for the time scale to climb from 0 back to 1
  float normalFixedDeltaTime = 0.02f;  // seconds of game time per physics step at normal speed

  void SlowMotion();

  std::string_view Kind() const override { return "slowMotionScript"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Update() override;

 private:
  // Set by SlowMotion() until the time scale is back at 1 and the fixed step restored.
  bool recovering_ = false;
};
