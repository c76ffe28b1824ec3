// The grid's fit test answers exactly as the world-position test it stands for, on many random
// grids and pieces: pieces of up to six boxes at whole, half and slightly drifting offsets, with
// anchors that are not their top-left box, some too large for the grid, at tray and grid sizes.
#include <cmath>
#include <random>

#include "board_fixture.h"

namespace board_test {
namespace {

using platform::Vec3;

// The test as stated, anchor by anchor: round each box's world offset from the first box to whole
// cells (an exact half to the even neighbour), and refuse an index outside the boxes, an occupied
// box, or a column or row outside 0..9.
bool StatedFit(const Grid& grid, const std::vector<ShapeBox*>& boxes) {
  const int count = static_cast<int>(grid.boxes.size());
  for (int i = 0; i < count; ++i) {
    bool fits = true;
    const Vec3 anchor = boxes.front()->object().position();
    for (ShapeBox* b : boxes) {
      const Vec3 p = b->object().position();
      const double a = std::nearbyint(static_cast<double>(p.x - anchor.x));
      const double c = std::nearbyint(static_cast<double>(anchor.y - p.y));
      const double index = i + a + 10 * c;
      if (index < 0 || index >= count || grid.boxes[static_cast<std::size_t>(index)]->isOccupied ||
          i % 10 + a < 0 || i % 10 + a > 9 || i / 10 + c < 0 || i / 10 + c > 9) {
        fits = false;
        break;
      }
    }
    if (fits) return true;
  }
  return false;
}

class GridFitPropertyTest : public BoardFixture {
 protected:
  // A piece whose boxes stand `offsets` (in cell steps of `step` world units) from its root.
  Shape& Piece(const std::vector<Vec3>& offsets, Vec3 at, float step) {
    platform::SceneObject& root = engine.scene().InstantiateRoot(
        [&](platform::SceneObject& o) {
          o.SetLocalPosition(at);
          o.SetLocalScale({step, step, step});
          o.AddComponent<Shape>();
          for (Vec3 offset : offsets) {
            platform::SceneObject& b = o.AddChild("Box");
            b.SetLocalPosition(offset);
            b.AddComponent<ShapeBox>();
          }
        },
        "Piece");
    return *root.GetComponent<Shape>();
  }
};

TEST_F(GridFitPropertyTest, MatchesTheStatedWorldPositionTestOnRandomGridsAndPieces) {
  Build("Single");
  std::mt19937 rng(20240611);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  int fits = 0, refusals = 0;
  for (int round = 0; round < 40; ++round) {
    // Occupancy alone decides the fit test, so the flags are set directly.
    const int density = uniform(0, 100);
    for (GridBox* b : grid->boxes) b->isOccupied = uniform(0, 99) < density;

    std::vector<Shape*> pieces;
    for (int n = 0; n < 12; ++n) {
      const int size = uniform(1, 6);
      const int spread = uniform(0, 9) == 0 ? 12 : 3;  // now and then too wide for the grid
      std::vector<Vec3> offsets;
      for (int k = 0; k < size; ++k) {
        Vec3 o{static_cast<float>(uniform(-spread, spread)),
               static_cast<float>(uniform(-spread, spread)), 0};
        switch (uniform(0, 7)) {
          case 0:
            o.x += 0.5f;
            break;  // an exact half, in cells
          case 1:
            o.y -= 0.5f;
            break;
          case 2:
            o.x += 0.02f * static_cast<float>(uniform(-20, 20));
            break;  // drift
          default:
            break;
        }
        offsets.push_back(o);
      }
      // One world unit per cell as in the tray, or the grid's 1.5 as while dragged (then a whole
      // cell offset is 1.5 world units and the halves of the stated test come into play).
      const float step = uniform(0, 3) == 0 ? 1.5f : 1.0f;
      pieces.push_back(
          &Piece(offsets, {0.25f * static_cast<float>(uniform(-20, 20)), -7, 0}, step));
    }
    for (Shape* piece : pieces) {
      const bool stated = StatedFit(*grid, piece->GetBoxes());
      ASSERT_EQ(grid->CheckForPossibleFit(*piece), stated)
          << "round " << round << ", density " << density << ", " << piece->Size() << " boxes";
      (stated ? fits : refusals) += 1;
      platform::Destroy(piece->object());
    }
    Step();
  }
  // Both answers were seen often enough to mean something.
  EXPECT_GT(fits, 100);
  EXPECT_GT(refusals, 100);
}

}  // namespace
}  // namespace board_test
