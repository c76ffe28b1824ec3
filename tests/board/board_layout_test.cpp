// The board's layout on screens of every shape: the grid, three of the longest pieces and the
// band the screens keep at the top never overlap and never leave the screen, the tray keeps one
// world unit per square, the reference screen keeps its exact numbers, and a size change in the
// middle of a drag lays the board out again without losing the game or the piece.
#include "board/board_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "board_fixture.h"
#include "platform/math.h"
#include "platform/render.h"
#include "scenes/board_theme.h"
#include "tests/platform/rect_checks.h"
#include "tests/platform/screen_sizes.h"

namespace board_test {
namespace {

using platform::Rect;

using screen_sizes::ScreenSize;

// Screen pixels of the square an object's mesh draws.
Rect Drawn(const platform::Camera& camera, const platform::SceneObject& o) {
  const auto* mesh = o.GetComponent<platform::MeshRenderer>();
  const float hx = mesh->size.x / 2, hy = mesh->size.y / 2;
  const Vec3 a = camera.WorldToScreenPoint(o.TransformPoint({-hx, -hy, 0}));
  const Vec3 b = camera.WorldToScreenPoint(o.TransformPoint({hx, hy, 0}));
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

bool Inside(const Rect& r, float w, float h) {
  return rect_checks::Inside(r, w, h, 0.01f);
}
using rect_checks::Around;
using rect_checks::Overlap;

class BoardLayoutSizes : public BoardFixture, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  // The grid's drawn cells, checked one by one; returns the rectangle around them.
  Rect CheckGrid() {
    const float W = static_cast<float>(engine.screenWidth());
    const float H = static_cast<float>(engine.screenHeight());
    // The head-up display and the challenge panel end 340 reference pixels below the top edge.
    const float k = std::min(W / 1080, H / 1920);
    const float band = H - 340 * k;
    const Rect first = Drawn(*camera, Cell(0, 0).object());
    Rect all = first;
    for (GridBox* box : grid->boxes) {
      const Rect r = Drawn(*camera, box->object());
      EXPECT_TRUE(Inside(r, W, H)) << box->object().name();
      EXPECT_LE(r.y + r.h, band) << box->object().name() << " under the top band";
      EXPECT_NEAR(r.w, r.h, 0.01f) << "square";
      EXPECT_NEAR(r.w, first.w, 0.01f) << "one size";
      all = Around(all, r);
    }
    return all;
  }

  // The waiting pieces: on the screen, apart from each other and from the grid, one world unit
  // per square.
  void CheckTray(const Rect& gridRect) {
    const float W = static_cast<float>(engine.screenWidth());
    const float H = static_cast<float>(engine.screenHeight());
    std::vector<Rect> pieces;
    for (Shape* shape : tray->GetShapesInTray()) {
      std::vector<ShapeBox*> boxes = shape->GetBoxes();
      ASSERT_EQ(boxes.size(), 5u);
      Rect around = Drawn(*camera, boxes.front()->object());
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Rect r = Drawn(*camera, boxes[i]->object());
        EXPECT_TRUE(Inside(r, W, H)) << shape->object().Path();
        around = Around(around, r);
        if (i == 0) continue;
        const Vec3 step = boxes[i]->object().position() - boxes[i - 1]->object().position();
        EXPECT_NEAR(std::fabs(step.x) + std::fabs(step.y), 1.0f, 1e-4f) << "one unit per square";
      }
      EXPECT_FALSE(Overlap(around, gridRect)) << shape->object().Path() << " over the grid";
      for (const Rect& other : pieces) EXPECT_FALSE(Overlap(around, other)) << "pieces apart";
      pieces.push_back(around);
    }
    EXPECT_EQ(pieces.size(), 3u);
  }
};

TEST_P(BoardLayoutSizes, GridAndThreeLongestPiecesFitApartBelowTheTopBand) {
  const ScreenSize size = GetParam();
  engine.SetScreenSize(size.w, size.h);
  Build("Line5Lying");
  const Rect gridRect = CheckGrid();
  CheckTray(gridRect);

  // A finger can hold a single square over the bottom row without leaving the screen.
  const float s = grid->object().lossyScale().x;
  const float bottomRow = Cell(0, 9).object().position().y;
  EXPECT_GT(camera->WorldToScreenPoint({0, bottomRow - Shape::kPointerLift, 0}).y, 0);
  EXPECT_FLOAT_EQ(board->object().GetComponent<BoardLayout>()->ScreenScale(), s);
  EXPECT_FLOAT_EQ(Waiting(0).object().localScale().x, s);

  // Standing pieces as well.
  tray->Clear();
  tray->_trayShapes.clear();
  tray->Shapes = {scenes::ShapeTemplate("Line5Standing")};
  tray->LoadShapes();
  Step(2);
  CheckTray(gridRect);
}

INSTANTIATE_TEST_SUITE_P(Screens, BoardLayoutSizes, ::testing::ValuesIn(screen_sizes::kEveryShape),
                         screen_sizes::Name);

class ReferenceScreens : public BoardFixture, public ::testing::WithParamInterface<ScreenSize> {};

TEST_P(ReferenceScreens, KeepTheirExactNumbers) {
  engine.SetScreenSize(GetParam().w, GetParam().h);
  Build("Single");
  EXPECT_EQ(camera->viewSize(), board_theme::kOrthographicSize);
  EXPECT_EQ(grid->object().localScale(), Vec3(1.5f, 1.5f, 1.5f));
  EXPECT_EQ(grid->object().position(), Vec3(0, 1.5f, 0));
  EXPECT_EQ(tray->object().position(), Vec3(0, -10.5f, 0));
  EXPECT_EQ(tray->placeHolders[0]->position(), Vec3(-5.5f, -10.5f, 0));
  EXPECT_EQ(tray->placeHolders[2]->localScale(), Vec3(1 / 1.5f, 1 / 1.5f, 1 / 1.5f));
  EXPECT_FALSE(board->object().GetComponent<BoardLayout>()->beside());
}

INSTANTIATE_TEST_SUITE_P(NineBySixteen, ReferenceScreens,
                         ::testing::Values(ScreenSize{1080, 1920}, ScreenSize{540, 960}));

TEST_F(BoardFixture, LandscapePutsTheTrayBesideALargerGrid) {
  engine.SetScreenSize(1920, 1080);
  Build("Square3");
  const auto* layout = board->object().GetComponent<BoardLayout>();
  EXPECT_TRUE(layout->beside());
  EXPECT_GT(layout->ScreenScale(), 1.5f * 1.3f);
  // Top, middle and bottom place in a column right of the grid.
  const float gridRight = Cell(9, 0).object().position().x + layout->ScreenScale() / 2;
  for (auto* place : tray->placeHolders) EXPECT_GT(place->position().x, gridRight);
  EXPECT_GT(tray->placeHolders[0]->position().y, tray->placeHolders[1]->position().y);
  EXPECT_GT(tray->placeHolders[1]->position().y, tray->placeHolders[2]->position().y);
}

TEST_F(BoardFixture, AResizeDuringADragLaysOutAtOnceAndKeepsTheGameAndTheHeldPiece) {
  Build("Square2");
  PlaceAndWait(Waiting(0), 0, 0);
  ASSERT_TRUE(Cell(1, 1).IsOccupied());
  Shape& held = Waiting(0);
  Press(held.object().position());
  ASSERT_TRUE(held.dragging);
  MoveTo(PointerFor(held, 4, 4));
  EXPECT_EQ(LitCount(), 4);

  // The window turns landscape; the next frame lays the board out before anything else reads it.
  engine.SetScreenSize(1920, 1080);
  Step();
  const float s = grid->object().lossyScale().x;
  EXPECT_GT(s, 1.9f);
  EXPECT_TRUE(held.dragging) << "still held";
  EXPECT_NEAR(held.GetBoxes().front()->object().lossyScale().x, s, 1e-5f) << "at the cell size";
  int occupied = 0;
  for (GridBox* box : grid->boxes) {
    if (!box->IsOccupied()) continue;
    ++occupied;
    const Vec3 cell = box->object().position();
    const Vec3 piece = box->box->object().position();
    EXPECT_NEAR(piece.x, cell.x, 1e-4f);
    EXPECT_NEAR(piece.y, cell.y, 1e-4f);
    EXPECT_NEAR(box->box->object().lossyScale().x, s, 1e-5f);
  }
  EXPECT_EQ(occupied, 4) << "the game goes on";
  Shape& waiting = Waiting(1);
  EXPECT_EQ(waiting.originPos, waiting.object().position()) << "home moved with its place";
  EXPECT_NEAR(
      waiting.GetBoxes()[1]->object().position().x - waiting.GetBoxes()[0]->object().position().x,
      1.0f, 1e-4f);
  EXPECT_TRUE(grid->CheckForPossibleFit(waiting));

  // The held piece lands where the pointer now puts it on the new grid.
  const Vec3 at = PointerFor(held, 6, 2);
  MoveTo(at);
  Release(at);
  Step(6);
  EXPECT_TRUE(held.placed);
  EXPECT_TRUE(Cell(6, 2).IsOccupied() && Cell(7, 3).IsOccupied());

  // And a piece let go off the grid goes home at tray size after another resize.
  engine.SetScreenSize(1080, 2400);
  Step();
  Press(waiting.object().position());
  MoveTo({0, 30, 0});
  Release({0, 30, 0});
  EXPECT_EQ(waiting.object().position(), waiting.originPos);
  EXPECT_NEAR(waiting.GetBoxes().front()->object().lossyScale().x, 1.0f, 1e-5f);
}

}  // namespace
}  // namespace board_test
