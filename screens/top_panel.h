// The top panel: the high score and the gem count, whose label can count up one gem at a time
// (BoostGems). In play it stays hidden unless scene data shows it.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/life.h"
#include "platform/ui.h"
#include "screens/options.h"
#include "screens/screen_deactivation.h"

namespace Canvases {

class TopPanel : public platform::Component {
 public:
  platform::Ref<platform::Text> highScoreText;
  platform::Ref<platform::Text> gemsText;
  platform::Event<> OnDeactivated;
  // Seconds of game time between two steps of a gem boost; set in scene data.
  float gemsBoostSpeed = 0;

  // Shows the panel, then applies "HighScore" and "Gems".
  void Render(const Options& options);
  void SetHighScore(int score);
  void SetGems(int gems);
  // Adds `gems` to the gems label one at a time, the first at once, then one per gemsBoostSpeed.
  void BoostGems(int gems);
  void Deactivate(float delay);

  std::string_view Kind() const override { return "TopPanel"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Awake() override;

 private:
  // Each step reads the label back, so boosts running together each add their own count; a label
  // that does not hold a decimal integer ends the boost and is left as it is.
  platform::Routine BoostGemsIterator(int gems);
  platform::Routine deactivate(float delay);

  ScreenDeactivation deactivation_;
};

}  // namespace Canvases
