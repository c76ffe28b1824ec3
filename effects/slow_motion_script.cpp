#include "effects/slow_motion_script.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/json.h"

namespace {

// Held within 0 to 1; a value that is not a number counts as normal speed.
float Clamp01(float v) {
  return std::isnan(v) ? 1.0f : std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

void slowMotionScript::SlowMotion() {
  platform::Time& time = engine().time();
  time.SetTimeScale(Clamp01(slowdownFactor));
  time.SetFixedDeltaTime(time.timeScale() * normalFixedDeltaTime);
  recovering_ = true;
}

void slowMotionScript::Update() {
  platform::Time& time = engine().time();
  float scale = time.timeScale();
  // A climb of no length (or one that is not a number) recovers at once rather than dividing by
  // zero; an endless one never climbs.
  if (slowdownLength > 0)
    scale += (1.0f / slowdownLength) * time.unscaledDeltaTime();
  else
    scale = 1;
  scale = Clamp01(scale);
  time.SetTimeScale(scale);

  if (!recovering_) return;
  if (scale >= 1) {
    time.SetFixedDeltaTime(normalFixedDeltaTime);
    recovering_ = false;
  } else {
    time.SetFixedDeltaTime(scale * normalFixedDeltaTime);
  }
}

void slowMotionScript::Describe(platform::JsonWriter& out) const {
  out.Field("slowdownFactor", slowdownFactor);
  out.Field("slowdownLength", slowdownLength);
  out.Field("recovering", recovering_);
}
