// The level-complete screen, shown when a level's challenge has been met: a near twin of the
// game-over screen with the score and gems labels, the progress animation, the new-best badge, the
// timed call-to-action (CTA) with No-thanks and Continue, and a gem hand-out that scene data may
// start. It has no Revive, reads no title key, and its Continue never gives gems: a hand-out ends
// afterConttinueDelay seconds after it starts, however long the count-down on the label takes.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/life.h"
#include "platform/ui.h"
#include "screens/events.h"
#include "screens/options.h"
#include "screens/screen_deactivation.h"

namespace Canvases {

class LevelComplete : public platform::Component {
 public:
  platform::Ref<platform::Text> title;
  platform::Ref<platform::SceneObject> ctaButton;
  platform::Ref<platform::Image> ctaButtonFill;
  // Keeps the last "CtaButtonTime"; a render does not reset it.
  int ctaButtonTime = 0;
  float ctaButtonStartTime = 0;
  platform::Ref<platform::Text> scoreText;
  platform::Ref<platform::Text> gemsText;
  platform::Ref<platform::SceneObject> progressBar;
  platform::Ref<platform::Text> progressLevelText;
  platform::Ref<platform::Text> progressNextLevelText;
  platform::Ref<platform::Image> progressFill;
  float progressStart = 0;
  float progressEnd = 0;
  float progressT = 0;
  platform::Ref<platform::Button> continueButton;
  int gems = 0;
  platform::Ref<platform::SceneObject> newBest;
  bool OnProgressAnimationEndInvoked = false;
  bool onProgressFullInvoked = false;
  platform::Ref<platform::Button> noThanksButton;
  float progressBarAnimationSpeed = 0.75f;
  float gemsCountDownSpeed = 0.1f;
  float afterConttinueDelay = 1.5f;
  platform::Event<> OnGiveGemsEnded;
  platform::Event<> OnCtaButtonClicked;
  platform::Event<> OnContinueButtonClicked;
  platform::Event<> OnCtaButtonTimeEnd;
  platform::Event<> OnProgressFull;
  platform::Event<> OnProgressAnimationEnd;
  platform::Event<> OnNoThanksButtonClicked;
  IntEvent OnGivingGems;
  platform::Event<> OnDeactivated;

  // Shows the screen and applies, in this order, "CtaButtonTime", "Score", "Gems", the four
  // progress keys and "NewBest".
  void Render(const Options& options);
  void SetProgress(std::string start, std::string end, std::string level, std::string nextLevel);
  void SetScore(int score);
  void SetTitle(std::string title);
  void SetGems(int gems);
  void GiveGems();
  void Deactivate(float delay);

  std::string_view Kind() const override { return "LevelComplete"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  // Hides the No-thanks group and shows the Continue group.
  void SwapBack();
  platform::Routine CountDownGems(int n);
  platform::Routine GiveGemsDelay(float delay);
  platform::Routine deactivate(float delay);

  // The groups that hold the No-thanks and Continue buttons.
  platform::Ref<platform::SceneObject> noThanksGroup_;
  platform::Ref<platform::SceneObject> continueGroup_;
  ScreenDeactivation deactivation_;
};

}  // namespace Canvases
