// Fireworks and bombs on the board of the "Main" scene: a firework replaced on a later frame, one
// that lands in the last free cell of a row, one that takes the last place a waiting shape fits,
// and a bomb where a blasted row and column cross.
#include <gtest/gtest.h>

#include "board/drag_and_drop.h"
#include "main_fixture.h"

namespace modes_test {
namespace {

class SpecialPieces : public MainFixture {
 protected:
  // Level 11: two fireworks to blast, with a tray of `shape` only.
  void StartFireworks(std::string_view shape) {
    engine.prefs().SetInt("_level", 11);
    Load();
    StartGame({shape});
    ASSERT_EQ(manager->currentModeName(), "Fireworks");
    ASSERT_EQ(fireworks->totalFireworks, 2);
    ASSERT_EQ(CellsHolding("Firework").size(), 1u);
  }
  void FillRowExcept(int row, const Cells& spare) {
    for (int x = 0; x < Grid::kSize; ++x)
      if (!spare.count({x, row}) && !CellBox(x, row).isOccupied) Fill(x, row);
  }
  void FillColumnExcept(int column, const Cells& spare) {
    for (int y = 0; y < Grid::kSize; ++y)
      if (!spare.count({column, y}) && !CellBox(column, y).isOccupied) Fill(column, y);
  }
};

TEST_F(SpecialPieces, ABlastedFireworkIsReplacedOnALaterFrameAndOneInTheLastFreeCellOfARowBlasts) {
  StartFireworks("Single");
  const Cell firework = CellsHolding("Firework").front();
  EXPECT_EQ(Text(fireworks->challengeText), "Blast 2 Lines with firework");
  // Put at its cell's position relative to the grid, the piece is shown over the cell.
  const Vec3 seen = CellBox(firework).box->object().position();
  const Vec3 cell = CellBox(firework).object().position();
  EXPECT_NEAR(seen.x, cell.x, 1e-4);
  EXPECT_NEAR(seen.y, cell.y, 1e-4);
  EXPECT_FLOAT_EQ(seen.z, ShapeBox::kPlacedDepth);
  // A single completes the firework's row.
  const Cell target{firework.first == 0 ? 1 : 0, firework.second};
  FillRowExcept(firework.second, {target});
  Drop(Waiting(0), target.first, target.second);
  ASSERT_TRUE(StepUntil([&] { return fireworks->fireworksCount == 1; }));
  EXPECT_EQ(Text(fireworks->challengeCountText), "1/2");
  EXPECT_FLOAT_EQ(canvas->game->targetFill, 0.5f);
  EXPECT_EQ(fireworks->GetScore(), 10);
  EXPECT_EQ(FreeCells().size(), 100u) << "the next firework waits for a later frame";

  // Row 0 has one free cell left; the next firework is drawn into it.
  FillAllBut(LinesShortAt({{0, 0}}));
  SeedNextFreeBox({{0, 0}});
  Step();
  EXPECT_EQ(fireworks->GetScore(), 20) << "the row the firework completed was blasted and scored";
  EXPECT_EQ(fireworks->fireworksCount, 2);
  EXPECT_EQ(Text(fireworks->challengeCountText), "2/2");
  EXPECT_TRUE(Shown(canvas->levelComplete.get()));
  EXPECT_EQ(StoredLevel(), 12);
  EXPECT_EQ(EconomyManager::instance->GetScore(), 0) << "fireworks do not feed the running score";
  Step(2);
  EXPECT_TRUE(CellsHolding("Firework").empty()) << "none placed after the goal";
}

TEST_F(SpecialPieces, AFireworkThatTakesTheLastPlaceAWaitingShapeFitsEndsTheGame) {
  StartFireworks("Square2");
  const Cell firework = CellsHolding("Firework").front();
  // A square over two cells of the firework's row, the rest of that row filled.
  const int ax = firework.first >= 2 ? 0 : 8;
  const int ay = firework.second < 9 ? firework.second : 8;
  FillRowExcept(firework.second, {{ax, firework.second}, {ax + 1, firework.second}});
  Drop(Waiting(0), ax, ay);
  ASSERT_TRUE(StepUntil([&] { return fireworks->fireworksCount == 1; }));

  // One 2 × 2 block stays free among lone cells; the next firework is drawn into that block.
  Cells block;
  for (int y = 0; y < 9 && block.empty(); ++y)
    for (int x = 0; x < 9 && block.empty(); ++x) {
      Cells b{{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}};
      bool free = true;
      for (Cell c : b) free = free && !CellBox(c).isOccupied;
      if (free) block = b;
    }
  Cells keep = Scattered();
  keep.insert(block.begin(), block.end());
  FillAllBut(keep);
  ASSERT_TRUE(grid().CheckForPossibleFit(Waiting(0)));
  SeedNextFreeBox(block);
  Step();

  ASSERT_EQ(CellsHolding("Firework").size(), 1u);
  EXPECT_TRUE(block.count(CellsHolding("Firework").front()));
  EXPECT_EQ(fireworks->GetScore(), 10) << "the new firework completed no line";
  EXPECT_TRUE(Shown(canvas->gameOver.get()));
  EXPECT_FALSE(Shown(canvas->levelComplete.get()));
  EXPECT_EQ(PlayedCount("lose"), 1);
  EXPECT_FALSE(board().object().GetComponent<DragAndDrop>()->enabled());
}

TEST_F(SpecialPieces, NoFireworkIsPlacedOnceTheGameIsLost) {
  StartFireworks("Square2");
  const Cell firework = CellsHolding("Firework").front();
  // The square completes the firework's row; the cells left free stand alone under that row, so
  // the two squares still waiting fit nowhere and the same placement loses the game.
  const int ax = firework.first >= 2 ? 0 : 8;
  const int ay = firework.second < 9 ? firework.second : 8;
  Cells keep;
  for (Cell c : Scattered())
    if (c.second != firework.second) keep.insert(c);
  keep.insert({{ax, ay}, {ax + 1, ay}, {ax, ay + 1}, {ax + 1, ay + 1}});
  FillAllBut(keep);
  Place(Waiting(0), ax, ay);
  ASSERT_EQ(fireworks->fireworksCount, 1);
  ASSERT_TRUE(Shown(canvas->gameOver.get()));

  Step(3);
  EXPECT_TRUE(CellsHolding("Firework").empty()) << "a lost game gets no new firework";
  EXPECT_EQ(fireworks->fireworksCount, 1);
  EXPECT_FALSE(Shown(canvas->levelComplete.get()));
  EXPECT_EQ(StoredLevel(), 11);
}

TEST_F(SpecialPieces, ABombWhereABlastedRowAndColumnCrossCountsOnce) {
  engine.prefs().SetInt("_level", 4);
  Load();
  Click(kStart);
  ASSERT_EQ(manager->currentModeName(), "Bombs");
  const std::vector<Cell> placed = CellsHolding("Bomb");
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(Text(bombs->challengeText), "Blast All the bombs");
  EXPECT_EQ(Text(bombs->challengeCountText), "0/3");

  // A bomb alone in its row and column, and a free 2 × 2 block it is a corner of; the small
  // corner piece that covers the rest of the block completes the bomb's row and column at once.
  struct Turn {
    int dx, dy;
    const char* piece;
  };
  const Turn turns[] = {{1, 1, "SmallCornerBottomRight"},
                        {-1, 1, "SmallCornerBottomLeft"},
                        {1, -1, "SmallCornerTopRight"},
                        {-1, -1, "SmallCornerTopLeft"}};
  std::optional<Cell> bomb;
  const Turn* turn = nullptr;
  for (Cell b : placed) {
    bool alone = true;
    for (Cell o : placed)
      if (o != b && (o.first == b.first || o.second == b.second)) alone = false;
    if (!alone) continue;
    for (const Turn& t : turns) {
      Cell side{b.first + t.dx, b.second}, below{b.first, b.second + t.dy},
          across{b.first + t.dx, b.second + t.dy};
      bool ok = true;
      for (Cell c : {side, below, across})
        ok = ok && c.first >= 0 && c.first < 10 && c.second >= 0 && c.second < 10 &&
             !CellBox(c).isOccupied;
      if (ok && !bomb) {
        bomb = b;
        turn = &t;
      }
    }
  }
  ASSERT_TRUE(bomb) << "choose another seed: no bomb stands alone";
  UseShapes({turn->piece});
  Step(2);
  const Cell side{bomb->first + turn->dx, bomb->second};
  const Cell below{bomb->first, bomb->second + turn->dy};
  const Cell across{bomb->first + turn->dx, bomb->second + turn->dy};
  FillRowExcept(bomb->second, {side});
  FillColumnExcept(bomb->first, {below});
  std::optional<Cell> anchor = AnchorFor(Waiting(0), {side, below, across});
  ASSERT_TRUE(anchor);
  Place(Waiting(0), anchor->first, anchor->second);

  EXPECT_EQ(bombs->GetScore(), 40) << "a row and a column in one report: 10 × 2 × 2";
  EXPECT_EQ(bombs->fireworksCount, 1);
  EXPECT_EQ(Text(bombs->challengeCountText), "1/3");
  EXPECT_FLOAT_EQ(canvas->game->targetFill, 1.0f / 3);
  EXPECT_EQ(CellsHolding("Bomb").size(), 2u) << "the others stay, and none is replaced";
  EXPECT_FALSE(Shown(canvas->levelComplete.get()));
}

}  // namespace
}  // namespace modes_test
