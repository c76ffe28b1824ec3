// The yardstick for the game-over test: "does any waiting shape fit anywhere on the grid?" answered
// the fastest known way, from the same scene state the board reads, and written apart from the
// game (it uses the game's types only to read their fields).
//
// The free cells are two 64-bit words, bit i of the pair for cell i (column i % 10, row i / 10;
// cells 0-63 in the low word, 64-99 in the high one). A piece is read once: its transform, then
// each box's local offset from the first box, turned into whole cells, a shift a + 10·c and the
// precomputed mask of anchors from which that box stays on the grid. The anchors where the piece
// fits are the free cells shifted by each box's offset, ANDed together with those masks: one
// anchor mask per piece, nonzero when it fits somewhere.
#pragma once

#include <cmath>
#include <cstdint>

#include "board/board.h"
#include "board/grid.h"
#include "board/grid_box.h"
#include "board/shape.h"
#include "board/shape_box.h"
#include "board/tray.h"
#include "platform/scene_object.h"

namespace fit_reference {

constexpr int kSide = 10;
constexpr int kCellCount = kSide * kSide;
constexpr int kMaxBoxes = 25;  // a piece is at most 5 x 5
constexpr std::uint64_t kHighCells = (std::uint64_t{1} << (kCellCount - 64)) - 1;

struct Cells {
  std::uint64_t low = 0, high = 0;
  constexpr bool any() const { return (low | high) != 0; }
  constexpr void set(int i) {
    if (i < 64)
      low |= std::uint64_t{1} << i;
    else
      high |= std::uint64_t{1} << (i - 64);
  }
  friend constexpr Cells operator&(Cells a, Cells b) { return {a.low & b.low, a.high & b.high}; }
};

// Bit i of the result is bit i + k of m (k may be negative); bits past cell 99 stay clear because
// m never has any.
constexpr Cells Shifted(Cells m, int k) {
  if (k == 0) return m;
  if (k > 0) {
    if (k >= 64) return {m.high >> (k - 64), 0};
    return {(m.low >> k) | (m.high << (64 - k)), m.high >> k};
  }
  k = -k;
  if (k >= 64) return {0, (m.low << (k - 64)) & kHighCells};
  return {m.low << k, ((m.high << k) | (m.low >> (64 - k))) & kHighCells};
}

// For a box a columns right of and c rows below the first box (each -9..9): the anchors from which
// it stays on the grid.
struct AnchorTable {
  Cells valid[2 * kSide - 1][2 * kSide - 1]{};
  constexpr AnchorTable() {
    for (int a = 1 - kSide; a < kSide; ++a)
      for (int c = 1 - kSide; c < kSide; ++c)
        for (int i = 0; i < kCellCount; ++i) {
          const int column = i % kSide + a, row = i / kSide + c;
          if (column >= 0 && column < kSide && row >= 0 && row < kSide)
            valid[a + kSide - 1][c + kSide - 1].set(i);
        }
  }
};
inline constexpr AnchorTable kAnchors{};

// One box of a piece: how far the free cells move, and where an anchor keeps the box on the grid.
struct Step {
  int shift;
  Cells valid;
};

struct Piece {
  int count = 0;
  Step steps[kMaxBoxes];
};

// The nearest whole number, an exact half to the even neighbour: in the default rounding mode a
// float plus 1.5 · 2^23 keeps no fraction bits, so the sum is that number plus the constant.
inline bool WholeCells(float v, int& out) {
  if (!(std::fabs(v) < 1000.0f)) return false;
  out = static_cast<int>((v + 12582912.0f) - 12582912.0f);
  return true;
}

// Reads a waiting piece: the root's transform once, then its boxes' local positions (the boxes are
// the root's children). A held piece is measured at its tray size (its scale over the scale it
// had at start). False when the piece cannot fit anywhere or cannot be read.
inline bool ReadPiece(const Shape& shape, Piece& piece) {
  const platform::SceneObject& root = shape.object();
  const platform::Quat rotation = root.rotation();
  platform::Vec3 scale = root.lossyScale();
  if (shape.started() && shape.originScale.x > 0) {
    const float stretch = root.localScale().x / shape.originScale.x;
    if (std::isfinite(stretch) && stretch > 0) scale = scale * (1.0f / stretch);
  }
  piece.count = 0;
  bool first = true;
  platform::Vec3 origin;
  for (const auto& ref : shape.boxes) {
    const ShapeBox* box = ref.get();
    if (!box) continue;
    const platform::Vec3 local = box->object().localPosition();
    if (first) origin = local;
    first = false;
    const platform::Vec3 d = rotation.Rotate(platform::Vec3::Scale(scale, local - origin));
    int a = 0, c = 0;
    if (!WholeCells(d.x, a) || !WholeCells(-d.y, c)) return false;
    if (a <= -kSide || a >= kSide || c <= -kSide || c >= kSide) return false;
    if (piece.count == kMaxBoxes) return false;
    piece.steps[piece.count++] = {a + kSide * c, kAnchors.valid[a + kSide - 1][c + kSide - 1]};
  }
  return true;
}

inline Cells FreeCells(const Grid& grid) {
  Cells free;
  if (static_cast<int>(grid.boxes.size()) != kCellCount) return free;
  for (int i = 0; i < kCellCount; ++i)
    if (!grid.boxes[static_cast<std::size_t>(i)]->isOccupied) free.set(i);
  return free;
}

// The anchors from which the piece fits on `free`.
inline Cells FittingAnchors(Cells free, const Piece& piece) {
  Cells anchors{~std::uint64_t{0}, kHighCells};
  for (int k = 0; k < piece.count && anchors.any(); ++k)
    anchors = anchors & Shifted(free, piece.steps[k].shift) & piece.steps[k].valid;
  return anchors;
}

// The board's question: true when the tray holds a shape still to be played and none of those
// fits anywhere.
inline bool GameOver(const Board& board) {
  const Cells free = FreeCells(*board.grid);
  bool waiting = false;
  Piece piece;
  for (const auto& ref : board.tray->_trayShapes) {
    const Shape* shape = ref.get();
    if (!shape || shape->placing) continue;
    waiting = true;
    if (ReadPiece(*shape, piece) && FittingAnchors(free, piece).any()) return false;
  }
  return waiting;
}

}  // namespace fit_reference
