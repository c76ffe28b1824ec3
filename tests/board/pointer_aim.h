// Where a test's pointer must be for a dragged shape to hold its first box over a world point: the
// shape hangs Shape::kPointerLift above the pointer, its boxes at the grid's scale.
#pragma once

#include "board/grid.h"
#include "board/shape.h"
#include "board/shape_box.h"
#include "platform/math.h"
#include "platform/scene_object.h"

namespace board_test {

inline platform::Vec3 PointerPutting(const Shape& shape, const Grid& grid, platform::Vec3 at) {
  const platform::Vec3 anchor = shape.GetBoxes().front()->object().localPosition();
  const float g = grid.object().lossyScale().x;
  return {at.x - anchor.x * g, at.y - anchor.y * g - Shape::kPointerLift, 0};
}

}  // namespace board_test
