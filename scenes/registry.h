// Every scene of the game, registered by name.
#pragma once

#include "platform/scene.h"

namespace scenes {

void RegisterAll(platform::SceneManager& manager);
// The scene the game opens when none is named.
const char* DefaultScene();

}  // namespace scenes
