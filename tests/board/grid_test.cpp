#include <cmath>
#include <limits>
#include <set>

#include "board_fixture.h"
#include "platform/json.h"
#include "platform/physics.h"

namespace board_test {
namespace {

using platform::Vec3;

class GridTest : public BoardFixture {
 protected:
  // Free-standing boxes at the given world offsets (in cell steps) from an arbitrary origin.
  std::vector<ShapeBox*> Layout(const std::vector<Vec3>& offsets) {
    std::vector<ShapeBox*> out;
    for (Vec3 o : offsets) {
      platform::SceneObject& obj = engine.scene().CreateRoot("Loose");
      obj.SetPosition(Vec3{3.25f, -7.5f, 0} + o);
      out.push_back(&obj.AddComponent<ShapeBox>());
    }
    return out;
  }
  std::vector<std::string> RunFullness(const std::vector<int>& rows,
                                       const std::vector<int>& columns,
                                       const std::vector<int>& extra = {});
  int occupiedAfter = 0;
};

TEST_F(GridTest, FitTestKeepsPiecesOnTheGridAtEveryEdge) {
  Build("Single");
  const std::vector<Vec3> lying3 = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const std::vector<Vec3> standing3FromBottom = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
  const std::vector<Vec3> standing3FromTop = {{0, 0, 0}, {0, -1, 0}, {0, -2, 0}};
  // ".#" over "##", anchored on its top square: the next square lies one column to the left.
  const std::vector<Vec3> cornerFromTopRight = {{0, 0, 0}, {-1, -1, 0}, {0, -1, 0}};
  struct Case {
    const char* what;
    std::vector<Vec3> offsets;
    int i;
    bool fits;
  };
  std::vector<Case> cases = {
      {"lying 3 from column 7", lying3, 7, true},
      {"lying 3 from column 7, last row", lying3, 97, true},
      {"bottom anchor on row 2", standing3FromBottom, 20, true},
      {"bottom anchor on row 1", standing3FromBottom, 13, false},
      {"bottom anchor on row 0", standing3FromBottom, 4, false},
      {"top anchor on row 7", standing3FromTop, 70, true},
      {"top anchor on row 8", standing3FromTop, 85, false},
      {"negative column offset from column 1", cornerFromTopRight, 31, true},
      {"negative column offset from column 0", cornerFromTopRight, 30, false},
      {"negative column offset from column 0, row 0", cornerFromTopRight, 0, false},
      // Rounding: an exact half goes to the even neighbour; small drift goes to the nearest.
      {"offset 2.5 counts as 2", {{0, 0, 0}, {2.5f, 0, 0}}, 7, true},
      {"offset 3.5 counts as 4", {{0, 0, 0}, {3.5f, 0, 0}}, 6, false},
      {"offset 0.5 counts as 0", {{0, 0, 0}, {0.5f, 0, 0}}, 9, true},
      {"offset 1.5 counts as 2", {{0, 0, 0}, {1.5f, 0, 0}}, 8, false},
      {"offset 0.999 counts as 1", {{0, 0, 0}, {0.999f, -1.001f, 0}}, 88, true},
      {"anchor outside the boxes", lying3, 100, false},
      {"negative anchor", lying3, -1, false},
  };
  // Anchored on column 8 of rows 0 to 8, the last square would find box i + 2, the first box of
  // the next row: the piece must not wrap around the right edge.
  for (int row = 0; row <= 8; ++row)
    cases.push_back({"lying 3 from column 8 wraps", lying3, 8 + 10 * row, false});

  for (const Case& c : cases) {
    auto boxes = Layout(c.offsets);
    EXPECT_EQ(grid->CheckFitOption(c.i, boxes), c.fits) << c.what << " at " << c.i;
  }

  // One occupied cell under any square rejects the option.
  Fill(9, 0);
  EXPECT_FALSE(grid->CheckFitOption(7, Layout(lying3)));
  EXPECT_TRUE(grid->CheckFitOption(17, Layout(lying3)));
}

TEST_F(GridTest, BrokenLayoutsNeverFit) {
  Build("Single");
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(grid->CheckFitOption(0, Layout({{0, 0, 0}, {nan, 0, 0}})));
  EXPECT_FALSE(grid->CheckFitOption(0, Layout({{0, 0, 0}, {1e30f, 0, 0}})));
  EXPECT_FALSE(grid->CheckFitOption(0, {nullptr}));
}

// The layout numbers hold: every piece in the tray shows one world unit per cell step, right
// after its copy and after its own start scaling, and fits an empty grid.
TEST_F(GridTest, EveryTrayPieceReadsOneWorldUnitPerCellAndFitsAnEmptyGrid) {
  for (std::string_view name : scenes::ShapeTemplateNames()) {
    SCOPED_TRACE(std::string(name));
    platform::Engine fresh(TestConfig());
    scenes::AddBoardCamera(fresh.scene());
    auto& root =
        fresh.scene().InstantiateRoot(scenes::BoardTemplate({scenes::ShapeTemplate(name)}));
    Board& b = *root.GetComponent<Board>();
    for (int phase = 0; phase < 2; ++phase) {
      fresh.Step(kFrame);  // phase 0: just copied by the tray; phase 1: after the shape's start
      Shape& shape = *b.tray->GetShapesInTray().at(0);
      EXPECT_EQ(shape.started(), phase == 1);
      std::set<std::pair<int, int>> cells;
      Vec3 anchor = shape.GetBoxes().front()->object().position();
      for (ShapeBox* box : shape.GetBoxes()) {
        Vec3 d = box->object().position() - anchor;
        EXPECT_NEAR(d.x, std::round(d.x), 1e-3f);
        EXPECT_NEAR(d.y, std::round(d.y), 1e-3f);
        cells.insert({static_cast<int>(std::lround(d.x)), static_cast<int>(std::lround(d.y))});
      }
      EXPECT_EQ(cells.size(), shape.GetBoxes().size());
      // The pick collider covers every square, on a layer the grid lookup never sees.
      auto* collider = shape.object().GetComponent<platform::BoxCollider>();
      ASSERT_NE(collider, nullptr);
      EXPECT_NE(shape.object().layer(), Shape::kGridLayer);
      Vec3 half = Vec3::Scale(collider->size(), shape.object().lossyScale()) * 0.5f;
      Vec3 centre = shape.object().position();
      for (ShapeBox* box : shape.GetBoxes()) {
        Vec3 p = box->object().position();
        EXPECT_LE(std::fabs(p.x - centre.x) + 0.5f, half.x);
        EXPECT_LE(std::fabs(p.y - centre.y) + 0.5f, half.y);
      }
      EXPECT_TRUE(b.grid->CheckForPossibleFit(shape));
    }
  }
}

// Fills the given rows and columns (and any extra cells), runs the fullness check and records
// what it raised, with every blast as "blast N" (N the grid index).
std::vector<std::string> GridTest::RunFullness(const std::vector<int>& rows,
                                               const std::vector<int>& columns,
                                               const std::vector<int>& extra) {
  Build("Single");
  std::set<int> filled(extra.begin(), extra.end());
  for (int r : rows)
    for (int x = 0; x < 10; ++x) filled.insert(x + 10 * r);
  for (int col : columns)
    for (int y = 0; y < 10; ++y) filled.insert(col + 10 * y);
  std::vector<std::string> events;
  for (int idx : filled) {
    ShapeBox& piece = Fill(idx % 10, idx / 10);
    piece.OnBoxBlasted.AddListener([this, &events, idx] {
      events.push_back("blast " + std::to_string(idx));
      // The piece is told first: its cell still holds it.
      EXPECT_TRUE(grid->GetBox(idx)->IsOccupied());
    });
  }
  grid->OnLinesRemoved.AddListener([this, &events, filled](int n) {
    events.push_back("lines " + std::to_string(n));
    // Reported before anything is blasted.
    for (int idx : filled) EXPECT_TRUE(grid->GetBox(idx)->IsOccupied());
  });
  grid->OnRowRemoved.AddListener([&events] { events.push_back("row"); });
  grid->OnColumnRemoved.AddListener([&events] { events.push_back("column"); });
  grid->CheckForFullfillment();
  occupiedAfter = 0;
  for (GridBox* b : grid->boxes) occupiedAfter += b->IsOccupied() ? 1 : 0;
  return events;
}

TEST_F(GridTest, RowAndColumnOfOnePlacementFreeNineteenCellsTheCrossingOnce) {
  std::vector<std::string> expected = {"lines 2", "row"};
  for (int x = 0; x < 10; ++x) expected.push_back("blast " + std::to_string(30 + x));
  expected.push_back("column");
  for (int y = 0; y < 10; ++y)
    if (y != 3) expected.push_back("blast " + std::to_string(5 + 10 * y));
  EXPECT_EQ(RunFullness({3}, {5}), expected);
  EXPECT_EQ(occupiedAfter, 0);
}

TEST_F(GridTest, ThreeRowsAndTwoColumnsAreOneReportOfFiveRowsBlastedFirst) {
  std::vector<std::string> lines;
  for (auto& e : RunFullness({9, 0, 4}, {7, 2}, {55}))
    if (e.rfind("blast", 0) != 0) lines.push_back(e);
  EXPECT_EQ(lines, (std::vector<std::string>{"lines 5", "row", "row", "row", "column", "column"}));
  EXPECT_EQ(occupiedAfter, 1);  // only the extra cell stays
}

TEST_F(GridTest, NoFullLineRaisesAndBlastsNothing) {
  std::vector<int> almost;
  for (int x = 0; x < 9; ++x) almost.push_back(60 + x);  // row 6 but its last cell
  for (int y = 0; y < 10; ++y)
    if (y != 6) almost.push_back(9 + 10 * y);  // column 9 but the cell both lack
  EXPECT_TRUE(RunFullness({}, {}, almost).empty());
  EXPECT_EQ(occupiedAfter, 18);
}

TEST_F(GridTest, GetFreeBoxPicksAFreeBoxAndNoneWhenTheGridIsFull) {
  Build("Single");
  for (int idx = 1; idx < 100; ++idx) Fill(idx % 10, idx / 10);
  EXPECT_EQ(grid->GetFreeBox(), grid->GetBox(0));
  Fill(0, 0);
  EXPECT_EQ(grid->GetFreeBox(), nullptr);
}

TEST_F(GridTest, ScalesToTheScreenAndBoxesAreFoundByIndex) {
  Build("Single");
  EXPECT_FLOAT_EQ(grid->object().localScale().x, 1.5f);
  EXPECT_EQ(grid->boxes.size(), 100u);
  EXPECT_EQ(grid->GetBox(9, 0)->object().name(), "GridBox09");
  EXPECT_EQ(grid->GetBox(0, 9), grid->GetBox(90));
  // Row 0 is at the top, column 0 on the left.
  EXPECT_GT(grid->GetBox(0)->object().position().y, grid->GetBox(90)->object().position().y);
  EXPECT_LT(grid->GetBox(0)->object().position().x, grid->GetBox(9)->object().position().x);
  EXPECT_EQ(grid->GetBox(100), nullptr);
  EXPECT_EQ(grid->GetBox(-1), nullptr);
  EXPECT_EQ(grid->GetBox(0, 10), nullptr);

  // A taller screen sees the same width, so the next grid keeps the width's cell size; a
  // landscape one takes the height's.
  engine.SetScreenSize(1080, 2400);
  auto& other =
      engine.scene().InstantiateRoot(scenes::BoardTemplate({scenes::ShapeTemplate("Single")}));
  Step();
  EXPECT_FLOAT_EQ(other.GetComponent<Board>()->grid->object().localScale().x, 1.5f);
  engine.SetScreenSize(1920, 1080);
  auto& wide =
      engine.scene().InstantiateRoot(scenes::BoardTemplate({scenes::ShapeTemplate("Single")}));
  Step();
  EXPECT_GT(wide.GetComponent<Board>()->grid->object().localScale().x, 1.9f);
}

TEST_F(GridTest, MarkingAndBlastingAFreeCellLeaveOccupancyAlone) {
  Build("Single");
  GridBox& cell = Cell(2, 2);
  int raised = 0;
  cell.OnBoxOccupied.AddListener([&] { ++raised; });
  cell.MarkBox();
  EXPECT_TRUE(cell.animator->GetBool("Over"));
  EXPECT_FALSE(cell.IsOccupied());
  cell.BlastBox();
  EXPECT_FALSE(cell.IsOccupied());
  cell.UnMarkBox();
  EXPECT_FALSE(cell.animator->GetBool("Over"));
  ShapeBox& piece = Fill(2, 2);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(cell.box.get(), &piece);
  cell.MarkBox();
  EXPECT_TRUE(cell.IsOccupied());
}

}  // namespace
}  // namespace board_test
