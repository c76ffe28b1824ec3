// The builders of the screen set's five screens, one file each (screens_main_menu.cpp,
// screens_hud.cpp, screens_top_panel.cpp, screens_game_over.cpp, screens_level_complete.cpp), and
// the parts that more than one of them is made of: the progress bar, the radial countdown and the
// result screens' card. Sizes are reference pixels (screens_theme.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/life.h"
#include "platform/math.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace scenes {

// Each fills `screen` (a child of the screen set being built) with its widgets at the child names
// its screen looks up, and the screen component itself.
void BuildMainMenu(platform::SceneObject& screen);
void BuildHud(platform::SceneObject& screen);
void BuildTopPanel(platform::SceneObject& screen);
void BuildGameOver(platform::SceneObject& screen);
void BuildLevelComplete(platform::SceneObject& screen);

// "BarBg" with "Fill", "lvlCurrent" and "lvlNext", filling `bar`.
void BuildProgressBar(platform::SceneObject& bar, float fill);

// How one result screen's card differs from the other's.
struct ResultCardLook {
  std::string heading;
  platform::Color headingColour;
  std::string title;
  bool stars = false;                     // three stars under the title
  bool sun = false;                       // the glow "FinalScores"/"bgSun" behind the score
  bool revive = false;                    // the timed "Revive" button above the CTA
  const char* continueButton = "Button";  // the button's name in the "Continue" group
  std::string continueCaption;
  const char* continueIcon = nullptr;
};

// Keeps a result card compact: the rows the screen shows stand one under the other from the top of
// the card, each its own gap below the one above, hidden rows take no room, and the card is as
// tall as what it holds. The score row holds the "SCORE" caption over the number, centred in the
// sun when the sun is shown; the new-best badge sits on the sun's top, or is a row of its own
// above the score when there is no sun. Laid out every frame after the screen's own update.
class ResultCard : public platform::Component {
 public:
  struct Row {
    platform::Ref<platform::SceneObject> object;
    float height;
    float gap;
  };
  platform::Ref<platform::SceneObject> card;
  std::vector<Row> rows;  // top to bottom
  platform::Ref<platform::SceneObject> score, gems, sun, newBest;
  // For a screen that does not show and hide its gems row itself: whether it has gems to give.
  std::function<bool()> gemsGiven;

  void Layout();
  std::string_view Kind() const override { return "ResultCard"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Update() override;

 private:
  float height_ = 0;
};

// The result screens' card on `screen`: the backdrop, the card with its heading and title, the
// score block ("FinalScores" with "Score", "Gems", "NewBest" and, with a sun, "bgSun"), the
// "ProgressBar", the timed buttons ("Revive", "CtaButton") and the "Continue" and "NoThanks"
// groups, all at the child names the screens look up, laid out by a ResultCard. Call after adding
// the screen's component, so the card is laid out after the screen's own update.
ResultCard& BuildResultCard(platform::SceneObject& screen, const ResultCardLook& look);

}  // namespace scenes
