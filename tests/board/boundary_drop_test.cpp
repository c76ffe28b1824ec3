// A piece let go with its squares exactly on the lines between cells, or just beside them, lands
// whole: as many cells as squares, all different, in the piece's own layout, and exactly the cells
// that were lit while it hovered.
#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "board_fixture.h"

namespace board_test {
namespace {

using platform::Vec3;
using Cells = std::set<std::pair<int, int>>;

class BoundaryDropTest : public BoardFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  // The cell of a grid box as (column, row).
  std::pair<int, int> CellOf(const GridBox* g) const {
    auto it = std::find(grid->boxes.begin(), grid->boxes.end(), g);
    int i = static_cast<int>(it - grid->boxes.begin());
    return {i % Grid::kSize, i / Grid::kSize};
  }
  Cells LitCells() const {
    Cells out;
    for (GridBox* g : grid->boxes)
      if (g->animator->GetBool("Over")) out.insert(CellOf(g));
    return out;
  }
  // The piece's layout as cell steps from its first square, read from the template's own spacing.
  static std::vector<std::pair<int, int>> LayoutOf(const Shape& shape) {
    std::vector<std::pair<int, int>> out;
    Vec3 anchor = shape.GetBoxes().front()->object().localPosition();
    for (ShapeBox* b : shape.GetBoxes()) {
      Vec3 p = b->object().localPosition();
      out.push_back({static_cast<int>(std::lround(p.x - anchor.x)),
                     static_cast<int>(std::lround(anchor.y - p.y))});
    }
    return out;
  }
};

TEST_P(BoundaryDropTest, APieceOnACellBoundaryLandsWholeWhereItWasLit) {
  Build(GetParam());
  // Where the first square is held, relative to the centre of cell (4, 4), in cell steps: on the
  // line to the next column, the next row, both, and a hair to either side of each.
  constexpr float kHair = 0.01f;
  struct Case {
    float dx, dy;
    // The first square's cell when it is off the line; -1 when it is on a line (either side will
    // do, as long as everything follows from the same choice).
    int x, y;
  };
  const Case cases[] = {
      {0.5f, 0, -1, 4},
      {0.5f - kHair, 0, 4, 4},
      {0.5f + kHair, 0, 5, 4},
      {0, 0.5f, 4, -1},
      {0, 0.5f - kHair, 4, 4},
      {0, 0.5f + kHair, 4, 5},
      {0.5f, 0.5f, -1, -1},
      {0.5f - kHair, 0.5f - kHair, 4, 4},
      {0.5f + kHair, 0.5f + kHair, 5, 5},
      {-0.5f, -0.5f, -1, -1},
  };
  const float step = grid->object().lossyScale().x;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "held at (" << c.dx << ", " << c.dy << ")");
    Shape& shape = Waiting(0);
    const auto layout = LayoutOf(shape);
    Press(shape.object().position());
    // Rows run down the screen: half a row further is half a step lower.
    const Vec3 centre = Cell(4, 4).object().position();
    const Vec3 pointer = PointerPutting(shape, {centre.x + c.dx * step, centre.y - c.dy * step, 0});
    MoveTo(pointer);
    const Cells lit = LitCells();
    Release(pointer);

    Cells placed;
    std::vector<std::pair<int, int>> cellOfSquare;
    for (ShapeBox* b : shape.GetBoxes())
      for (GridBox* g : grid->boxes)
        if (g->box.get() == b) cellOfSquare.push_back(CellOf(g));
    placed.insert(cellOfSquare.begin(), cellOfSquare.end());
    ASSERT_EQ(cellOfSquare.size(), layout.size()) << "every square on a cell";
    EXPECT_EQ(placed.size(), layout.size()) << "no two squares on one cell";
    EXPECT_EQ(placed, lit) << "placed exactly where it was lit";
    for (std::size_t k = 0; k < layout.size(); ++k) {
      EXPECT_EQ(cellOfSquare[k].first - cellOfSquare[0].first, layout[k].first) << "square " << k;
      EXPECT_EQ(cellOfSquare[k].second - cellOfSquare[0].second, layout[k].second)
          << "square " << k;
    }
    if (c.x >= 0) {
      EXPECT_EQ(cellOfSquare[0].first, c.x);
    }
    if (c.y >= 0) {
      EXPECT_EQ(cellOfSquare[0].second, c.y);
    }
    // Each square stands on its own cell.
    for (ShapeBox* b : shape.GetBoxes()) {
      GridBox* g = nullptr;
      for (GridBox* cell : grid->boxes)
        if (cell->box.get() == b) g = cell;
      EXPECT_NEAR(b->object().position().x, g->object().position().x, 1e-4f);
      EXPECT_NEAR(b->object().position().y, g->object().position().y, 1e-4f);
    }

    // Announced, then cleared away for the next case.
    Step(6);
    EXPECT_TRUE(shape.placed);
    for (GridBox* g : grid->boxes) g->BlastBox();
    Step();
  }
}

INSTANTIATE_TEST_SUITE_P(Pieces, BoundaryDropTest,
                         ::testing::Values("Single", "Line2Lying", "Line3Standing", "Line5Lying",
                                           "Line5Standing", "Square2", "Square3",
                                           "SmallCornerBottomRight", "LargeCornerBottomRight"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace board_test
