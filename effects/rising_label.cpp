/*
 * Animates a label on unscaled time and destroys its object at the end. Awake keeps the starting
 * offsets and makes sure there is a CanvasGroup to fade; each Update computes position and alpha
 * afresh from those offsets and the elapsed time.
 */
#include "effects/rising_label.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/ui.h"

void RisingLabel::Awake() {
  if (auto* rect = object().GetComponent<platform::UIRect>()) {
    baseMin_ = rect->offsetMin;
    baseMax_ = rect->offsetMax;
  }
  if (!object().GetComponent<platform::CanvasGroup>())
    object().AddComponent<platform::CanvasGroup>();
}

void RisingLabel::Update() {
  elapsed_ += engine().time().unscaledDeltaTime();
  const float t = duration > 0 ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
  if (t >= 1) {
    platform::Destroy(object());
    return;
  }
  // Quick off the mark, slowing towards the top.
  const float way = 1 - (1 - t) * (1 - t);
  if (auto* rect = object().GetComponent<platform::UIRect>()) {
    rect->offsetMin = {baseMin_.x, baseMin_.y + rise * way};
    rect->offsetMax = {baseMax_.x, baseMax_.y + rise * way};
  }
  if (auto* group = object().GetComponent<platform::CanvasGroup>()) {
    // Negative until t passes fadeFrom, which the clamp turns into full opacity. With fadeFrom
    // 0.55, t = 0.775 gives 0.225 / 0.45, so alpha is about 0.5.
    const float fade = fadeFrom < 1 ? (t - fadeFrom) / (1 - fadeFrom) : 0;
    group->alpha = 1 - std::clamp(fade, 0.0f, 1.0f);
  }
}

void RisingLabel::Describe(platform::JsonWriter& out) const {
  out.Field("elapsed", elapsed_);
}
