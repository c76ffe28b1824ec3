#include "board/shape.h"

#include "board/grid.h"
#include "board/grid_box.h"
#include "board/shape_box.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/physics.h"
#include "platform/scene_object.h"

void Shape::Awake() {
  boxes.clear();
  for (ShapeBox* b : object().GetComponentsInChildren<ShapeBox>()) boxes.emplace_back(b);
  correspondingGridBoxes.assign(boxes.size(), nullptr);
}

void Shape::Start() {
  if (auto s = Grid::ScreenScale(engine())) object().SetLocalScale({*s, *s, *s});
  originScale = object().localScale();
  originPos = object().position();
  OnShapePlaced.AddListener(platform::LifeOf(*this), [this] { OnPlaced(); });
}

void Shape::Update() {
  if (!dragging) return;
  // Without a camera there is no pointer position to follow.
  if (!engine().mainCamera()) return;
  platform::Vec3 p = GetWorldPositionOnPlane(engine().input().mousePosition(), 0);
  object().SetPosition({p.x, p.y + kPointerLift, kDragDepth});
  FindCorrespondingGridBoxes();
  MarkGrid();
}

void Shape::Drag() {
  if (placed) return;
  engine().haptics().MediumImpact();
  OnShapeSelected.Invoke();
  dragging = true;
}

void Shape::Drop() {
  if (placed) return;
  dragging = false;
  if (HasPlace()) {
    Place();
    StartRoutine(invokeOnShapePlaced());
  } else {
    OnShapeDropped.Invoke();
    object().SetPosition(originPos);
    object().SetLocalScale(originScale);
  }
}

platform::Vec3 Shape::GetWorldPositionOnPlane(platform::Vec3 screenPosition, float z) const {
  platform::Camera* camera = engine().mainCamera();
  if (!camera) return {0, 0, z};
  platform::Ray ray = camera->ScreenPointToRay(screenPosition);
  platform::Plane plane({0, 0, 1}, {0, 0, z});
  float distance = 0;
  // The flag is not needed: looking along +z, the ray always meets the plane (a negative distance
  // when the plane lies behind the near plane still gives the right point).
  plane.Raycast(ray, distance);
  return ray.GetPoint(distance);
}

void Shape::FindCorrespondingGridBoxes() {
  std::vector<GridBox*> left;
  auto& physics = engine().physics();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    GridBox* found = nullptr;
    if (ShapeBox* b = boxes[i].get()) {
      platform::Vec3 from = b->object().position() - platform::Vec3{0, 0, kLookupLead};
      if (auto hit =
              physics.Raycast({from, {0, 0, 1}}, kLookupLength, platform::LayerMask(kGridLayer)))
        found = hit->object->GetComponent<GridBox>();
    }
    GridBox* before = correspondingGridBoxes[i].get();
    if (found == before) continue;
    if (before) left.push_back(before);
    correspondingGridBoxes[i] = found;
  }
  // A cell another box of this shape now covers stays lit.
  for (GridBox* g : left) {
    bool stillCovered = false;
    for (auto& entry : correspondingGridBoxes) stillCovered = stillCovered || entry.get() == g;
    if (!stillCovered) g->UnMarkBox();
  }
}

bool Shape::HasPlace() const {
  for (auto& entry : correspondingGridBoxes) {
    GridBox* g = entry.get();
    if (!g || g->isOccupied) return false;
  }
  return true;
}

void Shape::MarkGrid() {
  bool fits = HasPlace();
  for (auto& entry : correspondingGridBoxes) {
    if (GridBox* g = entry.get()) {
      if (fits)
        g->MarkBox();
      else
        g->UnMarkBox();
    }
  }
}

void Shape::Place() {
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    ShapeBox* b = boxes[i].get();
    GridBox* g = correspondingGridBoxes[i].get();
    if (!b || !g) continue;
    b->Place(g->object().position(), g->object().rotation());
    g->Occupy(*b);
  }
}

platform::Routine Shape::invokeOnShapePlaced() {
  co_await platform::WaitForSeconds(0.1f);
  OnShapePlaced.Invoke();
}

void Shape::OnPlaced() {
  if (auto* collider = object().GetComponent<platform::BoxCollider>()) collider->SetEnabled(false);
  placed = true;
  for (auto& entry : correspondingGridBoxes)
    if (GridBox* g = entry.get()) g->UnMarkBox();
}

std::vector<ShapeBox*> Shape::GetBoxes() const {
  std::vector<ShapeBox*> out;
  out.reserve(boxes.size());
  for (auto& b : boxes)
    if (ShapeBox* box = b.get()) out.push_back(box);
  return out;
}

void Shape::Describe(platform::JsonWriter& out) const {
  out.Field("dragging", dragging);
  out.Field("placed", placed);
  out.Field("size", Size());
}
