// Pieces shared by the game-over and level-complete screens, which animate their progress bars and
// count their timed buttons down in the same way.
#pragma once

#include "platform/life.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace Canvases::result {

// A button counts as shown when its object's own active flag is set.
inline bool Shown(const platform::Ref<platform::SceneObject>& object) {
  return object && object->activeSelf();
}

inline void SetShown(const platform::Ref<platform::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

// The fill an image shows; a missing image counts as empty.
inline float FillOf(const platform::Ref<platform::Image>& image) {
  return image ? image->fillAmount() : 0.0f;
}

// One frame of the progress animation. True while it runs (the fill is below `end`): the fill
// follows start + (end - start) * t with t held within 0 to 1, then t grows by speed * dt. A
// missing fill image counts as an animation that has ended.
bool AnimateProgress(const platform::Ref<platform::Image>& fill, float start, float end, float& t,
                     float speed, float dt);

// One counting frame of a timed button of `time` seconds: the counted time grows by dt and the
// fill becomes the share of the time left. A time of 0 empties the fill at once.
void CountDown(const platform::Ref<platform::Image>& fill, float& counted, int time, float dt);

}  // namespace Canvases::result
