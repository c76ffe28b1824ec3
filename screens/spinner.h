// Turns its object slowly about a local axis, by game time. The store's 3D item previews carry one
// so the model shows all its sides.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace Canvases {

class Spinner : public platform::Component {
 public:
  platform::Vec3 axis{0.3f, 1, 0.1f};
  float degreesPerSecond = 40;

  // The turn so far, in degrees within [0, 360).
  float angle() const { return angle_; }
  std::string_view Kind() const override { return "Spinner"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  // The rotation is rebuilt from the placement the template gave plus the angle, rather than
  // multiplied up frame after frame, so rounding never bends the model out of shape.
  platform::Quat base_;
  float angle_ = 0;
};

}  // namespace Canvases
