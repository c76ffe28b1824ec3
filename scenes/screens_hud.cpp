#include "scenes/common_widgets.h"
#include "scenes/screens_parts.h"
#include "scenes/screens_theme.h"
#include "screens/game.h"

namespace scenes {

using namespace platform;
namespace th = screens_theme;

void BuildHud(SceneObject& screen) {
  StretchUI(screen);
  // A canvas of its own that stands in the world, so a dragged piece passes over it; under the
  // rest of the set for clicks.
  auto& canvas = screen.AddComponent<UICanvas>();
  canvas.sortOrder = th::kHudSortOrder;
  canvas.inWorld = true;
  canvas.planeDepth = th::kHudDepth;
  screen.AddComponent<Canvases::Game>();
  SceneObject& top =
      Box(screen, "Top", {0.5f, 1}, {0, -th::kTopBand - th::kHudSize.y / 2}, th::kHudSize);
  AddImage(top, Color::Hex(0x000000, 0.25f), ImageShape::RoundedRect, 40);

  SceneObject& score = Box(top, "Score", {0.5f, 1}, {0, -70}, {480, 120});
  AddText(Stretched(score, "Text"), "0", 104, theme::kGold);
  SceneObject& level = Box(top, "Level", {0, 1}, {150, -70}, {260, 80});
  AddText(level, "Level 1", theme::kTextSmall, theme::kTextDim);

  SceneObject& bar = Box(top, "ProgressBar", {0.5f, 0}, {0, 55}, {840, th::kBarHeight});
  BuildProgressBar(bar, 0);
}

}  // namespace scenes
