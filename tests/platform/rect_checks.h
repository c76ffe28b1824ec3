// Checks of screen rectangles for the layout tests, written once for any rectangle of x, y, w and
// h: the engine's platform::Rect, or one read back from a scene dump.
#pragma once

#include <algorithm>
#include <type_traits>

namespace rect_checks {

// Within a w x h screen, up to `slack` over an edge.
template <class R>
bool Inside(const R& r, std::type_identity_t<decltype(R::x)> w,
            std::type_identity_t<decltype(R::x)> h, std::type_identity_t<decltype(R::x)> slack) {
  return r.x >= -slack && r.y >= -slack && r.x + r.w <= w + slack && r.y + r.h <= h + slack;
}

// The two share some area (touching edges do not count).
template <class R>
bool Overlap(const R& a, const R& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The smallest rectangle around both.
template <class R>
R Around(const R& a, const R& b) {
  const auto x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const auto x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace rect_checks
