// The head-up display shown during play: the score, the level and a progress bar whose fill glides
// linearly, over one second of game time, to the share of the level's goal reached so far. The
// challenge modes render it when play starts and update it as play goes on.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/life.h"
#include "platform/ui.h"
#include "screens/options.h"
#include "screens/screen_deactivation.h"

namespace Canvases {

class Game : public platform::Component {
 public:
  platform::Ref<platform::Text> scoreText;
  platform::Ref<platform::SceneObject> progressBar;
  platform::Ref<platform::Text> progressLevelText;
  platform::Ref<platform::Text> progressNextLevelText;
  platform::Ref<platform::Image> progressFill;
  platform::Ref<platform::Text> level;
  platform::Event<> OnDeactivated;
  float startFill = 0;
  float targetFill = 0;
  // Seconds of game time since the current glide started; the glide runs while it is below 1.
  float fillTimer = 0;

  // Shows the HUD, then applies "Score", "progressLevel" with "progressNextLevel", and "level"
  // (whose absence hides the level label).
  void Render(const Options& options);
  // Shows the progress bar (for good) with the two end labels, unchanged.
  void SetProgress(std::string level, std::string nextLevel);
  // Glides from the fill shown now to current / total.
  void UpdateProgress(int total, int current);
  void SetScore(int score);
  void Deactivate(float delay);

  std::string_view Kind() const override { return "Game"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  platform::Routine deactivate(float delay);

  ScreenDeactivation deactivation_;
};

}  // namespace Canvases
