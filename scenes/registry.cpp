/*
 * Ties each scene name to the function that builds it and names the scene opened by default. The
 * default is a plain string that must match a registered name, so rename both together.
 */
#include "scenes/registry.h"

#include "scenes/board_scene.h"
#include "scenes/common_demo.h"
#include "scenes/effects_playground.h"
#include "scenes/main_scene.h"
#include "scenes/screens_preview.h"
#include "scenes/showcase_scene.h"

namespace scenes {

void RegisterAll(platform::SceneManager& manager) {
  // One line per scene.
  manager.Register("Demo", BuildDemo);
  manager.Register("Board", BuildBoardScene);
  manager.Register("Effects", effects_scene::BuildEffects);
  manager.Register("Showcase", BuildShowcase);
  manager.Register("Main", BuildMainScene);
  manager.Register("Screens", BuildScreensPreview);
}

const char* DefaultScene() {
  return "Main";
}

}  // namespace scenes
