// The board's pointer input: a press picks the shape under the pointer and starts its drag, the
// release ends it; a press and a release seen in one frame are both handled, in their order.
// Following the pointer and placing are the shape's own work. The board switches this component off
// when its game ends, which stops all input to that board.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/life.h"

class Shape;

class DragAndDrop : public platform::Component {
 public:
  // How far the pick ray reaches from the camera.
  static constexpr float kPickDistance = 50.0f;

  // The shape picked by the latest press; none if it hit no shape. Kept after the drop. Weak: the
  // tray's Clear may destroy it between press and release.
  platform::Ref<Shape> shape;

  // The shape whose own object holds the nearest collider under the pointer, or none.
  Shape* GetSelection() const;

  std::string_view Kind() const override { return "DragAndDrop"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Update() override;

 private:
  void Release();
};
