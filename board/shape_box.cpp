/*
 * Repeats the parent shape's placed, dropped and selected events as the box's own, and tells the
 * shape that keeps its layout whenever the box moves or changes activity. The two links are
 * separate: one is looked up at start for the relays, the other is checked on every notice, so a
 * box with neither still works alone.
 */
#include "board/shape_box.h"

#include "board/shape.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"

void ShapeBox::Start() {
  parentShape = object().GetComponentInParent<Shape>();
  if (!parentShape) return;
  auto life = platform::LifeOf(*this);
  parentShape->OnShapePlaced.AddListener(life, [this] { OnShapePlaced.Invoke(); });
  parentShape->OnShapeDropped.AddListener(life, [this] { OnShapeDropped.Invoke(); });
  parentShape->OnShapeSelected.AddListener(life, [this] { OnShapeSelected.Invoke(); });
}

void ShapeBox::Place(platform::Vec3 position, platform::Quat rotation) {
  object().SetPosition({position.x, position.y, kPlacedDepth});
  object().SetRotation(rotation);
  // Raised after the move, so listeners find the box already at its new position and rotation.
  OnBoxPlaced.Invoke();
}

void ShapeBox::OnObjectMoved() {
  if (Shape* shape = layoutOwner_.get()) shape->BoxMoved();
}

void ShapeBox::OnActivityChanged() {
  if (Shape* shape = layoutOwner_.get()) shape->BoxMoved();
}

void ShapeBox::Blast() {
  OnBoxBlasted.Invoke();
}

void ShapeBox::DelayedDestroy(float seconds) {
  StartRoutine(destroyAfter(seconds));
}

platform::Routine ShapeBox::destroyAfter(float seconds) {
  co_await platform::WaitForSeconds(seconds);
  platform::Destroy(object());
}

void ShapeBox::Describe(platform::JsonWriter& out) const {
  if (parentShape)
    out.Field("parentShape", parentShape->object().Path());
  else
    out.Key("parentShape").Null();
}
