#include "board/shape.h"

#include <cmath>

#include "board/board_layout.h"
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
  for (ShapeBox* b : object().GetComponentsInChildren<ShapeBox>()) {
    boxes.emplace_back(b);
    b->layoutOwner_ = this;
  }
  layoutKept_ = false;
  correspondingGridBoxes.assign(boxes.size(), nullptr);
}

void Shape::Start() {
  if (auto* layout = object().GetComponentInParent<BoardLayout>()) {
    const float s = layout->ScreenScale();
    object().SetLocalScale({s, s, s});
  }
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
  if (placed || placing) return;
  engine().haptics().MediumImpact();
  OnShapeSelected.Invoke();
  dragging = true;
}

void Shape::Drop() {
  if (placed || placing) return;
  dragging = false;
  if (HasPlace()) {
    placing = true;
    Place();
    StartRoutine(invokeOnShapePlaced());
  } else {
    OnShapeDropped.Invoke();
    GoHome();
  }
}

void Shape::ReturnToTray() {
  if (!dragging) return;
  dragging = false;
  for (auto& entry : correspondingGridBoxes)
    if (GridBox* g = entry.get()) g->UnMarkBox();
  OnShapeDropped.Invoke();
  GoHome();
}

// Back to the tray place, at the tray size: this also undoes whatever a reaction to
// OnShapeSelected did to the piece's size. What the drag found below it is forgotten, so that
// only a lookup of the next drag can decide where a release places it (a press and a release in
// one frame find nothing and bring the piece back).
void Shape::GoHome() {
  object().SetPosition(originPos);
  object().SetLocalScale(originScale);
  for (auto& entry : correspondingGridBoxes) entry = nullptr;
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
  // Each box looking for itself would, on the line between two cells, pick either neighbour, and
  // two boxes could pick the same cell: the piece would be lit and placed with a hole. One box
  // decides and the layout gives the rest, so what is lit is what a release places.
  std::vector<GridBox*> found(boxes.size(), nullptr);
  ShapeBox* anchor = boxes.empty() ? nullptr : boxes.front().get();
  const auto& offsets = CellOffsets();
  if (anchor && offsets && offsets->size() == boxes.size() && board::Distinct(*offsets)) {
    platform::Vec3 from = anchor->object().position() - platform::Vec3{0, 0, kLookupLead};
    GridBox* first = nullptr;
    if (auto hit = engine().physics().Raycast({from, {0, 0, 1}}, kLookupLength,
                                              platform::LayerMask(kGridLayer)))
      first = hit->object->GetComponent<GridBox>();
    if (const Grid* grid = first ? first->object().GetComponentInParent<Grid>() : nullptr)
      for (std::size_t i = 0; i < boxes.size(); ++i) found[i] = grid->BoxAt(*first, (*offsets)[i]);
  }

  std::vector<GridBox*> left;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    GridBox* before = correspondingGridBoxes[i].get();
    if (found[i] == before) continue;
    if (before) left.push_back(before);
    correspondingGridBoxes[i] = found[i];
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
  placing = false;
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

const std::optional<board::Layout>& Shape::CellOffsets() const {
  // A box tells of every change to its world placement once that placement has been read, so the
  // kept reading holds while no box spoke. Every box's placement is read below (which also brings
  // the shape's and its ancestors' up to date); the tray size is a plain field and is compared.
  // A box that is not active is not trusted to tell of its destruction: with one among them the
  // shape reads its boxes at every question.
  if (layoutKept_ && layoutStarted_ == started() && layoutOriginScale_ == originScale.x)
    return layout_;
  // A drag enlarges the piece to the grid's cell size (scene data), and a release that places it
  // keeps that size; the tray size is the one at start, so the scale since then is the stretch.
  float unitsPerCell = 1.0f;
  if (started() && originScale.x > 0) {
    const float k = object().localScale().x / originScale.x;
    if (std::isfinite(k) && k > 0) unitsPerCell = k;
  }
  thread_local std::vector<platform::Vec3> points;
  points.clear();
  bool allActive = true;
  for (const auto& b : boxes)
    if (const ShapeBox* box = b.get()) {
      points.push_back(box->object().position());
      allActive = allActive && box->object().activeInHierarchy();
    }
  if (!layout_) layout_.emplace();
  if (!board::ReadLayout(points, unitsPerCell, *layout_)) layout_.reset();
  layoutKept_ = allActive;
  layoutStarted_ = started();
  layoutOriginScale_ = originScale.x;
  return layout_;
}

void Shape::Describe(platform::JsonWriter& out) const {
  out.Field("dragging", dragging);
  out.Field("placed", placed);
  out.Field("size", Size());
}
