#include "board/drag_and_drop.h"

#include "board/shape.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/physics.h"
#include "platform/scene_object.h"

void DragAndDrop::Update() {
  auto& input = engine().input();
  // A press and a release in the same frame count as a press only.
  if (input.GetMouseButtonDown(0)) {
    shape = GetSelection();
    if (Shape* s = shape.get()) s->Drag();
  } else if (input.GetMouseButtonUp(0)) {
    if (Shape* s = shape.get()) s->Drop();
  }
}

Shape* DragAndDrop::GetSelection() const {
  platform::Camera* camera = engine().mainCamera();
  if (!camera) return nullptr;
  platform::Ray ray = camera->ScreenPointToRay(engine().input().mousePosition());
  auto hit = engine().physics().Raycast(ray, kPickDistance);
  // Only the hit object itself: a placed shape's boxes lie below no collider of their own.
  return hit ? hit->object->GetComponent<Shape>() : nullptr;
}

void DragAndDrop::Describe(platform::JsonWriter& out) const {
  if (Shape* s = shape.get())
    out.Field("shape", s->object().Path());
  else
    out.Key("shape").Null();
}
