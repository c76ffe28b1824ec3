#include "board/cell_grid.h"

#include <cmath>

namespace cell_grid {

namespace {

// Offsets further than this are not a layout but a broken piece; refusing them keeps the
// conversion to int defined.
constexpr float kMaxOffset = 1000.0f;

}  // namespace

std::optional<int> RoundToCell(float v) {
  if (!std::isfinite(v) || std::fabs(v) > kMaxOffset) return std::nullopt;
  float r = std::round(v);
  if (std::fabs(v - std::trunc(v)) == 0.5f) r = 2.0f * std::round(v / 2.0f);
  return static_cast<int>(r);
}

std::optional<Layout> LayoutFrom(const std::vector<platform::Vec3>& points, float unitsPerCell) {
  Layout out;
  if (points.empty()) return out;
  const platform::Vec3 anchor = points.front();
  out.reserve(points.size());
  for (const platform::Vec3& p : points) {
    auto a = RoundToCell((p.x - anchor.x) / unitsPerCell);
    auto c = RoundToCell((anchor.y - p.y) / unitsPerCell);
    if (!a || !c) return std::nullopt;
    out.push_back({*a, *c});
  }
  return out;
}

bool Distinct(const Layout& layout) {
  for (std::size_t i = 0; i < layout.size(); ++i)
    for (std::size_t j = i + 1; j < layout.size(); ++j)
      if (layout[i] == layout[j]) return false;
  return true;
}

}  // namespace cell_grid
