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

TEST_F(DragAndDropTest, APressAndAReleaseInOneFrameCountAsAPress) {
  Build("Single");
  Shape& shape = Waiting(1);
  engine.input().PointerDown(Screen(shape.object().position()));
  engine.input().PointerUp(Screen(shape.object().position()));
  Step();
  EXPECT_EQ(input->shape.get(), &shape);
  EXPECT_TRUE(shape.dragging);
  // The next release drops it, and the selection is kept.
  Release(shape.object().position());
  EXPECT_FALSE(shape.dragging);
  EXPECT_EQ(input->shape.get(), &shape);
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
