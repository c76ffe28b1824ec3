/*
 * Plays a screen's entrance when its object becomes active. Begin stores the resting offsets and
 * applies share 0; Update waits out the delay, starts the sound once and applies a growing share;
 * Finish applies share 1 and hides the prelude. Hiding the screen midway also goes through Finish,
 * so the offsets are back at rest before the next Begin reads them.
 */
#include "effects/screen_entrance.h"

#include <algorithm>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace {

// Fast at first, settling gently into place.
float EaseOut(float t) {
  const float u = 1 - t;
  return 1 - u * u * u;
}

}  // namespace

platform::CanvasGroup& ScreenEntrance::Group() {
  auto* group = object().GetComponent<platform::CanvasGroup>();
  return group ? *group : object().AddComponent<platform::CanvasGroup>();
}

void ScreenEntrance::OnActivityChanged() {
  if (object().activeInHierarchy() && !object().destroyed())
    Begin();
  else
    Finish();
}

void ScreenEntrance::Begin() {
  // A repeated notice during an entrance must not read the offsets again: they are shifted down by
  // then and would be taken for the resting place.
  if (entering_) return;
  if (auto* rect = object().GetComponent<platform::UIRect>()) {
    baseMin_ = rect->offsetMin;
    baseMax_ = rect->offsetMax;
  }
  entering_ = true;
  fading_ = false;
  elapsed_ = 0;
  if (platform::SceneObject* p = prelude.get()) {
    p->SetActive(true);
    if (auto* g = p->GetComponent<platform::CanvasGroup>()) g->alpha = 1;
  }
  Apply(0);
}

void ScreenEntrance::Finish() {
  if (!entering_) return;
  entering_ = false;
  Apply(1);
  if (platform::SceneObject* p = prelude.get()) p->SetActive(false);
}

void ScreenEntrance::Apply(float share) {
  const float eased = EaseOut(std::clamp(share, 0.0f, 1.0f));
  platform::CanvasGroup& group = Group();
  group.alpha = eased;
  group.interactable = share >= 1;
  if (auto* rect = object().GetComponent<platform::UIRect>()) {
    // Measured from the resting offsets, so frames do not add up. At share 0.5 the eased value is
    // 0.875, and a rise of 90 leaves the screen 11.25 below its place.
    const float down = rise * (1 - eased);
    rect->offsetMin = {baseMin_.x, baseMin_.y - down};
    rect->offsetMax = {baseMax_.x, baseMax_.y - down};
  }
  if (platform::SceneObject* p = prelude.get())
    if (auto* g = p->GetComponent<platform::CanvasGroup>()) g->alpha = 1 - eased;
}

void ScreenEntrance::Update() {
  if (!entering_) return;
  // Real time: a slow-motion effect of the last blast does not hold the screen back.
  elapsed_ += engine().time().unscaledDeltaTime();
  const float into = elapsed_ - delay;
  if (into < 0) return;
  if (!fading_) {
    fading_ = true;
    if (!sound.empty()) engine().audio().PlaySound(sound);
  }
  // A duration of zero or less ends here, before the division below.
  if (duration <= 0 || into >= duration) {
    Finish();
    return;
  }
  Apply(into / duration);
}

void ScreenEntrance::Describe(platform::JsonWriter& out) const {
  out.Field("entering", entering_);
  out.Field("elapsed", elapsed_);
}
