#include "board_fixture.h"

namespace board_test {
namespace {

using platform::Vec3;

class DragAndDropTest : public BoardFixture {};

TEST_F(DragAndDropTest, PressesOffATrayShapeSelectNothingAndTheirReleaseDoesNothing) {
  Build("Single");
  PlaceAndWait(Waiting(0), 5, 5);
  ShapeBox& seeded = Fill(7, 7);
  const auto pulses = engine.haptics().pulses();
  const Vec3 presses[] = {
      {0, 13, 0},                      // empty screen above the grid
      Cell(1, 1).object().position(),  // a grid box
      Cell(5, 5).object().position(),  // a placed piece
      seeded.object().position(),      // a seeded firework
      {7.9f, -14.5f, 0},               // the screen's corner, beside the tray
  };
  for (Vec3 at : presses) {
    Press(at);
    EXPECT_EQ(input->shape.get(), nullptr);
    Release(at);
  }
  EXPECT_EQ(engine.haptics().pulses(), pulses);
  for (Shape* s : tray->GetShapesInTray()) EXPECT_FALSE(s->dragging);
}

TEST_F(DragAndDropTest, APressAndAReleaseInOneFrameAreAPressThenARelease) {
  Build("Single");
  Shape& shape = Waiting(1);
  const Vec3 home = shape.object().position();
  const Vec3 scale = shape.object().localScale();
  int selected = 0, dropped = 0;
  shape.OnShapeSelected.AddListener([&] { ++selected; });
  shape.OnShapeDropped.AddListener([&] { ++dropped; });
  auto tap = [&] {
    engine.input().PointerDown(Screen(home));
    engine.input().PointerUp(Screen(home));
    Step();
  };
  tap();
  EXPECT_EQ(input->shape.get(), &shape);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(dropped, 1);
  EXPECT_FALSE(shape.dragging) << "not left stuck to the pointer";
  EXPECT_EQ(shape.object().position(), home);
  EXPECT_EQ(shape.object().localScale(), scale) << "the enlargement is undone";
  // Moving the pointer afterwards leaves it at home.
  MoveTo(PointerFor(shape, 2, 2));
  EXPECT_EQ(shape.object().position(), home);

  // A tap decides from where the piece is now, not from an earlier drag: let go over an occupied
  // cell, the piece went home; that cell is freed; a tap in the tray must not land it there.
  Fill(6, 6);
  Press(home);
  MoveTo(PointerFor(shape, 6, 6));
  Release(PointerFor(shape, 6, 6));
  EXPECT_EQ(dropped, 2);
  Cell(6, 6).BlastBox();
  ASSERT_FALSE(Cell(6, 6).IsOccupied());
  tap();
  Step(10);
  EXPECT_EQ(dropped, 3);
  EXPECT_FALSE(Cell(6, 6).IsOccupied());
  EXPECT_FALSE(shape.placed);
  EXPECT_EQ(shape.object().position(), home);

  // The other order in one frame, a release and then a new press (the button ends held): the held
  // piece is let go where it hovers, and the newly pressed one is lifted.
  Shape& other = Waiting(0);
  Press(home);
  MoveTo(PointerFor(shape, 2, 2));
  engine.input().PointerUp(Screen(PointerFor(shape, 2, 2)));
  engine.input().PointerDown(Screen(other.object().position()));
  Step();
  EXPECT_TRUE(Cell(2, 2).IsOccupied()) << "placed where it was lit";
  EXPECT_TRUE(other.dragging);
  EXPECT_EQ(input->shape.get(), &other);
}

TEST_F(DragAndDropTest, APieceTappedAgainWhileItsPlacementIsAnnouncedStaysOnTheGrid) {
  Build("Line2Lying");
  Shape& shape = Waiting(0);
  DragTo(shape, 3, 3);
  ASSERT_TRUE(Cell(3, 3).IsOccupied());
  const auto pulses = engine.haptics().pulses();
  int selected = 0;
  shape.OnShapeSelected.AddListener([&] { ++selected; });

  // Within the tenth of a second: pressed where it was let go, pulled away and let go again.
  Press(shape.object().position());
  EXPECT_FALSE(shape.dragging);
  MoveTo(PointerFor(shape, 7, 8));
  Release(PointerFor(shape, 7, 8));
  Step(10);

  EXPECT_EQ(selected, 0);
  EXPECT_EQ(engine.haptics().pulses(), pulses + 1) << "only the announcement's pulse";
  EXPECT_TRUE(shape.placed);
  auto boxes = shape.GetBoxes();
  for (int k = 0; k < 2; ++k) {
    GridBox& cell = Cell(3 + k, 3);
    EXPECT_EQ(cell.box.get(), boxes[static_cast<std::size_t>(k)]);
    EXPECT_NEAR(boxes[static_cast<std::size_t>(k)]->object().position().x,
                cell.object().position().x, 1e-4f);
  }
  EXPECT_FALSE(Cell(7, 8).IsOccupied());
  EXPECT_EQ(LitCount(), 0);
}

TEST_F(DragAndDropTest, NoInputReachesTheBoardAfterItsGameEnded) {
  Build("Single");
  Shape& shape = Waiting(0);
  board->GameEnd(false);
  EXPECT_FALSE(input->enabled());
  const auto pulses = engine.haptics().pulses();
  Press(shape.object().position());
  MoveTo(PointerFor(shape, 0, 0));
  Release(PointerFor(shape, 0, 0));
  Step(10);
  EXPECT_FALSE(shape.dragging);
  EXPECT_FALSE(Cell(0, 0).IsOccupied());
  EXPECT_EQ(engine.haptics().pulses(), pulses);
}

}  // namespace
}  // namespace board_test
