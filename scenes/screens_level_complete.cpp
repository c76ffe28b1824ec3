/*
 * Builds the level-complete screen from the shared result card with its stars, hides it on
 * Continue, and lets the card show or hide the gems row by the screen's own count.
 */
#include "platform/life.h"
#include "scenes/common_widgets.h"
#include "scenes/screens_parts.h"
#include "screens/level_complete.h"

namespace scenes {

using namespace platform;

void BuildLevelComplete(SceneObject& screen) {
  StretchUI(screen);
  auto& complete = screen.AddComponent<Canvases::LevelComplete>();
  ResultCard& card = BuildResultCard(screen, {.heading = "Level Complete!",
                                              .headingColour = theme::kGreen,
                                              .title = "Well done!",
                                              .stars = true,
                                              .continueCaption = "Continue",
                                              .continueIcon = "play"});
  // The screen never hides its gems row: it shows while there are gems to give.
  const Ref<Canvases::LevelComplete> ref(&complete);
  // Asked on each update of the card. Holding a Ref makes a component that is gone count as no
  // gems, so the row hides.
  card.gemsGiven = [ref] { return ref && ref->gems > 0; };
  complete.OnContinueButtonClicked.AddListener(LifeOf(complete),
                                               [&complete] { complete.Deactivate(0); });
}

}  // namespace scenes
