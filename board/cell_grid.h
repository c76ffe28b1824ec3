// The board's cell arithmetic with no scene behind it: a piece's layout as whole-cell offsets from
// its first square, a 10 x 10 occupancy mask, whether a layout fits and where, and which lines are
// full. The grid answers its questions with it, and so does any player that plans moves.
#pragma once

#include <optional>
#include <vector>

#include "platform/math.h"

namespace cell_grid {

inline constexpr int kSize = 10;
inline constexpr int kCells = kSize * kSize;

// One square's place relative to the piece's first square.
struct Offset {
  int a;  // columns to the right
  int c;  // rows below
  bool operator==(const Offset&) const = default;
};
using Layout = std::vector<Offset>;

// The nearest whole number of cells, an exact half going to the even neighbour; none for a value
// that is not finite or lies further than any piece could reach.
std::optional<int> RoundToCell(float v);

// The offsets of `points` from the first of them, `unitsPerCell` world units to a cell step; a
// lower point lies in a later row. None when any offset cannot be read.
std::optional<Layout> LayoutFrom(const std::vector<platform::Vec3>& points,
                                 float unitsPerCell = 1.0f);

// No two squares on one cell.
bool Distinct(const Layout& layout);

}  // namespace cell_grid
