// The builders of the screen set's five screens, one file each (screens_main_menu.cpp,
// screens_hud.cpp, screens_top_panel.cpp, screens_game_over.cpp, screens_level_complete.cpp), and
// the parts that more than one of them is made of: the progress bar, the radial countdown and the
// result screens' card, score and gems blocks, new-best badge and buttons. Sizes are reference
// pixels (screens_theme.h).
#pragma once

#include <string>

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
// Keeps a button's caption clear of a countdown at its right end.
void LeaveRoomRight(platform::SceneObject& button, float px);
// A radial countdown: a dark disc with the full `fillName` pie over it, inside `timer`.
platform::Image& BuildTimer(platform::SceneObject& timer, const char* fillName);

// The result screens' backdrop, card and heading.
void BuildCard(platform::SceneObject& screen, const std::string& heading,
               platform::Color headingColour);
// "Gems" with its "Icon" and "Text", inside "FinalScores".
void BuildGemsBlock(platform::SceneObject& scores, float y);
void BuildNewBest(platform::SceneObject& scores);
// "Score" with the label on the object itself and a caption above it, inside "FinalScores".
void BuildScoreBlock(platform::SceneObject& scores, float y);
// The CTA: the button on "CtaButton" itself, with its countdown at "Timer"/"Fill".
void BuildCta(platform::SceneObject& screen, float y);
// A group `name` holding a button `button`.
platform::Button& BuildGroupButton(platform::SceneObject& screen, const char* name,
                                   const char* button, float y, platform::Vec2 size,
                                   platform::Color colour, const std::string& caption,
                                   float fontSize, const char* icon = nullptr);

}  // namespace scenes
