/*
 * Shows two numbers as label text and lets the gem count climb step by step. The gems label is
 * itself the counter: SetGems writes it, and a running boost reads it back before each step, so a
 * value set in between becomes the new starting point.
 */
#include "screens/top_panel.h"

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"
#include "platform/wrapping.h"
#include "screens/child_lookup.h"
#include "screens/option_parse.h"

namespace Canvases {

void TopPanel::Awake() {
  highScoreText = lookup::Widget<platform::Text>(*this, &object(), "Highscore/Text");
  gemsText = lookup::Widget<platform::Text>(*this, &object(), "Gems/Text");
}

void TopPanel::Render(const Options& options) {
  object().SetActive(true);
  // A key that yields no number leaves its label unchanged.
  if (std::optional<int> score = ReadInteger(options, "HighScore", *this)) SetHighScore(*score);
  if (std::optional<int> gems = ReadInteger(options, "Gems", *this)) SetGems(*gems);
}

void TopPanel::SetHighScore(int score) {
  if (highScoreText) highScoreText->text = std::to_string(score);
}

void TopPanel::SetGems(int gems) {
  if (gemsText) gemsText->text = std::to_string(gems);
}

void TopPanel::BoostGems(int gems) {
  StartRoutine(BoostGemsIterator(gems));
}

platform::Routine TopPanel::BoostGemsIterator(int gems) {
  // Zero or a negative count ends at once. With "5" on the label, a boost of 3 shows 6
  // immediately, 7 after one wait and 8 after two; two boosts of 2 running together end at 9.
  while (gems > 0) {
    // Fetched anew on each pass because the label may vanish during the wait.
    platform::Text* label = gemsText.get();
    if (!label) co_return;
    const std::optional<int> shown = ParseInteger(label->text);
    if (!shown) {
      engine().debug().Log("TopPanel on \"" + object().Path() + "\": gems label \"" + label->text +
                           "\" is not an integer; boost ended");
      co_return;
    }
    // The label is a 32-bit counter like the others: one past the largest int wraps round.
    label->text = std::to_string(platform::WrapAdd(*shown, 1));
    --gems;
    co_await platform::WaitForSeconds(gemsBoostSpeed);
  }
}

void TopPanel::Deactivate(float delay) {
  StartRoutine(deactivate(delay));
}

platform::Routine TopPanel::deactivate(float delay) {
  return deactivation_.Run(*this, OnDeactivated, delay);
}

// A missing label is written as an empty string.
void TopPanel::Describe(platform::JsonWriter& out) const {
  out.Field("highScore", highScoreText ? highScoreText->text : std::string());
  out.Field("gems", gemsText ? gemsText->text : std::string());
  out.Field("gemsBoostSpeed", gemsBoostSpeed);
}

}  // namespace Canvases
