#include "scenes/registry.h"

#include "scenes/board_scene.h"
#include "scenes/common_demo.h"
#include "scenes/effects_playground.h"

namespace scenes {

void RegisterAll(platform::SceneManager& manager) {
  // One line per scene.
  manager.Register("Demo", BuildDemo);
  manager.Register("Board", BuildBoardScene);
  manager.Register("Effects", effects_scene::BuildEffects);
}

const char* DefaultScene() {
  return "Demo";
}

}  // namespace scenes
