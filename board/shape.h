// A piece the player drags from the tray onto the grid, made of shape boxes. While dragged it
// follows the pointer, finds the grid box under each of its boxes and lights them when all are
// free; at the release it either places every box on its grid box and announces the placement a
// tenth of a second later, or goes back to its place in the tray.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "board/cell_grid.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/life.h"
#include "platform/math.h"
#include "platform/routine.h"

class GridBox;
class ShapeBox;

class Shape : public platform::Component {
 public:
  // A dragged shape floats this far above the pointer, so the finger does not hide it...
  static constexpr float kPointerLift = 3.5f;
  // ...at this depth, in front of the grid and the placed pieces.
  static constexpr float kDragDepth = -1.5f;
  // The lookup below each box starts this far towards the camera and reaches this far.
  static constexpr float kLookupLead = 10.0f;
  static constexpr float kLookupLength = 100.0f;
  static constexpr int kGridLayer = 8;

  bool dragging = false;
  platform::Vec3 originPos;
  platform::Vec3 originScale{1, 1, 1};
  bool placed = false;
  // Let go over free cells: the boxes stand on the grid and the announcement is on its way. A shape
  // in this state can no longer be picked up, and the game-over test leaves it out.
  bool placing = false;
  // Collected on creation, in scene order; the first is the anchor of the grid's fit test. Weak:
  // once placed, the boxes are blasted and removed one by one.
  std::vector<platform::Ref<ShapeBox>> boxes;
  // Per box, the grid box found under it by the last lookup. Weak: whatever the ray finds need
  // not belong to this shape's board.
  std::vector<platform::Ref<GridBox>> correspondingGridBoxes;
  platform::Event<> OnShapeSelected;
  platform::Event<> OnShapeDropped;
  platform::Event<> OnShapePlaced;

  void Drag();
  void Drop();
  // Ends a drag without a release (the game ended under it): back to the tray place and size, as
  // a release that does not fit.
  void ReturnToTray();
  // Where the ray from the main camera through the screen point meets the plane of depth z.
  platform::Vec3 GetWorldPositionOnPlane(platform::Vec3 screenPosition, float z) const;
  // The first box finds its grid box by a ray; every other box takes the cell its offset gives
  // from there, so a lookup always yields the whole piece in its own layout or nothing.
  void FindCorrespondingGridBoxes();
  // From the last lookup: every box has a grid box under it and none is occupied.
  bool HasPlace() const;
  void MarkGrid();
  void Place();
  // Disables the pick collider, marks the shape placed and darkens the cells it lit.
  void OnPlaced();
  int Size() const { return static_cast<int>(boxes.size()); }
  // The boxes that still exist, in order.
  std::vector<ShapeBox*> GetBoxes() const;
  // The cell steps of those boxes from the first, as the piece lies at its size in the tray,
  // whatever enlargement a drag gave it; none when the layout cannot be read. The board asks this
  // of every waiting shape after every placement, so the shape keeps the answer and reads its
  // boxes again only after one of them (or the shape, or an ancestor) moved, turned, was scaled,
  // came or went, or its tray size changed. The reference holds until the next call after such
  // a change.
  const std::optional<board::Layout>& CellOffsets() const;

  std::string_view Kind() const override { return "Shape"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  friend class ShapeBox;
  platform::Routine invokeOnShapePlaced();
  void GoHome();
  // Told by a box of this shape whose world placement or activity changed.
  void BoxMoved() { layoutKept_ = false; }

  // The last reading of CellOffsets, and the tray size it was read for.
  mutable std::optional<board::Layout> layout_;
  mutable bool layoutKept_ = false;
  mutable bool layoutStarted_ = false;
  mutable float layoutOriginScale_ = 0;
};
