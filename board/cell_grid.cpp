#include "board/cell_grid.h"

#include <array>
#include <cmath>

namespace board {

namespace {

// Offsets further than this are not a layout but a broken piece; refusing them keeps the
// conversion to int defined.
constexpr float kMaxOffset = 1000.0f;

// For a square a columns right of and c rows below the first (each -9..9, entry [a + 9][c + 9]):
// the anchors from which it stays on the grid. Further than nine cells any way, no anchor does.
struct EdgeMasks {
  std::array<std::array<Mask, 2 * kSize - 1>, 2 * kSize - 1> valid;
  EdgeMasks() {
    for (int a = 1 - kSize; a < kSize; ++a)
      for (int c = 1 - kSize; c < kSize; ++c)
        for (int i = 0; i < kCells; ++i) {
          const int column = i % kSize + a, row = i / kSize + c;
          if (column >= 0 && column < kSize && row >= 0 && row < kSize)
            valid[static_cast<std::size_t>(a + kSize - 1)][static_cast<std::size_t>(c + kSize - 1)]
                .Set(i);
        }
  }
};

const EdgeMasks& Edges() {
  static const EdgeMasks edges;
  return edges;
}

bool OnGrid(int column, int row) {
  return column >= 0 && column < kSize && row >= 0 && row < kSize;
}

}  // namespace

std::optional<int> RoundToCell(float v) {
  if (!std::isfinite(v) || std::fabs(v) > kMaxOffset) return std::nullopt;
  // Adding and taking away 1.5 · 2^23 leaves no fraction bits: the sum is rounded to the nearest
  // whole number, an exact half to the even neighbour (the default rounding mode), without a call.
  constexpr float kShift = 12582912.0f;
  return static_cast<int>((v + kShift) - kShift);
}

std::optional<Layout> LayoutFrom(const std::vector<platform::Vec3>& points, float unitsPerCell) {
  Layout out;
  if (!ReadLayout(points, unitsPerCell, out)) return std::nullopt;
  return out;
}

bool ReadLayout(const std::vector<platform::Vec3>& points, float unitsPerCell, Layout& out) {
  out.clear();
  if (points.empty()) return true;
  const platform::Vec3 anchor = points.front();
  out.reserve(points.size());
  for (const platform::Vec3& p : points) {
    auto a = RoundToCell((p.x - anchor.x) / unitsPerCell);
    auto c = RoundToCell((anchor.y - p.y) / unitsPerCell);
    if (!a || !c) return false;
    out.push_back({*a, *c});
  }
  return true;
}

bool Distinct(const Layout& layout) {
  for (std::size_t i = 0; i < layout.size(); ++i)
    for (std::size_t j = i + 1; j < layout.size(); ++j)
      if (layout[i] == layout[j]) return false;
  return true;
}

Mask Mask::All() {
  return Mask((Bits{1} << kCells) - 1);
}

int Mask::Count() const {
  const auto low = static_cast<unsigned long long>(bits_);
  const auto high = static_cast<unsigned long long>(bits_ >> 64);
  return __builtin_popcountll(low) + __builtin_popcountll(high);
}

int Mask::First() const {
  if (bits_ == 0) return -1;
  const auto low = static_cast<unsigned long long>(bits_);
  if (low != 0) return __builtin_ctzll(low);
  return 64 + __builtin_ctzll(static_cast<unsigned long long>(bits_ >> 64));
}

Mask Mask::Moved(int by) const {
  if (by >= kCells || by <= -kCells) return Mask();
  const Bits moved = by >= 0 ? bits_ << by : bits_ >> -by;
  return Mask(moved) & All();
}

Mask Mask::operator~() const {
  return Mask(~bits_) & All();
}

bool FitsAt(Mask occupied, const Layout& layout, int anchor) {
  if (anchor < 0 || anchor >= kCells) return false;
  for (const Offset& o : layout) {
    const int column = anchor % kSize + o.a, row = anchor / kSize + o.c;
    if (!OnGrid(column, row) || occupied.Has(column + kSize * row)) return false;
  }
  return true;
}

Mask FittingAnchors(Mask occupied, const Layout& layout) {
  // Anchor i takes square o to i + o.a + 10 · o.c, which is the cell of column i % 10 + o.a and
  // row i / 10 + o.c whenever both stay on the grid; the edge masks keep only those anchors.
  const Mask free = ~occupied;
  const EdgeMasks& edges = Edges();
  Mask anchors = Mask::All();
  for (const Offset& o : layout) {
    if (o.a <= -kSize || o.a >= kSize || o.c <= -kSize || o.c >= kSize) return Mask();
    anchors = anchors & free.Moved(-(o.a + kSize * o.c)) &
              edges.valid[static_cast<std::size_t>(o.a + kSize - 1)]
                         [static_cast<std::size_t>(o.c + kSize - 1)];
    if (!anchors.Any()) return anchors;
  }
  return anchors;
}

Mask Cover(const Layout& layout, int anchor) {
  Mask out;
  for (const Offset& o : layout) {
    const int column = anchor % kSize + o.a, row = anchor / kSize + o.c;
    if (OnGrid(column, row)) out.Set(column + kSize * row);
  }
  return out;
}

FullLines FindFullLines(Mask occupied) {
  FullLines out;
  for (int i = 0; i < kSize; ++i) {
    bool row = true, column = true;
    for (int k = 0; k < kSize; ++k) {
      row = row && occupied.Has(kSize * i + k);
      column = column && occupied.Has(i + kSize * k);
    }
    if (row) out.rows.push_back(i);
    if (column) out.columns.push_back(i);
  }
  return out;
}

Mask FullLines::Cells() const {
  Mask out;
  for (int row : rows)
    for (int k = 0; k < kSize; ++k) out.Set(kSize * row + k);
  for (int column : columns)
    for (int k = 0; k < kSize; ++k) out.Set(column + kSize * k);
  return out;
}

}  // namespace board
