/*
 * Spins its object by keeping one wrapped angle: Awake stores the starting rotation, and each
 * Update advances the angle and rebuilds the rotation from both.
 */
#include "screens/spinner.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"

namespace Canvases {

void Spinner::Awake() {
  base_ = object().localRotation();
}

void Spinner::Update() {
  constexpr float kRadiansPerDegree = 3.14159265358979f / 180.0f;
  angle_ = std::fmod(angle_ + degreesPerSecond * engine().time().deltaTime(), 360.0f);
  // fmod keeps the sign of its first argument, so with a negative speed -10 becomes 350.
  if (angle_ < 0) angle_ += 360.0f;
  object().SetLocalRotation(base_ * platform::Quat::AxisAngle(axis, angle_ * kRadiansPerDegree));
}

void Spinner::Describe(platform::JsonWriter& out) const {
  out.Field("degreesPerSecond", degreesPerSecond);
  out.Field("angle", angle_);
}

}  // namespace Canvases
