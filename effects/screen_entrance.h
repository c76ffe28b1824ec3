// Brings a result screen in once the move that decided it has been seen. The screen's logic runs
// on the frame it is shown; only its look waits: it stays clear for `delay` seconds (while an
// optional `prelude`, such as a notice over the board, is up), then fades in while rising by
// `rise` reference pixels over `duration`. Its buttons take presses only once it is fully in.
// Hiding the screen at any moment puts it back as it was built. A sound may mark the start of the
// fade.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/life.h"
#include "platform/math.h"

namespace platform {
class CanvasGroup;
class UIRect;
}  // namespace platform

class ScreenEntrance : public platform::Component {
 public:
  float delay = 0.6f;
  float duration = 0.3f;
  float rise = 90;
  // Shown while the screen waits and faded out as it comes in; hidden otherwise.
  platform::Ref<platform::SceneObject> prelude;
  // The effect played as the screen starts to come in (none when empty).
  std::string sound;

  ScreenEntrance() { WatchObject(); }
  // True from the screen's showing until it is fully in.
  bool entering() const { return entering_; }

  std::string_view Kind() const override { return "ScreenEntrance"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Update() override;

 private:
  void OnActivityChanged() override;
  void Begin();
  void Finish();
  // Shows the screen `share` of the way in (0 clear and low, 1 in place).
  void Apply(float share);
  platform::CanvasGroup& Group();

  bool entering_ = false;
  bool fading_ = false;
  float elapsed_ = 0;
  platform::Vec2 baseMin_{}, baseMax_{};
};
