// The board's cell arithmetic with no scene behind it: a piece's layout as whole-cell offsets from
// its first square, a 10 x 10 occupancy mask, whether and where a layout fits, and which lines are
// full. The grid answers its questions with it, and a player that plans moves asks it the same.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math.h"

namespace board {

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
// point further right lies in a later column, a lower one in a later row. None when any offset
// cannot be read.
std::optional<Layout> LayoutFrom(const std::vector<platform::Vec3>& points,
                                 float unitsPerCell = 1.0f);
// The same into `out`, whose storage is reused; false, with `out` incomplete, when any offset
// cannot be read.
bool ReadLayout(const std::vector<platform::Vec3>& points, float unitsPerCell, Layout& out);

// No two squares on one cell.
bool Distinct(const Layout& layout);

// A set of cells, bit i for the cell of index i = column + 10 · row (row 0 at the top).
class Mask {
 public:
  Mask() = default;
  static Mask All();
  // Cells 0-63 from the bits of `low`, 64-99 from the low bits of `high` (the rest ignored).
  static Mask FromWords(std::uint64_t low, std::uint64_t high) {
    return Mask((Bits{high} << 64 | low) & AllBits());
  }

  // Outside 0..99 nothing is in the set, and setting there does nothing.
  bool Has(int i) const { return i >= 0 && i < kCells && ((bits_ >> i) & 1) != 0; }
  void Set(int i, bool on = true) {
    if (i < 0 || i >= kCells) return;
    if (on)
      bits_ |= Bits{1} << i;
    else
      bits_ &= ~(Bits{1} << i);
  }
  bool Any() const { return bits_ != 0; }
  int Count() const;
  // The lowest index in the set; -1 when it is empty.
  int First() const;
  // Every cell i moved to i + by; what leaves 0..99 is dropped.
  Mask Moved(int by) const;

  Mask operator&(Mask o) const { return Mask(bits_ & o.bits_); }
  Mask operator|(Mask o) const { return Mask(bits_ | o.bits_); }
  Mask operator~() const;
  bool operator==(const Mask&) const = default;

 private:
  __extension__ typedef unsigned __int128 Bits;
  explicit Mask(Bits bits) : bits_(bits) {}
  static constexpr Bits AllBits() { return (Bits{1} << kCells) - 1; }
  Bits bits_ = 0;
};

// Whether the layout, its first square on cell `anchor`, lands on cells not in `occupied` without
// leaving the grid at any edge (a piece never wraps from one row into the next).
bool FitsAt(Mask occupied, const Layout& layout, int anchor);
// Every anchor at which it fits; all tested at once.
Mask FittingAnchors(Mask occupied, const Layout& layout);
// The cells the layout covers with its first square on `anchor`; the caller makes sure it fits.
Mask Cover(const Layout& layout, int anchor);

// The rows and the columns whose ten cells are all in `occupied`, each in ascending order.
struct FullLines {
  std::vector<int> rows;
  std::vector<int> columns;
  int Count() const { return static_cast<int>(rows.size() + columns.size()); }
  // Every cell of those lines.
  Mask Cells() const;
};
FullLines FindFullLines(Mask occupied);

}  // namespace board
