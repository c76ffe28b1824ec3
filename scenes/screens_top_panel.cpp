/*
 * Builds the strip along the top edge that shows the best score and the gems, each as an icon and
 * a number in a pill. The panel component finds its widgets by child name, so names here and there
 * must change together.
 */
#include "scenes/common_widgets.h"
#include "scenes/screens_parts.h"
#include "scenes/screens_theme.h"
#include "screens/top_panel.h"

namespace scenes {

using namespace platform;
namespace th = screens_theme;

void BuildTopPanel(SceneObject& screen) {
  // The band runs along the whole top edge; its two pills stay together around the middle.
  UIRect& band = PlaceUI(screen, {0.5f, 1}, {0, -th::kTopBand / 2}, {0, th::kTopBand});
  // PlaceUI was given a width of 0, so anchoring to both side edges makes the band exactly as wide
  // as its parent.
  band.anchorMin.x = 0;
  band.anchorMax.x = 1;
  AddImage(screen, th::kTopPanelBackground, ImageShape::Rect).raycastTarget = true;
  auto& panel = screen.AddComponent<Canvases::TopPanel>();
  panel.gemsBoostSpeed = th::kGemsBoostSpeed;

  SceneObject& best = Box(screen, "Highscore", kCentre, {-270, -10}, th::kPillSize);
  AddImage(best, th::kPill, ImageShape::RoundedRect, 75);
  AddIcon(best, "Icon", "trophy", {0, 0.5f}, {80, 0}, 96, theme::kGold);
  SceneObject& bestText = Stretched(best, "Text");
  // The icon, 96 wide and centred at 80, ends at 128, so the number's box starts 22 clear of it.
  bestText.GetComponent<UIRect>()->offsetMin.x = 150;
  AddText(bestText, "0", theme::kTextLarge);

  SceneObject& gems = Box(screen, "Gems", kCentre, {270, -10}, th::kPillSize);
  AddImage(gems, th::kPill, ImageShape::RoundedRect, 75);
  AddIcon(gems, "Icon", "gem", {0, 0.5f}, {80, 0}, 96, theme::kCyan);
  SceneObject& gemsText = Stretched(gems, "Text");
  gemsText.GetComponent<UIRect>()->offsetMin.x = 150;
  AddText(gemsText, "0", theme::kTextLarge);
}

}  // namespace scenes
