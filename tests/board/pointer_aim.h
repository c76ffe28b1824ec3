// A test's pointer on a dragged shape: where it must be for the shape to hold its first box over
// a world point (the shape hangs Shape::kPointerLift above the pointer, its boxes at the grid's
// scale), and a whole drag onto that point.
#pragma once

#include "board/grid.h"
#include "board/shape.h"
#include "board/shape_box.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/scene_object.h"
#include "tests/platform/pointer_driver.h"

namespace board_test {

inline platform::Vec3 PointerPutting(const Shape& shape, const Grid& grid, platform::Vec3 at) {
  const platform::Vec3 anchor = shape.GetBoxes().front()->object().localPosition();
  const float g = grid.object().lossyScale().x;
  return {at.x - anchor.x * g, at.y - anchor.y * g - Shape::kPointerLift, 0};
}

// Presses on the shape, moves the pointer until the shape's first box is over `at` and releases
// there, one frame each, at the screen points `camera` gives.
inline void DragOnto(platform::Engine& engine, const platform::Camera& camera, Shape& shape,
                     const Grid& grid, platform::Vec3 at, float dt) {
  auto screen = [&](platform::Vec3 world) {
    const platform::Vec3 p = camera.WorldToScreenPoint(world);
    return platform::Vec2{p.x, p.y};
  };
  pointer_driver::Press(engine, screen(shape.object().position()), dt);
  const platform::Vec2 to = screen(PointerPutting(shape, grid, at));
  pointer_driver::MoveTo(engine, to, dt);
  pointer_driver::Release(engine, to, dt);
}

}  // namespace board_test
