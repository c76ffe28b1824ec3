// The UI's part of a frame: each canvas's widgets in hierarchy order (images as looks, text as
// rendered lines, 3D models), with the group alpha and the pressed and disabled button looks.
#pragma once

#include <set>
#include <vector>

#include "app/sdl_draw_list.h"
#include "app/sdl_text.h"

namespace platform {
class UICanvas;
}

namespace app {

struct UIContext {
  TextCache& text;
  std::vector<DrawItem>& out;
  std::set<const platform::SceneObject*> models;  // anchors whose model is already listed
};

// Adds the items of one canvas (and none of the canvases nested in it) to ctx.out.
void CanvasItems(platform::UICanvas& canvas, UIContext& ctx);

}  // namespace app
