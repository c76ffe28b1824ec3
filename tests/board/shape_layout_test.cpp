// A shape keeps its reading of its own layout between the board's questions. Whatever moves its
// squares relative to one another (a turn, a square moved or gone, an ancestor scaled, a new tray
// size) must show in the next reading and in the grid's answer; what only moves or enlarges the
// whole piece (a drag, a new screen size in the middle of a game) must leave it as it lies in the
// tray.
#include <ostream>
#include <string>

#include "board/cell_grid.h"
#include "board_fixture.h"

namespace board_test {
namespace {

using board::Layout;

enum class Change {
  kTurned,
  kSquareMoved,
  kSquareGone,
  kSquareHiddenThenGone,
  kPlaceScaled,
  kTraySizeSet,
  kHeld,
  kScreenTurned,
  kScreenTurnedWhileHeld,
};

struct Case {
  std::string name;
  Change change;
  Layout expected;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

const Layout kLying = {{0, 0}, {1, 0}, {2, 0}};

class KeptLayout : public BoardFixture, public ::testing::WithParamInterface<Case> {
 protected:
  void Apply(Change change, Shape& shape) {
    platform::SceneObject& root = shape.object();
    platform::SceneObject& last = shape.GetBoxes().back()->object();
    switch (change) {
      case Change::kTurned:
        root.SetLocalRotation(platform::Quat::Euler(0, 0, 90));
        break;
      case Change::kSquareMoved:
        last.SetLocalPosition(last.localPosition() + Vec3{0, -1, 0});
        break;
      case Change::kSquareGone:
        platform::Destroy(last);
        break;
      case Change::kSquareHiddenThenGone:
        // Read while hidden: a hidden square does not tell of its destruction.
        last.SetActive(false);
        ASSERT_EQ(shape.CellOffsets(), kLying);
        platform::Destroy(last);
        break;
      case Change::kPlaceScaled:
        root.parent()->SetLocalScale(root.parent()->localScale() * 2.0f);
        break;
      case Change::kTraySizeSet:
        shape.originScale = shape.originScale * 2.0f;
        break;
      case Change::kHeld:
        Press(root.position());
        ASSERT_TRUE(shape.dragging);
        ASSERT_GT(root.localScale().x, shape.originScale.x) << "enlarged while held";
        break;
      case Change::kScreenTurned:
        engine.SetScreenSize(1920, 1080);
        Step();
        break;
      case Change::kScreenTurnedWhileHeld:
        Press(root.position());
        ASSERT_TRUE(shape.dragging);
        engine.SetScreenSize(1920, 1080);
        Step();
        ASSERT_TRUE(shape.dragging);
        ASSERT_NEAR(shape.GetBoxes().front()->object().lossyScale().x,
                    grid->object().lossyScale().x, 1e-5f)
            << "at the new cell size";
        break;
    }
  }
};

TEST_P(KeptLayout, TheNextReadingAndTheGridFollowTheChange) {
  const Case& c = GetParam();
  Build("Line3Lying");
  PlaceAndWait(Waiting(0), 0, 9);  // the game is under way
  Shape& shape = Waiting(0);
  ASSERT_EQ(shape.CellOffsets(), kLying);
  // Free only the cells the expected layout covers with its first square on (4, 4).
  for (GridBox* box : grid->boxes) box->isOccupied = true;
  for (const board::Offset& o : c.expected) Cell(4 + o.a, 4 + o.c).isOccupied = false;
  ASSERT_EQ(grid->CheckForPossibleFit(shape), c.expected == kLying);

  Apply(c.change, shape);

  EXPECT_EQ(shape.CellOffsets(), c.expected);
  EXPECT_TRUE(grid->CheckForPossibleFit(shape));
  EXPECT_EQ(shape.CellOffsets(), c.expected) << "read again with nothing changed";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptLayout,
    ::testing::Values(Case{"Turned", Change::kTurned, {{0, 0}, {0, -1}, {0, -2}}},
                      Case{"SquareMoved", Change::kSquareMoved, {{0, 0}, {1, 0}, {2, 1}}},
                      Case{"SquareGone", Change::kSquareGone, {{0, 0}, {1, 0}}},
                      Case{"SquareHiddenThenGone", Change::kSquareHiddenThenGone, {{0, 0}, {1, 0}}},
                      Case{"PlaceScaled", Change::kPlaceScaled, {{0, 0}, {2, 0}, {4, 0}}},
                      Case{"TraySizeSet", Change::kTraySizeSet, {{0, 0}, {2, 0}, {4, 0}}},
                      Case{"Held", Change::kHeld, kLying},
                      Case{"ScreenTurned", Change::kScreenTurned, kLying},
                      Case{"ScreenTurnedWhileHeld", Change::kScreenTurnedWhileHeld, kLying}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
}  // namespace board_test
