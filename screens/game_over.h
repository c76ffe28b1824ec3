// The game-over screen, shown when a game is lost. Beyond the score it can show a title, a gem
// reward counted down while it is handed out, a progress bar that fills in an animation, a new-best
// badge and two timed buttons (the call-to-action, CTA, and Revive) whose fill images empty over a
// number of seconds. While a timed button is up, No-thanks stands where Continue would be; when
// its time runs out or it is pressed, Continue comes back. Every press, time-out and animation
// step is reported through its own event.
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

class GameOver : public platform::Component {
 public:
  platform::Ref<platform::Text> title;
  platform::Ref<platform::SceneObject> ctaButton;
  platform::Ref<platform::Image> ctaButtonFill;
  int ctaButtonTime = 0;
  float ctaButtonStartTime = 0;
  platform::Ref<platform::SceneObject> scoreObject;
  platform::Ref<platform::Text> scoreText;
  platform::Ref<platform::SceneObject> gemsObject;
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
  platform::Ref<platform::SceneObject> reviveButton;
  platform::Ref<platform::Image> reviveButtonFill;
  int reviveButtonTime = 0;
  float reviveButtonStartTime = 0;
  platform::Ref<platform::SceneObject> newBest;
  bool OnProgressAnimationEndInvoked = false;
  bool onProgressFullInvoked = false;
  platform::Ref<platform::Button> noThanksButton;
  platform::Ref<platform::SceneObject> bgSun;
  bool shouldGiveGems = false;
  float progressBarAnimationSpeed = 0.75f;
  float gemsCountDownSpeed = 0.1f;
  platform::Event<> OnGiveGemsEnded;
  platform::Event<> OnCtaButtonClicked;
  platform::Event<> OnContinueButtonClicked;
  platform::Event<> OnContinueButtonWithGemsClicked;
  platform::Event<> OnCtaButtonTimeEnd;
  platform::Event<> OnProgressFull;
  platform::Event<> OnProgressAnimationEnd;
  platform::Event<> OnReviveButtonClicked;
  platform::Event<> OnReviveButtonTimeEnd;
  IntEvent OnGivingGems;
  platform::Event<> OnNoThanksButtonClicked;
  platform::Event<> OnNoThanksButtonWithGemsClicked;
  platform::Event<> OnDeactivated;

  // Shows the screen and applies, in this order, "CtaButtonTime", "ReviveButtonTime", "Score",
  // "Gems", "Title", "ShouldGiveGems", the four progress keys and "NewBest".
  void Render(const Options& options);
  // Starts a new progress animation from `start` to `end` (numbers); the fill is not touched.
  void SetProgress(std::string start, std::string end, std::string level, std::string nextLevel);
  void SetScore(int score);
  void SetTitle(std::string title);
  void SetGems(int gems);
  // Hands out `gems`: OnGivingGems, then the label counts down to 0 and OnGiveGemsEnded follows.
  void GiveGems();
  void Deactivate(float delay);

  std::string_view Kind() const override { return "GameOver"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Awake() override;
  // The progress animation; once it has ended, the end events and the timed buttons.
  void Update() override;

 private:
  // Hides the No-thanks group and shows the Continue group.
  void SwapBack();
  platform::Routine CountDownGems(int n);
  platform::Routine deactivate(float delay);

  // The groups that hold the No-thanks and Continue buttons.
  platform::Ref<platform::SceneObject> noThanksGroup_;
  platform::Ref<platform::SceneObject> continueGroup_;
  ScreenDeactivation deactivation_;
};

}  // namespace Canvases
