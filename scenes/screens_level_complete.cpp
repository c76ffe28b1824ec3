#include <string>

#include "platform/life.h"
#include "scenes/common_widgets.h"
#include "scenes/screens_parts.h"
#include "scenes/screens_theme.h"
#include "screens/level_complete.h"

namespace scenes {

using namespace platform;
namespace th = screens_theme;

void BuildLevelComplete(SceneObject& screen) {
  StretchUI(screen);
  BuildCard(screen, "Level Complete!", theme::kGreen);
  auto& complete = screen.AddComponent<Canvases::LevelComplete>();

  SceneObject& title = Centred(screen, "Title", {0, 480}, {900, 100});
  AddText(title, "Well done!", theme::kTextMedium);
  SceneObject& stars = Centred(screen, "Stars", {0, 385}, {420, 130});
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Star" + std::to_string(i);
    AddIcon(stars, name.c_str(), "star", kCentre,
            {static_cast<float>(i - 1) * 140, i == 1 ? 10.f : 0}, i == 1 ? 130 : 104, theme::kGold);
  }

  SceneObject& scores = Centred(screen, "FinalScores", {0, 130}, {900, 360});
  BuildScoreBlock(scores, 50);
  BuildGemsBlock(scores, -120);
  BuildNewBest(scores);

  SceneObject& bar = Centred(screen, "ProgressBar", {0, -90}, {820, th::kBarHeight});
  BuildProgressBar(bar, 0);

  BuildCta(screen, -290);
  BuildGroupButton(screen, "Continue", "Button", -480, th::kContinueSize, th::kContinueButton,
                   "Continue", theme::kTextLarge, "play");
  // Below Continue: after a CTA render the two may stand together.
  BuildGroupButton(screen, "NoThanks", "Button", -620, th::kNoThanksSize, th::kNoThanksButton,
                   "No thanks", theme::kTextSmall);

  complete.OnContinueButtonClicked.AddListener(LifeOf(complete),
                                               [&complete] { complete.Deactivate(0); });
}

}  // namespace scenes
