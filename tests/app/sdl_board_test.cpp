// A game in progress on the board, played through the window's input mapping and checked in a
// screenshot against the scene: free cells, occupied cells and tray pieces show their colours at
// the screen positions the camera gives for them.
#include <gtest/gtest.h>

#include <vector>

#include "app/sdl_input.h"
#include "board/grid_box.h"
#include "board/shape_box.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "scenes/board_scene.h"
#include "tests/app/sdl_test_util.h"

namespace {

using platform::SceneObject;
using platform::Vec3;
using sdl_test::Distance;
using sdl_test::ToRgb;

constexpr int kW = 1080, kH = 1920;

SDL_Event Mouse(Uint32 type, Vec3 screen) {
  return sdl_test::MouseAtScreen(type, {screen.x, screen.y}, kH);
}

// An object without a mesh renderer or material gives a default Color, so the callers always have
// something to compare with the screenshot.
platform::Color MaterialColor(const SceneObject& o) {
  auto* mesh = o.GetComponent<platform::MeshRenderer>();
  return mesh && mesh->material ? mesh->material->color : platform::Color{};
}

TEST(SdlBoard, APlacedPieceAndTheTrayShowInTheirColours) {
  auto engine = sdl_test::MakeEngine("Board", scenes::BuildBoardScene, kW, kH);
  app::InputMapper mapper;
  mapper.SetView(sdl_test::WholeView(kW, kH));
  for (int i = 0; i < 5; ++i) engine->Step(1.0f / 60);
  platform::Camera& camera = *engine->mainCamera();

  SceneObject* centre = engine->scene().Find("Board/Tray/PlaceHolderCenter");
  ASSERT_NE(centre, nullptr);
  ASSERT_GT(centre->childCount(), 0u);
  SceneObject& piece = centre->child(0);
  // Counted before the drag, as this is the number of cells that must be occupied once the piece
  // is dropped.
  const std::size_t squares = piece.GetComponentsInChildren<ShapeBox>().size();
  ASSERT_GT(squares, 0u);

  // Drag the middle piece up over the grid and let go.
  Vec3 at = camera.WorldToScreenPoint(piece.position());
  // Each event goes in before a Step, so the game sees the press, every move and the release in
  // frames of their own.
  mapper.Handle(Mouse(SDL_MOUSEBUTTONDOWN, at), engine->input());
  engine->Step(1.0f / 60);
  // Only the height of the world origin is used; x stays where the piece was picked up.
  const Vec3 target = camera.WorldToScreenPoint({0, 0, 0});
  for (int i = 1; i <= 20; ++i) {
    // Dividing what is left by the steps left makes the moves equal and ends on the target: for
    // 200 pixels, 200/20 = 10 first, then 190/19 = 10, and at i = 20 the whole rest.
    at.y += (target.y - at.y) / static_cast<float>(21 - i);
    mapper.Handle(Mouse(SDL_MOUSEMOTION, at), engine->input());
    engine->Step(1.0f / 60);
  }
  mapper.Handle(Mouse(SDL_MOUSEBUTTONUP, at), engine->input());
  // Twelve frames, 0.2 s of game time, pass after the drop before the picture is taken.
  for (int i = 0; i < 12; ++i) engine->Step(1.0f / 60);

  auto shot = sdl_test::Shoot(*engine);
  std::vector<GridBox*> occupied, free;
  for (GridBox* box : engine->scene().Find("Board/Grid")->GetComponentsInChildren<GridBox>())
    (box->IsOccupied() ? occupied : free).push_back(box);
  // Equality also requires that no other cell is occupied, so the grid has to start empty.
  ASSERT_EQ(occupied.size(), squares) << "the piece was placed";
  for (GridBox* cell : occupied) {
    ASSERT_TRUE(cell->box);
    const Vec3 p = camera.WorldToScreenPoint(cell->object().position());
    // An occupied cell must show the colour of the box lying on it, not its own; each comparison
    // allows a distance of up to 4.
    EXPECT_LE(Distance(shot->At(p), ToRgb(MaterialColor(cell->box->object()))), 4)
        << cell->object().name();
  }
  ASSERT_FALSE(free.empty());
  // The first and last free cells stand for the rest.
  for (GridBox* cell : {free.front(), free.back()}) {
    const Vec3 p = camera.WorldToScreenPoint(cell->object().position());
    EXPECT_LE(Distance(shot->At(p), ToRgb(MaterialColor(cell->object()))), 4)
        << cell->object().name();
  }
  // The side pieces were not dragged, so their squares must still be drawn at their places in the
  // tray.
  for (const char* place : {"Board/Tray/PlaceHolderLeft", "Board/Tray/PlaceHolderRight"}) {
    SceneObject* holder = engine->scene().Find(place);
    ASSERT_NE(holder, nullptr);
    for (ShapeBox* box : holder->GetComponentsInChildren<ShapeBox>()) {
      const Vec3 p = camera.WorldToScreenPoint(box->object().position());
      EXPECT_LE(Distance(shot->At(p), ToRgb(MaterialColor(box->object()))), 4) << place;
    }
  }
}

}  // namespace
