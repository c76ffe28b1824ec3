/*
 * Assembles the screen set on one object: first its canvas or stretch, then the component and the
 * five screens, last the link that passes gems from the game-over screen to the top panel. Both
 * BuildScreens overloads run the same builder and differ only in where "Canvas" is created.
 */
#include "scenes/screens_canvas.h"

#include "platform/engine.h"
#include "platform/life.h"
#include "platform/ui.h"
#include "scenes/screens_parts.h"
#include "screens/canvas.h"
#include "screens/game_over.h"
#include "screens/level_complete.h"
#include "screens/top_panel.h"

namespace scenes {

using namespace platform;

void BuildScreenSet(SceneObject& set) {
  const bool nested = set.parent() && set.parent()->GetComponentInParent<UICanvas>();
  if (nested)
    StretchUI(set);
  else
    set.AddComponent<UICanvas>();
  set.AddComponent<Canvases::Canvas>();

  // Drawn in this order: the head-up display over the menu, the result screens over both, and
  // the top panel over everything.
  BuildMainMenu(set.AddChild("MainMenu"));
  BuildHud(set.AddChild("Game"));
  SceneObject& over = set.AddChild("GameOver");
  BuildGameOver(over);
  SceneObject& complete = set.AddChild("LevelComplete");
  BuildLevelComplete(complete);
  SceneObject& top = set.AddChild("TopPanel");
  BuildTopPanel(top);

  auto& panel = *top.GetComponent<Canvases::TopPanel>();
  const LifeHandle panelLife = LifeOf(panel);
  // Tied to the life of the panel, not of the game-over screen, since the panel is what the
  // listener holds by reference.
  over.GetComponent<Canvases::GameOver>()->OnGivingGems.AddListener(
      panelLife, [&panel](int gems) { panel.BoostGems(gems); });
}

SceneObject& BuildScreens(Scene& scene) {
  return scene.InstantiateRoot(BuildScreenSet, "Canvas");
}

SceneObject& BuildScreens(SceneObject& parent) {
  return parent.Instantiate(BuildScreenSet, "Canvas");
}

}  // namespace scenes
