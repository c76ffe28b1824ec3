/*
 * Finds the screen's widgets by path, applies a render's options to them and then runs the result
 * frame by frame. Awake must have filled the references first; each use checks them, so a missing
 * child drops just its own part of the screen. Render resets the end flags and picks the button
 * group, Update plays the progress bar and after it the CTA timer, and a time-out or press leads
 * back through SwapBack. The gem hand-out runs beside this in two routines of its own.
 */
#include "screens/level_complete.h"

#include <optional>
#include <string>
#include <utility>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"
#include "screens/child_lookup.h"
#include "screens/option_parse.h"
#include "screens/result_screen.h"

namespace Canvases {

using result::SetShown;
using result::Shown;

void LevelComplete::Awake() {
  const platform::LifeHandle self = platform::LifeOf(*this);
  platform::SceneObject& root = object();

  title = lookup::Widget<platform::Text>(*this, &root, "Title");
  scoreText = lookup::Widget<platform::Text>(*this, &root, "FinalScores/Score");
  gemsText = lookup::Widget<platform::Text>(*this, &root, "FinalScores/Gems/Text");

  ctaButton = lookup::Object(*this, &root, "CtaButton");
  if (ctaButton) {
    if (auto* button = ctaButton->GetComponent<platform::Button>())
      button->onClick.AddListener(self, [this] {
        // Hidden before the event, so Update stops counting and a pressed CTA does not also time
        // out.
        SetShown(ctaButton, false);
        OnCtaButtonClicked.Invoke();
      });
    else
      engine().debug().Log("LevelComplete on \"" + root.Path() + "\": \"" + ctaButton->Path() +
                           "\" has no Button");
  }
  ctaButtonFill = lookup::Widget<platform::Image>(*this, ctaButton.get(), "Timer/Fill");

  result::FindProgressBar(*this, root);

  noThanksGroup_ = lookup::Object(*this, &root, "NoThanks");
  noThanksButton = lookup::Widget<platform::Button>(*this, noThanksGroup_.get(), "Button");
  if (noThanksButton)
    noThanksButton->onClick.AddListener(self, [this] { OnNoThanksButtonClicked.Invoke(); });
  // Both groups stay hidden until a render chooses between them.
  SetShown(noThanksGroup_, false);

  continueGroup_ = lookup::Object(*this, &root, "Continue");
  continueButton = lookup::Widget<platform::Button>(*this, continueGroup_.get(), "Button");
  if (continueButton)
    continueButton->onClick.AddListener(self, [this] { OnContinueButtonClicked.Invoke(); });
  SetShown(continueGroup_, false);

  newBest = lookup::Object(*this, &root, "FinalScores/NewBest");
}

void LevelComplete::SwapBack() {
  SetShown(noThanksGroup_, false);
  SetShown(continueGroup_, true);
}

void LevelComplete::Render(const Options& options) {
  // Cleared on every render, so even one without progress keys raises OnProgressAnimationEnd again
  // if the fill has already reached progressEnd.
  OnProgressAnimationEndInvoked = false;
  onProgressFullInvoked = false;
  object().SetActive(true);
  const platform::LifeHandle self = platform::LifeOf(*this);

  // A malformed value leaves everything its key drives as it was.
  if (options.Has("CtaButtonTime")) {
    if (std::optional<int> time = ReadInteger(options, "CtaButtonTime", *this)) {
      SetShown(ctaButton, true);
      ctaButtonTime = *time;
      // Holds the seconds counted so far, not a point in time; CountDown adds each frame's dt to
      // it.
      ctaButtonStartTime = 0;
      SetShown(noThanksGroup_, true);
      SetShown(continueGroup_, false);
      OnCtaButtonTimeEnd.AddListener(self, [this] { SwapBack(); });
      OnCtaButtonClicked.AddListener(self, [this] { SwapBack(); });
    }
  } else {
    // No-thanks is left as it is, so one left up by an earlier render stays beside Continue.
    SetShown(continueGroup_, true);
    SetShown(ctaButton, false);
  }

  if (std::optional<int> score = ReadInteger(options, "Score", *this)) SetScore(*score);
  if (std::optional<int> count = ReadInteger(options, "Gems", *this)) SetGems(*count);

  result::RenderProgress(*this, options);

  // Unlike a missing "Score" or "Gems", which leaves its label alone, a missing "NewBest" hides
  // the badge.
  SetShown(newBest, ReadFlag(options, "NewBest").value_or(false));
}

void LevelComplete::SetScore(int score) {
  if (scoreText) scoreText->text = std::to_string(score);
}

void LevelComplete::SetGems(int count) {
  gems = count;
  if (gemsText) gemsText->text = std::to_string(count);
}

void LevelComplete::SetTitle(std::string text) {
  if (title) title->text = std::move(text);
}

void LevelComplete::SetProgress(std::string start, std::string end, std::string level,
                                std::string nextLevel) {
  // The fills stay text up to here because the shared helper parses them and reports a malformed
  // one.
  result::SetProgress(*this, start, end, std::move(level), std::move(nextLevel));
}

void LevelComplete::GiveGems() {
  // With nothing to hand out the end is raised at once, inside this call, and OnGivingGems is
  // skipped.
  if (gems <= 0) {
    OnGiveGemsEnded.Invoke();
    return;
  }
  OnGivingGems.Invoke(gems);
  // The two routines do not wait for each other. At the default speeds 20 gems need about 2 s to
  // reach 0 on the label, yet OnGiveGemsEnded comes after about 1.5 s.
  StartRoutine(CountDownGems(gems));
  StartRoutine(GiveGemsDelay(afterConttinueDelay));
}

platform::Routine LevelComplete::CountDownGems(int n) {
  // Zero is included: for 3 gems the label shows 3, 2, 1, 0. Only the label changes; the gems
  // field keeps the full amount.
  while (n >= 0) {
    if (gemsText) gemsText->text = std::to_string(n);
    --n;
    co_await platform::WaitForSeconds(gemsCountDownSpeed);
  }
}

platform::Routine LevelComplete::GiveGemsDelay(float delay) {
  co_await platform::WaitForSeconds(delay);
  OnGiveGemsEnded.Invoke();
}

void LevelComplete::Update() {
  const float dt = engine().time().deltaTime();
  // The CTA timer stands still while the bar is filling, so its seconds start after the animation.
  if (result::ProgressFrame(*this, dt)) return;

  // With ctaButtonTime 5, two counted seconds leave the fill at 3/5 = 0.6.
  if (Shown(ctaButton) && result::FillOf(ctaButtonFill) > 0) {
    result::CountDown(ctaButtonFill, ctaButtonStartTime, ctaButtonTime, dt);
  } else if (Shown(ctaButton)) {
    // Reached on the frame after the fill hits 0. Listeners, SwapBack among them, run while the
    // CTA is still shown; hiding it afterwards keeps this branch from firing again.
    OnCtaButtonTimeEnd.Invoke();
    SetShown(ctaButton, false);
  }
}

void LevelComplete::Deactivate(float delay) {
  StartRoutine(deactivate(delay));
}

platform::Routine LevelComplete::deactivate(float delay) {
  return deactivation_.Run(*this, OnDeactivated, delay);
}

void LevelComplete::Describe(platform::JsonWriter& out) const {
  out.Field("gems", gems);
  out.Field("score", scoreText ? scoreText->text : std::string());
  out.Field("title", title ? title->text : std::string());
  out.Field("ctaShown", Shown(ctaButton));
  out.Field("ctaButtonTime", ctaButtonTime);
  out.Field("ctaButtonStartTime", ctaButtonStartTime);
  out.Field("ctaFill", result::FillOf(ctaButtonFill));
  out.Field("progressStart", progressStart);
  out.Field("progressEnd", progressEnd);
  out.Field("progressT", progressT);
  out.Field("progressFill", result::FillOf(progressFill));
  out.Field("OnProgressAnimationEndInvoked", OnProgressAnimationEndInvoked);
  out.Field("onProgressFullInvoked", onProgressFullInvoked);
  out.Field("newBest", Shown(newBest));
}

}  // namespace Canvases
