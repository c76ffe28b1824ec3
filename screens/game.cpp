/*
 * Fills the play display from options and animates its progress bar. Render and the setters write
 * the labels at once, while UpdateProgress only records where the fill starts and should end and
 * restarts a timer. Update then moves the fill a little each frame until that timer reaches 1.
 * Widgets the scene lacks are left alone.
 */
#include "screens/game.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"
#include "screens/child_lookup.h"
#include "screens/option_parse.h"

namespace Canvases {

namespace {
// The glide timer is summed frame by frame in floats; sixty frames of 1/60 s may fall short of 1
// by a rounding step, and the glide must still end on the sixtieth frame.
constexpr float kTimerTolerance = 1e-5f;
}  // namespace

void Game::Awake() {
  scoreText = lookup::Widget<platform::Text>(*this, &object(), "Top/Score/Text");
  progressBar = lookup::Object(*this, &object(), "Top/ProgressBar");
  progressLevelText =
      lookup::Widget<platform::Text>(*this, &object(), "Top/ProgressBar/BarBg/lvlCurrent");
  progressNextLevelText =
      lookup::Widget<platform::Text>(*this, &object(), "Top/ProgressBar/BarBg/lvlNext");
  progressFill = lookup::Widget<platform::Image>(*this, &object(), "Top/ProgressBar/BarBg/Fill");
  level = lookup::Widget<platform::Text>(*this, &object(), "Top/Level");
  // Stays hidden until SetProgress is called, so a mode without progress labels shows no bar.
  if (progressBar) progressBar->SetActive(false);
}

void Game::Render(const Options& options) {
  object().SetActive(true);
  // Without a readable score the label keeps its previous text.
  if (std::optional<int> score = ReadInteger(options, "Score", *this)) SetScore(*score);
  const std::string* levelValue = options.Get("progressLevel");
  const std::string* nextLevelValue = options.Get("progressNextLevel");
  // The two labels are applied as a pair; if either is absent, the bar and both labels stay as
  // they are.
  if (levelValue && nextLevelValue) SetProgress(*levelValue, *nextLevelValue);
  if (platform::Text* label = level.get()) {
    if (const std::string* value = options.Get("level")) {
      label->object().SetActive(true);
      label->text = "Level " + *value;
    } else {
      label->object().SetActive(false);
    }
  }
}

void Game::SetProgress(std::string levelLabel, std::string nextLevelLabel) {
  if (progressBar) progressBar->SetActive(true);
  if (progressLevelText) progressLevelText->text = std::move(levelLabel);
  if (progressNextLevelText) progressNextLevelText->text = std::move(nextLevelLabel);
}

// Sets up a glide for Update to carry out. With a fill of 0.1 on screen, a call with total 12 and
// current 3 gives a target of 0.25, and half a second later the bar stands at 0.175. A total of 0
// is turned away because it would divide by zero.
void Game::UpdateProgress(int total, int current) {
  if (total == 0) {
    engine().debug().Log("Game on \"" + object().Path() +
                         "\": UpdateProgress with a total of 0; progress left unchanged");
    return;
  }
  // Starting from the fill on screen, not from the old target, keeps the bar from jumping when a
  // new call arrives in the middle of a glide.
  startFill = progressFill ? progressFill->fillAmount() : 0;
  targetFill = static_cast<float>(current) / static_cast<float>(total);
  fillTimer = 0;
}

void Game::SetScore(int score) {
  if (scoreText) scoreText->text = std::to_string(score);
}

// Does nothing once fillTimer has reached 1. A new screen has the timer and both fills at 0, so it
// holds the bar at empty during its first second unless UpdateProgress is called.
void Game::Update() {
  if (fillTimer >= 1) return;
  fillTimer += engine().time().deltaTime();
  // Snapping to exactly 1 makes this frame draw the full glide and makes the check at the top stop
  // the next one.
  if (fillTimer >= 1 - kTimerTolerance) fillTimer = 1;
  const float t = std::clamp(fillTimer, 0.0f, 1.0f);
  if (progressFill) progressFill->SetFillAmount(startFill + (targetFill - startFill) * t);
}

void Game::Deactivate(float delay) {
  StartRoutine(deactivate(delay));
}

platform::Routine Game::deactivate(float delay) {
  return deactivation_.Run(*this, OnDeactivated, delay);
}

// The level is reported as an empty string while its label is hidden, although the label may still
// hold old text.
void Game::Describe(platform::JsonWriter& out) const {
  out.Field("score", scoreText ? scoreText->text : std::string());
  out.Field("level", level && level->object().activeSelf() ? level->text : std::string());
  out.Field("progressBar", progressBar && progressBar->activeSelf());
  out.Field("fill", progressFill ? progressFill->fillAmount() : 0.0f);
  out.Field("startFill", startFill);
  out.Field("targetFill", targetFill);
  out.Field("fillTimer", fillTimer);
}

}  // namespace Canvases
