// The game-over test while the player holds a piece: a placement announced during a drag must read
// the held piece's layout at its tray size, not stretched to the grid's cell size.
#include <set>
#include <utility>

#include "tests/board/board_fixture.h"

namespace board_test {
namespace {

class HeldShapeTest : public BoardFixture {};

TEST_F(HeldShapeTest, APlacementAnnouncedWhileAPieceIsHeldDoesNotEndAPlayableGame) {
  Build("Line2Lying");
  // Free: the two targets, one spot where the held piece fits, and single cells that keep every
  // row and column from filling. No two free cells of a row stand two apart, so a layout stretched
  // to the grid's cell size (offset 1.5 rounds to 2) would fit nowhere.
  const std::set<std::pair<int, int>> freeCells = {{0, 0}, {1, 0}, {0, 2}, {1, 2}, {5, 5},
                                                   {6, 5}, {9, 0}, {9, 2}, {1, 7}, {0, 9},
                                                   {2, 1}, {3, 3}, {4, 4}, {7, 6}, {8, 8}};
  for (int y = 0; y < Grid::kSize; ++y)
    for (int x = 0; x < Grid::kSize; ++x)
      if (!freeCells.count({x, y})) Fill(x, y);
  int overs = 0;
  board->OnGameOver.AddListener([&overs] { ++overs; });

  PlaceAndWait(Waiting(0), 0, 0);
  DragTo(Waiting(0), 0, 2);  // released: announced a tenth of a second later
  Shape& held = Waiting(1);
  Press(held.object().position());
  ASSERT_TRUE(held.dragging);
  ASSERT_GT(held.object().localScale().x, held.originScale.x) << "enlarged while held";
  Step(6);

  EXPECT_TRUE(Cell(0, 2).IsOccupied());
  EXPECT_EQ(tray->GetShapesInTray().size(), 1u);
  EXPECT_EQ(overs, 0) << "the held piece still fits at (5, 5)";
  EXPECT_TRUE(grid->CheckForPossibleFit(held));
}

}  // namespace
}  // namespace board_test
