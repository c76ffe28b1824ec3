#include "board/grid.h"

#include <cmath>
#include <cstdint>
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

using cell_grid::Offset;

// Cell offsets of every box from the first, read from world positions (one world unit per cell
// step); none when unreadable.
std::optional<std::vector<Offset>> Offsets(const std::vector<ShapeBox*>& shapeBoxes) {
  std::vector<platform::Vec3> points;
  points.reserve(shapeBoxes.size());
  for (ShapeBox* b : shapeBoxes) {
    if (!b) return std::nullopt;
    points.push_back(b->object().position());
  }
  return cell_grid::LayoutFrom(points);
}

// Occupancy as a 100-bit mask, bit i for box i, so one shift and AND tests every anchor at once.
__extension__ typedef unsigned __int128 CellMask;

constexpr CellMask Bit(int i) {
  return CellMask{1} << i;
}

constexpr CellMask kAllCells = (CellMask{1} << Grid::kBoxCount) - 1;

// For a in -9..9 (entry a + 9): the anchors whose column, respectively row, plus a stays on the
// grid.
struct EdgeMasks {
  CellMask columns[2 * Grid::kSize - 1]{};
  CellMask rows[2 * Grid::kSize - 1]{};
  constexpr EdgeMasks() {
    for (int a = 1 - Grid::kSize; a < Grid::kSize; ++a)
      for (int i = 0; i < Grid::kBoxCount; ++i) {
        const int column = i % Grid::kSize + a;
        const int row = i / Grid::kSize + a;
        if (column >= 0 && column < Grid::kSize) columns[a + Grid::kSize - 1] |= Bit(i);
        if (row >= 0 && row < Grid::kSize) rows[a + Grid::kSize - 1] |= Bit(i);
      }
  }
};
constexpr EdgeMasks kEdges{};

// The anchors i for which every box lands, at i + a + 10·c, on a free cell without leaving the grid
// at any edge: exactly the anchors that CheckFitOption accepts on a full grid of 100 boxes (on the
// grid, i + a + 10·c is the index of column i % 10 + a and row i / 10 + c, so the index tests hold
// whenever the edge tests do).
CellMask FittingAnchors(CellMask freeCells, const std::vector<Offset>& offsets) {
  CellMask anchors = kAllCells;
  for (const Offset& o : offsets) {
    // Further than nine cells any way, no anchor keeps the box on the grid.
    if (o.a <= -Grid::kSize || o.a >= Grid::kSize || o.c <= -Grid::kSize || o.c >= Grid::kSize)
      return 0;
    const int shift = o.a + Grid::kSize * o.c;
    const CellMask moved = shift >= 0 ? freeCells >> shift : (freeCells << -shift) & kAllCells;
    anchors &= moved & kEdges.columns[o.a + Grid::kSize - 1] & kEdges.rows[o.c + Grid::kSize - 1];
    if (anchors == 0) return 0;
  }
  return anchors;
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

GridBox* Grid::GetFreeBox() {
  std::vector<GridBox*> free;
  for (GridBox* b : boxes)
    if (!b->isOccupied) free.push_back(b);
  // A full grid has no box to offer; the random draw is skipped so the sequence stays the same.
  if (free.empty()) return nullptr;
  int k = engine().random().Range(0, static_cast<int>(free.size()));
  return free[static_cast<std::size_t>(k)];
}

bool Grid::CheckForPossibleFit(const Shape& shape) const {
  std::vector<ShapeBox*> shapeBoxes = shape.GetBoxes();
  if (static_cast<int>(boxes.size()) != kBoxCount) {
    // A malformed grid: the anchors one by one, as stated.
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
      if (CheckFitOption(i, shapeBoxes)) return true;
    return false;
  }
  // The same answer as trying CheckFitOption on every anchor, with the shape's layout read once
  // instead of once per anchor and all anchors tested together: the board asks this for every
  // waiting shape after every placement.
  // The shape's own reading, at its tray size: a piece held by the player is enlarged, and a test
  // that runs during a drag (a placement announced while another piece is held) must not see
  // every offset stretched.
  auto offsets = shape.CellOffsets();
  if (!offsets) return false;
  CellMask freeCells = 0;
  for (int i = 0; i < kBoxCount; ++i)
    if (!boxes[static_cast<std::size_t>(i)]->isOccupied) freeCells |= Bit(i);
  return FittingAnchors(freeCells, *offsets) != 0;
}

bool Grid::CheckFitOption(int i, const std::vector<ShapeBox*>& shapeBoxes) const {
  const int count = static_cast<int>(boxes.size());
  if (i < 0 || i >= count) return false;
  auto offsets = Offsets(shapeBoxes);
  if (!offsets) return false;
  for (const Offset& o : *offsets) {
    int index = i + o.a + kSize * o.c;
    if (index < 0 || index >= count) return false;
    if (boxes[static_cast<std::size_t>(index)]->isOccupied) return false;
    // The first test alone would let a piece wrap from the right edge into the next row.
    int column = i % kSize + o.a;
    int row = i / kSize + o.c;
    if (column < 0 || column >= kSize) return false;
    if (row < 0 || row >= kSize) return false;
  }
  return true;
}

// A missing box (a grid with fewer than 100) counts as free, so its line is never full.
bool Grid::Occupied(int index) const {
  return index >= 0 && index < static_cast<int>(boxes.size()) &&
         boxes[static_cast<std::size_t>(index)]->isOccupied;
}

void Grid::Blast(int index) {
  if (index >= 0 && index < static_cast<int>(boxes.size()))
    boxes[static_cast<std::size_t>(index)]->BlastBox();
}

void Grid::CheckForFullfillment() {
  std::vector<int> rows;
  std::vector<int> columns;
  for (int i = 0; i < kSize; ++i) {
    bool rowFull = true;
    bool columnFull = true;
    for (int k = 0; k < kSize; ++k) {
      rowFull = rowFull && Occupied(kSize * i + k);
      columnFull = columnFull && Occupied(i + kSize * k);
    }
    if (rowFull) rows.push_back(i);
    if (columnFull) columns.push_back(i);
  }
  int n = static_cast<int>(rows.size() + columns.size());
  if (n >= 1) OnLinesRemoved.Invoke(n);
  for (int row : rows) BlastRow(row);
  for (int column : columns) BlastColumn(column);
}

void Grid::BlastRow(int line) {
  OnRowRemoved.Invoke();
  for (int k = 0; k < kSize; ++k) Blast(kSize * line + k);
}

void Grid::BlastColumn(int col) {
  OnColumnRemoved.Invoke();
  for (int k = 0; k < kSize; ++k) Blast(col + kSize * k);
}

void Grid::Describe(platform::JsonWriter& out) const {
  int occupied = 0;
  for (GridBox* b : boxes) occupied += b->isOccupied ? 1 : 0;
  out.Field("boxes", static_cast<int>(boxes.size()));
  out.Field("occupied", occupied);
}
