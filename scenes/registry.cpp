#include "scenes/registry.h"

#include "scenes/common_demo.h"

namespace scenes {

void RegisterAll(platform::SceneManager& manager) {
  // One line per scene.
  manager.Register("Demo", BuildDemo);
}

const char* DefaultScene() {
  return "Demo";
}

}  // namespace scenes
