#include "platform/life.h"
#include "scenes/common_widgets.h"
#include "scenes/screens_parts.h"
#include "scenes/screens_theme.h"
#include "screens/game_over.h"

namespace scenes {

using namespace platform;
namespace th = screens_theme;

void BuildGameOver(SceneObject& screen) {
  StretchUI(screen);
  BuildCard(screen, "Game Over", theme::kRed);
  auto& over = screen.AddComponent<Canvases::GameOver>();

  SceneObject& title = Centred(screen, "Title", {0, 480}, {900, 100});
  AddText(title, "Out of moves", theme::kTextMedium);

  SceneObject& scores = Centred(screen, "FinalScores", {0, 200}, {900, 420});
  SceneObject& sun = Centred(scores, "bgSun", {0, 0}, {600, 600});
  AddImage(sun, th::kSunHalo, ImageShape::Circle);
  AddImage(Stretched(sun, "Core", 90), th::kSun, ImageShape::Circle);
  BuildScoreBlock(scores, 70);
  BuildGemsBlock(scores, -130);
  BuildNewBest(scores);

  SceneObject& bar = Centred(screen, "ProgressBar", {0, -60}, {820, th::kBarHeight});
  BuildProgressBar(bar, 0);

  SceneObject& revive = Centred(screen, "Revive", {0, -240}, th::kTimedButtonSize);
  SceneObject& reviveButton = Stretched(revive, "ButtonRevive");
  MakeButton(reviveButton, th::kReviveButton, "Revive", theme::kTextMedium, "heart", 100);
  LeaveRoomRight(reviveButton, 160);
  // The countdown sits over the button's right end and lets presses through to it.
  SceneObject& timer = Box(revive, "Panel", {1, 0.5f}, {-85, 0}, {130, 130});
  BuildTimer(timer, "fill");

  BuildCta(screen, -430);
  BuildGroupButton(screen, "Continue", "ButtonContinue", -610, th::kContinueSize,
                   th::kContinueButton, "Try again", theme::kTextLarge, "restart");
  BuildGroupButton(screen, "NoThanks", "Button", -610, th::kNoThanksSize, th::kNoThanksButton,
                   "No thanks", theme::kTextSmall);

  over.OnContinueButtonClicked.AddListener(LifeOf(over), [&over] { over.Deactivate(0); });
}

}  // namespace scenes
