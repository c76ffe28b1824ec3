/*
 * Drives the shapes of a built board with a simulated pointer and follows a drag from press to
 * release: the shape is enlarged, lights the cells under it, then either settles on the grid or
 * returns to its place. Each test builds the board from one template, so the waiting shapes are
 * alike and the cells they cover can be worked out by hand. Listeners record what is raised, and
 * frames are stepped explicitly because a placement is announced only some frames after the
 * release. The last test works on single squares, with and without a shape around them.
 */
#include "board_fixture.h"
#include "platform/physics.h"

namespace board_test {
namespace {

using platform::Vec3;

class ShapeTest : public BoardFixture {};

TEST_F(ShapeTest, PressStartsTheDragAndTheShapeFollowsThePointerLightingTheCellsUnderIt) {
  Build("Square2");
  Shape& shape = Waiting(0);
  int selected = 0;
  shape.OnShapeSelected.AddListener([&] { ++selected; });
  // Counted before the press, so the check below sees only the pulse that the press adds.
  const auto pulses = engine.haptics().pulses();

  Press(shape.object().position());
  EXPECT_TRUE(shape.dragging);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(engine.haptics().pulses(), pulses + 1);
  EXPECT_EQ(engine.audio().played().back(), "pick");
  // Enlarged at once to the grid's cell step.
  auto boxes = shape.GetBoxes();
  // The first two squares are neighbours in a row, so their distance in world x is one cell step,
  // which is the grid's world scale.
  EXPECT_NEAR(boxes[1]->object().position().x - boxes[0]->object().position().x,
              grid->object().lossyScale().x, 1e-4f);

  // The pointer position that makes the first square hover over column 3, row 4, not the position
  // of that cell itself.
  Vec3 pointer = PointerFor(shape, 3, 4);
  MoveTo(pointer);
  Vec3 at = shape.object().position();
  EXPECT_NEAR(at.x, pointer.x, 1e-3f);
  // The shape hangs 3.5 above the pointer and is held at depth -1.5; a placed square ends at -0.15
  // instead.
  EXPECT_NEAR(at.y, pointer.y + 3.5f, 1e-3f);
  EXPECT_FLOAT_EQ(at.z, -1.5f);
  EXPECT_TRUE(Lit(3, 4) && Lit(4, 4) && Lit(3, 5) && Lit(4, 5));
  EXPECT_EQ(LitCount(), 4);
  // The grid boxes are kept in the order of the squares: the fourth square lies one column right
  // and one row down from the first, so (3, 4) becomes (4, 5).
  EXPECT_EQ(shape.correspondingGridBoxes[3].get(), &Cell(4, 5));

  // One cell to the right: the cells left behind go dark in the same frame.
  MoveTo(PointerFor(shape, 4, 4));
  // The old and new footprints share column 4, so just the two cells of column 3 may go dark.
  EXPECT_FALSE(Lit(3, 4) || Lit(3, 5));
  EXPECT_TRUE(Lit(4, 4) && Lit(5, 4) && Lit(4, 5) && Lit(5, 5));
  EXPECT_EQ(LitCount(), 4);
}

TEST_F(ShapeTest, ReleaseOverFreeCellsPlacesAtOnceAndAnnouncesATenthOfASecondLater) {
  Build("Line3Lying");
  Shape& shape = Waiting(1);
  std::vector<std::string> events;
  auto boxes = shape.GetBoxes();
  for (int i = 0; i < 3; ++i) {
    std::string n = std::to_string(i);
    // The listeners run during the drag, after this loop has ended, so each holds its own copy of
    // the label.
    boxes[static_cast<std::size_t>(i)]->OnBoxPlaced.AddListener(
        [&events, n] { events.push_back("placed " + n); });
    Cell(6 + i, 9).OnBoxOccupied.AddListener([&events, n] { events.push_back("occupied " + n); });
  }
  shape.OnShapePlaced.AddListener([&events] { events.push_back("announced"); });

  DragTo(shape, 6, 9);
  EXPECT_FALSE(shape.dragging);
  // Each square reports before its cell does, and one pair is finished before the next begins.
  EXPECT_EQ(events, (std::vector<std::string>{"placed 0", "occupied 0", "placed 1", "occupied 1",
                                              "placed 2", "occupied 2"}));
  for (int i = 0; i < 3; ++i) {
    GridBox& cell = Cell(6 + i, 9);
    Vec3 p = boxes[static_cast<std::size_t>(i)]->object().position();
    EXPECT_NEAR(p.x, cell.object().position().x, 1e-4f);
    EXPECT_NEAR(p.y, cell.object().position().y, 1e-4f);
    EXPECT_FLOAT_EQ(p.z, -0.15f);
    EXPECT_EQ(cell.box.get(), boxes[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(cell.IsOccupied());
  }
  // Until the announcement the shape is being placed: collider on, cells still lit.
  auto* collider = shape.object().GetComponent<platform::BoxCollider>();
  // Five frames are 5/60 s, about 0.083 s, which is still short of the delay; the six events are
  // the three pairs from the release.
  Step(5);
  EXPECT_EQ(events.size(), 6u);
  EXPECT_FALSE(shape.placed);
  EXPECT_TRUE(collider->enabled());
  EXPECT_EQ(LitCount(), 3);
  Step();  // six frames of 1/60 s after the release's frame: 0.1 s
  EXPECT_EQ(events.back(), "announced");
  EXPECT_TRUE(shape.placed);
  EXPECT_FALSE(collider->enabled());
  EXPECT_EQ(LitCount(), 0);

  // A placed shape ignores further drags and drops.
  const auto pulses = engine.haptics().pulses();
  // These calls reach the shape without the pointer, so they test its own refusal; the press that
  // follows goes through the input, with the collider already off.
  shape.Drag();
  shape.Drop();
  Press(shape.object().position());
  Release(shape.object().position());
  EXPECT_FALSE(shape.dragging);
  EXPECT_EQ(engine.haptics().pulses(), pulses);
  EXPECT_EQ(events.size(), 7u);
}

TEST_F(ShapeTest, ReleaseThatDoesNotFitSendsTheShapeBack) {
  struct Case {
    const char* what;
    int x, y;  // where the first square hovers
    bool blocked;
  };
  // The piece is two by two on a grid of ten by ten: from column 9 it needs column 10, from row 9
  // it needs row 10, and from (3, 3) its last square falls on (4, 4), the cell filled below.
  const Case cases[] = {{"partly beyond the right edge", 9, 2, false},
                        {"partly below the grid", 0, 9, false},
                        {"over an occupied cell", 3, 3, true}};
  Build("Square2");
  // Each case on a shape of its own: the same board serves them all.
  Shape* shapes[3] = {&Waiting(0), &Waiting(1), &Waiting(2)};
  Fill(4, 4);
  for (int k = 0; k < 3; ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.what);
    Shape& shape = *shapes[k];
    // Taken before the press enlarges and moves the shape; both must come back exactly, not just
    // nearly.
    const Vec3 origin = shape.object().position();
    const Vec3 scale = shape.object().localScale();
    int dropped = 0;
    shape.OnShapeDropped.AddListener([&] { ++dropped; });

    Press(origin);
    if (c.blocked) {
      // Lit over free cells first, then moved on to the occupied one: darkened at once.
      MoveTo(PointerFor(shape, 4, 0));
      EXPECT_EQ(LitCount(), 4);
      MoveTo(PointerFor(shape, c.x, c.y));
    } else {
      MoveTo(PointerFor(shape, c.x, c.y));
    }
    EXPECT_EQ(LitCount(), 0);
    Release(shape.object().position());
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(engine.audio().played().back(), "drop");
    EXPECT_EQ(shape.object().position(), origin);
    EXPECT_EQ(shape.object().localScale(), scale);
    EXPECT_FALSE(shape.placed);
    // Ten frames are about 0.167 s, longer than the announcement delay, so a placement wrongly
    // begun by the release would show by now.
    Step(10);
    EXPECT_FALSE(shape.placed);
  }
  // Just the cell filled by hand may count, which shows that none of the three releases occupied
  // anything.
  int occupied = 0;
  for (GridBox* b : grid->boxes) occupied += b->IsOccupied() ? 1 : 0;
  EXPECT_EQ(occupied, 1);
  EXPECT_EQ(tray->GetShapesInTray().size(), 3u);
}

TEST_F(ShapeTest, ShapeBoxPlacesAtPieceDepthAndAFreeStandingBoxRelaysNothing) {
  Build("Single");
  ShapeBox& piece = Fill(0, 0);
  Step();
  EXPECT_EQ(piece.parentShape, nullptr);
  int placed = 0;
  int blasted = 0;
  piece.OnBoxPlaced.AddListener([&] { ++placed; });
  piece.OnBoxBlasted.AddListener([&] { ++blasted; });
  // The given x and y are kept, but the z of 5 gives way to the piece depth.
  piece.Place({1, 2, 5}, platform::Quat{});
  EXPECT_EQ(piece.object().position(), (Vec3{1, 2, -0.15f}));
  EXPECT_EQ(placed, 1);
  piece.Blast();
  EXPECT_EQ(blasted, 1);

  // A square of a shape relays its shape's events.
  ShapeBox& square = *Waiting(0).GetBoxes().front();
  EXPECT_EQ(square.parentShape, &Waiting(0));
  int relayed = 0;
  // The listener sits on the square while the press selects the shape, so the event has to pass
  // from one to the other.
  square.OnShapeSelected.AddListener([&] { ++relayed; });
  Press(Waiting(0).object().position());
  EXPECT_EQ(relayed, 1);
}

}  // namespace
}  // namespace board_test
