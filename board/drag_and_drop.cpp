#include "board/drag_and_drop.h"

#include "board/shape.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/physics.h"
#include "platform/scene_object.h"

void DragAndDrop::Update() {
  auto& input = engine().input();
  const bool down = input.GetMouseButtonDown(0);
  const bool up = input.GetMouseButtonUp(0);
  // Both in one frame: the button's state now tells their order. Held, the release ended the
  // earlier press and this press begins a drag; up, the press was let go at once (a quick tap, a
  // touchpad's tap-to-click, a slow frame) and the piece goes back as after any release.
  const bool releaseFirst = down && up && input.GetMouseButton(0);
  if (up && releaseFirst) Release();
  if (down) {
    shape = GetSelection();
    if (Shape* s = shape.get()) s->Drag();
  }
  if (up && !releaseFirst) Release();
}

void DragAndDrop::Release() {
  if (Shape* s = shape.get()) s->Drop();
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
