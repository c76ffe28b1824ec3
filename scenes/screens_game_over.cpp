/*
 * Builds the game-over screen from the shared result card, with the sun and the Revive button
 * switched on. A press on Continue deactivates the screen; that listener holds the component by
 * reference, so it is tied to its life.
 */
#include "platform/life.h"
#include "scenes/common_widgets.h"
#include "scenes/screens_parts.h"
#include "screens/game_over.h"

namespace scenes {

using namespace platform;

void BuildGameOver(SceneObject& screen) {
  StretchUI(screen);
  auto& over = screen.AddComponent<Canvases::GameOver>();
  BuildResultCard(screen, {.heading = "Game Over",
                           .headingColour = theme::kRed,
                           .title = "Out of moves",
                           .sun = true,
                           .revive = true,
                           .continueButton = "ButtonContinue",
                           .continueCaption = "Try again",
                           .continueIcon = "restart"});
  over.OnContinueButtonClicked.AddListener(LifeOf(over), [&over] { over.Deactivate(0); });
}

}  // namespace scenes
