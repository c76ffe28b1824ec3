// The orthographic camera: looks along +z from its object's position, shows orthographicSize
// world units above and below its centre and as many as the aspect gives to the sides. With
// minAspect set, a screen narrower than that aspect sees as much width as a screen of that aspect
// would and more height instead, so whatever fits the reference screen fits every screen.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class Camera : public Component {
 public:
  float orthographicSize = 5;
  // Width over height below which the view grows taller rather than narrower; 0: never.
  float minAspect = 0;
  Color backgroundColor{0.1f, 0.1f, 0.2f, 1};
  float nearClip = 0.3f;
  float farClip = 1000;

  // The ray from the near plane through a screen point (pixels, origin bottom-left), along +z.
  Ray ScreenPointToRay(Vec3 screen) const;
  // Screen pixels (origin bottom-left) of a world point; z is the depth in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  float aspect() const;
  // The half height actually shown: orthographicSize, or more on a screen narrower than minAspect.
  float viewSize() const;
  std::string_view Kind() const override { return "Camera"; }
  void Describe(JsonWriter& out) const override;

 private:
  void OnEnabledChanged() override;
};

}  // namespace platform
