/*
 * Drives the game over screen: timed offers, then the way out, with an optional gem payout. Render
 * reads the options, shows or hides each part and starts the offer timers; Update runs those
 * timers down and raises an event when one ends. While an offer is open the player sees No thanks,
 * and SwapBack replaces it with Continue once the offer is taken or runs out. Either exit button
 * may start the gem countdown before it reports the click. Progress bar work goes to the helpers
 * in the result namespace.
 */
#include "screens/game_over.h"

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

void GameOver::Awake() {
  const platform::LifeHandle self = platform::LifeOf(*this);
  platform::SceneObject& root = object();

  bgSun = lookup::Object(*this, &root, "FinalScores/bgSun");
  title = lookup::Widget<platform::Text>(*this, &root, "Title");
  scoreObject = lookup::Object(*this, &root, "FinalScores/Score");
  if (scoreObject) {
    scoreText = scoreObject->GetComponent<platform::Text>();
    if (!scoreText)
      engine().debug().Log("GameOver on \"" + root.Path() + "\": \"" + scoreObject->Path() +
                           "\" has no Text");
  }
  gemsObject = lookup::Object(*this, &root, "FinalScores/Gems");
  gemsText = lookup::Widget<platform::Text>(*this, gemsObject.get(), "Text");
  ctaButton = lookup::Object(*this, &root, "CtaButton");
  ctaButtonFill = lookup::Widget<platform::Image>(*this, ctaButton.get(), "Timer/Fill");

  if (ctaButton) {
    if (auto* button = ctaButton->GetComponent<platform::Button>())
      button->onClick.AddListener(self, [this] {
        // Hiding the button also stops its timer, since Update counts only while it is shown, so
        // OnCtaButtonTimeEnd does not follow a click.
        SetShown(ctaButton, false);
        OnCtaButtonClicked.Invoke();
      });
    else
      engine().debug().Log("GameOver on \"" + root.Path() + "\": \"" + ctaButton->Path() +
                           "\" has no Button");
  }

  noThanksGroup_ = lookup::Object(*this, &root, "NoThanks");
  noThanksButton = lookup::Widget<platform::Button>(*this, noThanksGroup_.get(), "Button");
  if (noThanksButton)
    noThanksButton->onClick.AddListener(self, [this] {
      // The payout starts first and the click is reported right after it, without waiting for the
      // countdown. An owner that must wait for the gems to finish has to listen for
      // OnGiveGemsEnded. With no gems to give, that event comes before the click event.
      if (shouldGiveGems) {
        GiveGems();
        OnNoThanksButtonWithGemsClicked.Invoke();
      } else {
        OnNoThanksButtonClicked.Invoke();
      }
    });
  SetShown(noThanksGroup_, false);

  continueGroup_ = lookup::Object(*this, &root, "Continue");
  continueButton = lookup::Widget<platform::Button>(*this, continueGroup_.get(), "ButtonContinue");
  if (continueButton)
    continueButton->onClick.AddListener(self, [this] {
      if (shouldGiveGems) {
        GiveGems();
        OnContinueButtonWithGemsClicked.Invoke();
      } else {
        OnContinueButtonClicked.Invoke();
      }
    });
  SetShown(continueGroup_, false);

  reviveButton = lookup::Object(*this, &root, "Revive");
  reviveButtonFill = lookup::Widget<platform::Image>(*this, reviveButton.get(), "Panel/fill");
  // The Revive stays up and keeps counting when pressed.
  if (auto* button = lookup::Widget<platform::Button>(*this, reviveButton.get(), "ButtonRevive"))
    button->onClick.AddListener(self, [this] { OnReviveButtonClicked.Invoke(); });

  result::FindProgressBar(*this, root);

  newBest = lookup::Object(*this, &root, "FinalScores/NewBest");
}

// Ends the offer state. Calling it again changes nothing further, so it does not matter whether a
// click or a timeout comes first.
void GameOver::SwapBack() {
  SetShown(noThanksGroup_, false);
  SetShown(continueGroup_, true);
}

void GameOver::Render(const Options& options) {
  OnProgressAnimationEndInvoked = false;
  onProgressFullInvoked = false;
  object().SetActive(true);
  ctaButtonTime = 3;
  const platform::LifeHandle self = platform::LifeOf(*this);

  // A malformed value leaves everything its key drives as it was.
  const bool hasCta = options.Has("CtaButtonTime");
  // Tests that the key is present, not that its value can be read. A malformed time therefore
  // still counts as an offer further down and keeps SwapBack from running there.
  if (hasCta) {
    if (std::optional<int> time = ReadInteger(options, "CtaButtonTime", *this)) {
      SetShown(ctaButton, true);
      ctaButtonTime = *time;
      ctaButtonStartTime = 0;
      SetShown(noThanksGroup_, true);
      SetShown(continueGroup_, false);
      OnCtaButtonTimeEnd.AddListener(self, [this] { SwapBack(); });
      OnCtaButtonClicked.AddListener(self, [this] { SwapBack(); });
    }
  } else {
    SetShown(ctaButton, false);
  }

  const bool hasRevive = options.Has("ReviveButtonTime");
  if (hasRevive) {
    if (std::optional<int> time = ReadInteger(options, "ReviveButtonTime", *this)) {
      SetShown(reviveButton, true);
      reviveButtonTime = *time;
      reviveButtonStartTime = 0;
      SetShown(noThanksGroup_, true);
      SetShown(continueGroup_, false);
      OnReviveButtonTimeEnd.AddListener(self, [this] { SwapBack(); });
      OnReviveButtonClicked.AddListener(self, [this] { SwapBack(); });
    }
  } else {
    SetShown(reviveButton, false);
  }

  // With no offer to wait for, Continue is available at once.
  if (!hasCta && !hasRevive) SwapBack();

  // The sun behind the results is shared by score and gems. Either readable value switches it on,
  // and it goes off further down only when both keys are absent.
  const bool hasScore = options.Has("Score");
  if (hasScore) {
    if (std::optional<int> score = ReadInteger(options, "Score", *this)) {
      SetShown(bgSun, true);
      SetShown(scoreObject, true);
      SetScore(*score);
    }
  } else {
    SetShown(scoreObject, false);
  }

  const bool hasGems = options.Has("Gems");
  if (hasGems) {
    if (std::optional<int> count = ReadInteger(options, "Gems", *this)) {
      SetShown(bgSun, true);
      SetShown(gemsObject, true);
      SetGems(*count);
    }
  } else {
    SetShown(gemsObject, false);
  }

  if (platform::Text* label = title.get()) {
    if (const std::string* value = options.Get("Title")) {
      label->object().SetActive(true);
      SetTitle(*value);
    } else {
      label->object().SetActive(false);
    }
  }

  if (!hasGems && !hasScore) SetShown(bgSun, false);

  // When the flag yields no value, the choice from the previous render stays in force. NewBest
  // differs: without a value its badge is hidden.
  if (std::optional<bool> give = ReadFlag(options, "ShouldGiveGems")) shouldGiveGems = *give;

  result::RenderProgress(*this, options);

  SetShown(newBest, ReadFlag(options, "NewBest").value_or(false));
}

void GameOver::SetScore(int score) {
  if (scoreText) scoreText->text = std::to_string(score);
}

// Keeps the number as well as showing it, because GiveGems pays out from the field and not from
// the label.
void GameOver::SetGems(int count) {
  gems = count;
  if (gemsText) gemsText->text = std::to_string(count);
}

void GameOver::SetTitle(std::string text) {
  if (title) title->text = std::move(text);
}

void GameOver::SetProgress(std::string start, std::string end, std::string level,
                           std::string nextLevel) {
  result::SetProgress(*this, start, end, std::move(level), std::move(nextLevel));
}

// Announces the whole amount once, then lets the label count down. The routine gets its own copy
// of the count, so a later SetGems does not change a countdown under way. With zero or fewer gems
// it raises only OnGiveGemsEnded, so a listener waiting for the end still hears it.
void GameOver::GiveGems() {
  if (gems <= 0) {
    OnGiveGemsEnded.Invoke();
    return;
  }
  OnGivingGems.Invoke(gems);
  StartRoutine(CountDownGems(gems));
}

// Shows each number down to and including 0 and waits after each. For 3 gems the label reads 3, 2,
// 1, 0, and OnGiveGemsEnded comes after the fourth wait, so the 0 stays up for one full step
// before the end is reported.
platform::Routine GameOver::CountDownGems(int n) {
  for (;;) {
    if (n < 0) {
      OnGiveGemsEnded.Invoke();
      co_return;
    }
    if (gemsText) gemsText->text = std::to_string(n);
    --n;
    co_await platform::WaitForSeconds(gemsCountDownSpeed);
  }
}

void GameOver::Update() {
  const float dt = engine().time().deltaTime();
  // A true result takes the whole frame, so both offer timers stand still meanwhile.
  if (result::ProgressFrame(*this, dt)) return;

  // One branch runs per frame, so the offers count one after the other, never together. With both
  // shown, the CtaButton's fill runs out first, then the Revive's. The Revive's end is reported on
  // a following frame, and the CtaButton's only after the Revive is hidden. With a single offer,
  // its end likewise comes on a frame after the one that emptied its fill.
  if (Shown(ctaButton) && result::FillOf(ctaButtonFill) > 0) {
    result::CountDown(ctaButtonFill, ctaButtonStartTime, ctaButtonTime, dt);
  } else if (Shown(reviveButton) && result::FillOf(reviveButtonFill) > 0) {
    result::CountDown(reviveButtonFill, reviveButtonStartTime, reviveButtonTime, dt);
  } else if (Shown(reviveButton)) {
    // Listeners run while the button is still shown. Hiding it afterwards is what keeps the event
    // from being raised again on the next frame.
    OnReviveButtonTimeEnd.Invoke();
    SetShown(reviveButton, false);
  } else if (Shown(ctaButton)) {
    OnCtaButtonTimeEnd.Invoke();
    SetShown(ctaButton, false);
  }
}

void GameOver::Deactivate(float delay) {
  StartRoutine(deactivate(delay));
}

platform::Routine GameOver::deactivate(float delay) {
  return deactivation_.Run(*this, OnDeactivated, delay);
}

// Score is read back from its label, so it is empty when the scene has no such label. The fills
// are taken from the images, while the times beside them are the values the countdown works with.
void GameOver::Describe(platform::JsonWriter& out) const {
  out.Field("shouldGiveGems", shouldGiveGems);
  out.Field("gems", gems);
  out.Field("score", scoreText ? scoreText->text : std::string());
  out.Field("ctaShown", Shown(ctaButton));
  out.Field("ctaButtonTime", ctaButtonTime);
  out.Field("ctaButtonStartTime", ctaButtonStartTime);
  out.Field("ctaFill", result::FillOf(ctaButtonFill));
  out.Field("reviveShown", Shown(reviveButton));
  out.Field("reviveButtonTime", reviveButtonTime);
  out.Field("reviveButtonStartTime", reviveButtonStartTime);
  out.Field("reviveFill", result::FillOf(reviveButtonFill));
  out.Field("progressStart", progressStart);
  out.Field("progressEnd", progressEnd);
  out.Field("progressT", progressT);
  out.Field("progressFill", result::FillOf(progressFill));
  out.Field("OnProgressAnimationEndInvoked", OnProgressAnimationEndInvoked);
  out.Field("onProgressFullInvoked", onProgressFullInvoked);
  out.Field("newBest", Shown(newBest));
}

}  // namespace Canvases
