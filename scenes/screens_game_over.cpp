#include "platform/life.h"
#include "scenes/common_widgets.h"
#include "scenes/screens_parts.h"
#include "screens/game_over.h"

namespace scenes {

using namespace platform;

void BuildGameOver(SceneObject& screen) {
  StretchUI(screen);
  auto& over = screen.AddComponent<Canvases::GameOver>();
  ResultCardLook look;
  look.heading = "Game Over";
  look.headingColour = theme::kRed;
  look.title = "Out of moves";
  look.sun = true;
  look.revive = true;
  look.continueButton = "ButtonContinue";
  look.continueCaption = "Try again";
  look.continueIcon = "restart";
  BuildResultCard(screen, look);
  over.OnContinueButtonClicked.AddListener(LifeOf(over), [&over] { over.Deactivate(0); });
}

}  // namespace scenes
