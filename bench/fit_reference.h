// The yardstick for the game-over test: the same question ("does any waiting shape fit anywhere on
// the grid?") answered the fastest known way, with 128-bit occupancy masks. Bit i of a mask is
// cell i (column i % 10, row i / 10). For a piece whose boxes lie (a, c) cells from its first box,
// the anchors where it fits are the free-cell mask shifted by each offset a + 10·c, ANDed together,
// and kept only where the piece stays on the grid.
#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "board/board.h"
#include "board/grid.h"
#include "board/grid_box.h"
#include "board/shape.h"
#include "board/shape_box.h"
#include "board/tray.h"
#include "platform/scene_object.h"

namespace fit_reference {

using Mask = unsigned __int128;

constexpr int kSize = Grid::kSize;
constexpr int kCells = Grid::kBoxCount;

constexpr Mask Bit(int i) {
  return Mask{1} << i;
}

constexpr Mask kAllCells = (Mask{1} << kCells) - 1;

// Anchors whose column plus `a` stays within 0..9, for a in -9..9 (index a + 9).
struct EdgeMasks {
  Mask columns[2 * kSize - 1]{};
  Mask rows[2 * kSize - 1]{};
  constexpr EdgeMasks() {
    for (int a = -(kSize - 1); a < kSize; ++a)
      for (int i = 0; i < kCells; ++i) {
        if (i % kSize + a >= 0 && i % kSize + a < kSize) columns[a + kSize - 1] |= Bit(i);
        if (i / kSize + a >= 0 && i / kSize + a < kSize) rows[a + kSize - 1] |= Bit(i);
      }
  }
};
inline constexpr EdgeMasks kEdges{};

struct Offset {
  int a;  // columns to the right of the first box
  int c;  // rows below the first box
};

// The anchors from which a piece with these offsets fits on the free cells `freeCells`.
inline Mask FittingAnchors(Mask freeCells, const std::vector<Offset>& offsets) {
  Mask anchors = kAllCells;
  for (const Offset& o : offsets) {
    if (o.a <= -kSize || o.a >= kSize || o.c <= -kSize || o.c >= kSize) return 0;
    const int shift = o.a + kSize * o.c;
    const Mask moved = shift >= 0 ? freeCells >> shift : freeCells << -shift;
    anchors &= moved & kEdges.columns[o.a + kSize - 1] & kEdges.rows[o.c + kSize - 1];
  }
  return anchors & kAllCells;
}

inline Mask FreeCells(const Grid& grid) {
  Mask m = 0;
  for (int i = 0; i < kCells; ++i)
    if (!grid.boxes[static_cast<std::size_t>(i)]->isOccupied) m |= Bit(i);
  return m;
}

// Offsets read from the boxes' world positions, one world unit per cell step, an exact half going
// to the even neighbour (the default rounding mode); none for an unreadable layout.
inline std::optional<std::vector<Offset>> Offsets(const Shape& shape) {
  std::vector<Offset> out;
  const std::vector<ShapeBox*> boxes = shape.GetBoxes();
  if (boxes.empty()) return out;
  const platform::Vec3 anchor = boxes.front()->object().position();
  for (ShapeBox* b : boxes) {
    const platform::Vec3 p = b->object().position();
    const float a = std::nearbyint(p.x - anchor.x);
    const float c = std::nearbyint(anchor.y - p.y);
    if (!(std::fabs(a) < 1000.0f) || !(std::fabs(c) < 1000.0f)) return std::nullopt;
    out.push_back({static_cast<int>(a), static_cast<int>(c)});
  }
  return out;
}

// The board's game-over question from the same scene state the board reads: true when the tray
// holds shapes and none of them fits anywhere.
inline bool GameOver(const Board& board) {
  const std::vector<Shape*> shapes = board.tray->GetShapesInTray();
  const Mask freeCells = FreeCells(*board.grid);
  for (Shape* shape : shapes) {
    const auto offsets = Offsets(*shape);
    if (offsets && FittingAnchors(freeCells, *offsets) != 0) return false;
  }
  return !shapes.empty();
}

}  // namespace fit_reference
