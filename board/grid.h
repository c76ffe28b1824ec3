// The 10 x 10 playing field. It knows its grid boxes by index (column x, row y from the top:
// x + 10·y), takes the board layout's cell size as its scale at start, answers whether a shape fits
// anywhere, picks a random free box for the modes that seed special pieces, and after each
// placement finds, reports and blasts the full rows and columns.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "board/cell_grid.h"
#include "board/events.h"
#include "platform/component.h"
#include "platform/event.h"

namespace platform {
class Engine;
}

class GridBox;
class Shape;
class ShapeBox;

class Grid : public platform::Component {
 public:
  static constexpr int kSize = board::kSize;
  static constexpr int kBoxCount = board::kCells;

  platform::Event<> OnRowRemoved;
  platform::Event<> OnColumnRemoved;
  IntEvent OnLinesRemoved;
  // Every grid box below the grid, in scene order: row by row from the top, left to right.
  std::vector<GridBox*> boxes;

  // None (with a note on the debug log) outside the boxes.
  GridBox* GetBox(int x, int y) const;
  GridBox* GetBox(int idx) const;
  // The box `o` cell steps from `from`; none off the grid, or when `from` is not one of its boxes.
  GridBox* BoxAt(const GridBox& from, board::Offset o) const;
  // A free box, every one equally likely; none when the grid is full.
  GridBox* GetFreeBox();
  // Whether the shape, laid out as it stands now, fits with its anchor on some box.
  bool CheckForPossibleFit(const Shape& shape) const;
  // The same, against cells taken as read by Taken: a question about several shapes reads the
  // grid once for all.
  bool FitsSomewhere(const Shape& shape, board::Mask taken) const;
  // The cells a piece cannot go to: occupied, or without a box (a malformed grid).
  board::Mask Taken() const;
  // Whether boxes laid out like `shapeBoxes` (one world unit per cell step) fit with the first of
  // them on box i.
  bool CheckFitOption(int i, const std::vector<ShapeBox*>& shapeBoxes) const;
  // Reports the number of full rows plus columns first, then blasts rows, then columns.
  void CheckForFullfillment();
  void BlastRow(int line);
  void BlastColumn(int col);

  std::string_view Kind() const override { return "Grid"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  bool Has(int index) const;
  void Blast(int index);
};
