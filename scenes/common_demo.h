// "Demo": a small scene that exercises the engine (camera, colliders, a button, a label, a
// routine).
#pragma once

#include "platform/scene.h"

namespace scenes {

void BuildDemo(platform::Scene& scene);

}  // namespace scenes
