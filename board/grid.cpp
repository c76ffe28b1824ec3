#include "board/grid.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "board/board_layout.h"
#include "board/cell_grid.h"
#include "board/grid_box.h"
#include "board/shape.h"
#include "board/shape_box.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"

namespace {

// Cell offsets of every box from the first, read from world positions (one world unit per cell
// step); none when unreadable.
std::optional<board::Layout> Offsets(const std::vector<ShapeBox*>& shapeBoxes) {
  std::vector<platform::Vec3> points;
  points.reserve(shapeBoxes.size());
  for (ShapeBox* b : shapeBoxes) {
    if (!b) return std::nullopt;
    points.push_back(b->object().position());
  }
  return board::LayoutFrom(points);
}

}  // namespace

void Grid::Awake() {
  boxes = object().GetComponentsInChildren<GridBox>();
  if (static_cast<int>(boxes.size()) != kBoxCount)
    engine().debug().Log("Grid " + object().Path() + ": expected " + std::to_string(kBoxCount) +
                         " grid boxes, found " + std::to_string(boxes.size()));
}

void Grid::Start() {
  if (auto* layout = object().GetComponentInParent<BoardLayout>()) {
    const float s = layout->ScreenScale();
    object().SetLocalScale({s, s, s});
  } else {
    engine().debug().Log("Grid " + object().Path() + ": no board layout, scale left unchanged");
  }
}

GridBox* Grid::GetBox(int x, int y) const {
  std::int64_t idx = static_cast<std::int64_t>(x) + static_cast<std::int64_t>(y) * kSize;
  if (idx < 0 || idx >= static_cast<std::int64_t>(boxes.size())) {
    engine().debug().Log("Grid.GetBox(" + std::to_string(x) + ", " + std::to_string(y) +
                         "): no such box");
    return nullptr;
  }
  return boxes[static_cast<std::size_t>(idx)];
}

GridBox* Grid::GetBox(int idx) const {
  if (idx < 0 || idx >= static_cast<int>(boxes.size())) {
    engine().debug().Log("Grid.GetBox(" + std::to_string(idx) + "): no such box");
    return nullptr;
  }
  return boxes[static_cast<std::size_t>(idx)];
}

GridBox* Grid::BoxAt(const GridBox& from, board::Offset o) const {
  if (static_cast<int>(boxes.size()) != kBoxCount) return nullptr;
  const auto at = std::find(boxes.begin(), boxes.end(), &from);
  if (at == boxes.end()) return nullptr;
  const int index = static_cast<int>(at - boxes.begin());
  const int column = index % kSize + o.a, row = index / kSize + o.c;
  if (column < 0 || column >= kSize || row < 0 || row >= kSize) return nullptr;
  return boxes[static_cast<std::size_t>(column + kSize * row)];
}

GridBox* Grid::GetFreeBox() {
  std::vector<GridBox*> free;
  for (GridBox* b : boxes)
    if (!b->isOccupied) free.push_back(b);
  // A full grid has no box to offer; the random draw is skipped so the sequence stays the same.
  if (free.empty()) return nullptr;
  int k = engine().random().Range(0, static_cast<int>(free.size()));
  return free[static_cast<std::size_t>(k)];
}

board::Mask Grid::Taken() const {
  if (static_cast<int>(boxes.size()) == board::kCells) {
    // Each flag read once into its bit, without a test per cell.
    std::uint64_t low = 0, high = 0;
    for (int i = 0; i < 64; ++i)
      low |= std::uint64_t{boxes[static_cast<std::size_t>(i)]->isOccupied} << i;
    for (int i = 64; i < board::kCells; ++i)
      high |= std::uint64_t{boxes[static_cast<std::size_t>(i)]->isOccupied} << (i - 64);
    return board::Mask::FromWords(low, high);
  }
  board::Mask taken;
  const int present = std::min(static_cast<int>(boxes.size()), board::kCells);
  for (int i = 0; i < present; ++i)
    if (boxes[static_cast<std::size_t>(i)]->isOccupied) taken.Set(i);
  for (int i = present; i < board::kCells; ++i) taken.Set(i);
  return taken;
}

bool Grid::Has(int index) const {
  return index >= 0 && index < static_cast<int>(boxes.size());
}

bool Grid::CheckForPossibleFit(const Shape& shape) const {
  return FitsSomewhere(shape, Taken());
}

bool Grid::FitsSomewhere(const Shape& shape, board::Mask taken) const {
  // The same answer as trying CheckFitOption on every anchor, with the shape's layout read once
  // instead of once per anchor and all anchors tested together: the board asks this for every
  // waiting shape after every placement. The layout is the shape's own reading, at its tray size:
  // a piece held by the player is enlarged, and a test that runs during a drag (a placement
  // announced while another piece is held) must not see every offset stretched.
  const auto& offsets = shape.CellOffsets();
  if (!offsets) return false;
  const board::Mask anchors = board::FittingAnchors(taken, *offsets);
  if (static_cast<int>(boxes.size()) == board::kCells) return anchors.Any();
  board::Mask present;
  for (int i = 0; i < board::kCells; ++i) present.Set(i, Has(i));
  return (anchors & present).Any();
}

bool Grid::CheckFitOption(int i, const std::vector<ShapeBox*>& shapeBoxes) const {
  if (!Has(i)) return false;
  auto offsets = Offsets(shapeBoxes);
  return offsets && board::FitsAt(Taken(), *offsets, i);
}

void Grid::CheckForFullfillment() {
  // A missing box (a grid with fewer than 100) counts as free, so its line is never full.
  board::Mask occupied;
  for (int i = 0; i < board::kCells; ++i)
    occupied.Set(i, Has(i) && boxes[static_cast<std::size_t>(i)]->isOccupied);
  const board::FullLines full = board::FindFullLines(occupied);
  if (full.Count() >= 1) OnLinesRemoved.Invoke(full.Count());
  for (int row : full.rows) BlastRow(row);
  for (int column : full.columns) BlastColumn(column);
}

void Grid::BlastRow(int line) {
  OnRowRemoved.Invoke();
  for (int k = 0; k < kSize; ++k) Blast(kSize * line + k);
}

void Grid::BlastColumn(int col) {
  OnColumnRemoved.Invoke();
  for (int k = 0; k < kSize; ++k) Blast(col + kSize * k);
}

void Grid::Blast(int index) {
  if (Has(index)) boxes[static_cast<std::size_t>(index)]->BlastBox();
}

void Grid::Describe(platform::JsonWriter& out) const {
  int occupied = 0;
  for (GridBox* b : boxes) occupied += b->isOccupied ? 1 : 0;
  out.Field("boxes", static_cast<int>(boxes.size()));
  out.Field("occupied", occupied);
}
