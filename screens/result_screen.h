// Pieces shared by the game-over and level-complete screens, which animate their progress bars and
// count their timed buttons down in the same way.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "platform/life.h"
#include "platform/scene_object.h"
#include "platform/ui.h"
#include "screens/child_lookup.h"
#include "screens/option_parse.h"
#include "screens/options.h"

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

// The progress bar of both result screens, found below `root` ("ProgressBar", its end labels and
// its fill) and hidden until a render sets a progress.
template <class Screen>
void FindProgressBar(Screen& screen, platform::SceneObject& root) {
  screen.progressBar = lookup::Object(screen, &root, "ProgressBar");
  screen.progressLevelText =
      lookup::Widget<platform::Text>(screen, &root, "ProgressBar/BarBg/lvlCurrent");
  screen.progressNextLevelText =
      lookup::Widget<platform::Text>(screen, &root, "ProgressBar/BarBg/lvlNext");
  screen.progressFill = lookup::Widget<platform::Image>(screen, &root, "ProgressBar/BarBg/Fill");
  SetShown(screen.progressBar, false);
}

// The progress bar's part of a result screen's frame. True while the animation runs; once it has
// ended, OnProgressAnimationEnd is raised, and OnProgressFull if the bar is full, each once a
// render.
template <class Screen>
bool ProgressFrame(Screen& screen, float dt) {
  if (AnimateProgress(screen.progressFill, screen.progressStart, screen.progressEnd,
                      screen.progressT, screen.progressBarAnimationSpeed, dt))
    return true;
  if (!screen.OnProgressAnimationEndInvoked) {
    screen.OnProgressAnimationEndInvoked = true;
    screen.OnProgressAnimationEnd.Invoke();
  }
  if (FillOf(screen.progressFill) >= 1 && !screen.onProgressFullInvoked) {
    screen.onProgressFullInvoked = true;
    screen.OnProgressFull.Invoke();
  }
  return false;
}

// SetProgress of both result screens: shows the bar, sets its end labels unchanged, restarts the
// animation and reads its start and end fills as numbers (a malformed one is reported and keeps
// the earlier value). The fill image itself is not touched.
template <class Screen>
void SetProgress(Screen& screen, const std::string& start, const std::string& end,
                 std::string level, std::string nextLevel) {
  SetShown(screen.progressBar, true);
  if (screen.progressLevelText) screen.progressLevelText->text = std::move(level);
  if (screen.progressNextLevelText) screen.progressNextLevelText->text = std::move(nextLevel);
  screen.progressT = 0;
  if (std::optional<float> value = ParseNumber(start))
    screen.progressStart = *value;
  else
    ReportMalformed(screen, "progressStart", start, "number");
  if (std::optional<float> value = ParseNumber(end))
    screen.progressEnd = *value;
  else
    ReportMalformed(screen, "progressEnd", end, "number");
}

// The render step of both result screens for the progress keys: SetProgress only when
// "progressStart", "progressEnd", "progressLevel" and "progressNextLevel" are all present.
template <class Screen>
void RenderProgress(Screen& screen, const Options& options) {
  const std::string* start = options.Get("progressStart");
  const std::string* end = options.Get("progressEnd");
  const std::string* level = options.Get("progressLevel");
  const std::string* next = options.Get("progressNextLevel");
  if (start && end && level && next) screen.SetProgress(*start, *end, *level, *next);
}

}  // namespace Canvases::result
