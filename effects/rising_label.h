// A short-lived label that pops up, rises by `rise` reference pixels over `duration` seconds and
// fades out over the last part of its way, then removes its object: the points a blast gave, a
// word of praise. It moves its object's UIRect and fades through a CanvasGroup on it.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/math.h"

class RisingLabel : public platform::Component {
 public:
  float rise = 170;
  float duration = 1.0f;
  // The share of the way after which it starts to fade.
  float fadeFrom = 0.55f;

  float elapsed() const { return elapsed_; }
  std::string_view Kind() const override { return "RisingLabel"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  float elapsed_ = 0;
  platform::Vec2 baseMin_{}, baseMax_{};
};
