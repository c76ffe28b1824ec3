// 3D models inside UI rectangles: the mesh renderers below a UI object are drawn together as a
// small lit model with a perspective projection, framed to fit the object's rectangle (for example
// the store's item preview).
#pragma once

#include <cstdint>

#include "app/sdl_draw_list.h"

namespace app {

// Everything that decides the model's pixels.
std::uint64_t ModelHash(platform::SceneObject& anchor, const UIStyle& style);
void DrawModel(Painter& painter, platform::SceneObject& anchor, const UIStyle& style);

}  // namespace app
