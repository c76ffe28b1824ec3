// A camera and one board built with the game's own templates, and a player's hand: presses,
// moves and releases at world positions, turned into screen positions through the camera.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/drag_and_drop.h"
#include "board/grid.h"
#include "board/grid_box.h"
#include "board/shape.h"
#include "board/shape_box.h"
#include "board/tray.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/scene_object.h"
#include "scenes/board_scene.h"
#include "scenes/board_templates.h"
#include "tests/board/pointer_aim.h"
#include "tests/platform/pointer_driver.h"
#include "tests/platform/quiet_config.h"

namespace board_test {

using platform::Vec3;

inline platform::EngineConfig TestConfig() {
  platform::EngineConfig config = test_engine::QuietConfig();
  config.seed = 12345;
  return config;
}

class BoardFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60;

  // The board copied, not yet started: a mode adds its listeners at this point.
  void Copy(std::vector<platform::Template> shapes) {
    camera = &scenes::AddBoardCamera(engine.scene());
    platform::SceneObject& root =
        engine.scene().InstantiateRoot(scenes::BoardTemplate(std::move(shapes)), "Board");
    board = root.GetComponent<Board>();
    input = root.GetComponent<DragAndDrop>();
    tray = board->tray;
    grid = board->grid;
  }
  // Frame 1 starts board, grid and tray (the tray makes the first set); frame 2 starts the shapes.
  void Build(std::vector<platform::Template> shapes) {
    Copy(std::move(shapes));
    Step(2);
  }
  void Build(std::string_view shapeName) { Build({scenes::ShapeTemplate(shapeName)}); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }

  platform::Vec2 Screen(Vec3 world) const {
    Vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  void Press(Vec3 world) { pointer_driver::Press(engine, Screen(world), kFrame); }
  void MoveTo(Vec3 world) { pointer_driver::MoveTo(engine, Screen(world), kFrame); }
  void Release(Vec3 world) { pointer_driver::Release(engine, Screen(world), kFrame); }

  GridBox& Cell(int x, int y) const { return *grid->GetBox(x, y); }
  // The pointer position that holds the dragged (enlarged) shape's first box at world point `at`.
  Vec3 PointerPutting(Shape& shape, Vec3 at) const {
    return board_test::PointerPutting(shape, *grid, at);
  }
  // The pointer position that holds the dragged shape's first box over cell (x, y).
  Vec3 PointerFor(Shape& shape, int x, int y) const {
    return PointerPutting(shape, Cell(x, y).object().position());
  }
  // Presses on the shape, moves it so its first box lies over cell (x, y) and releases there.
  void DragTo(Shape& shape, int x, int y) {
    board_test::DragOnto(engine, *camera, shape, *grid, Cell(x, y).object().position(), kFrame);
  }
  // Places and announces: the release, then the tenth of a second.
  void PlaceAndWait(Shape& shape, int x, int y) {
    DragTo(shape, x, y);
    Step(6);
  }

  // A free-standing piece on cell (x, y), as the firework mode seeds one.
  ShapeBox& Fill(int x, int y) {
    platform::SceneObject& o = board->object().Instantiate(scenes::FireworkTemplate());
    ShapeBox& piece = *o.GetComponent<ShapeBox>();
    GridBox& cell = Cell(x, y);
    piece.Place(cell.object().position(), cell.object().rotation());
    cell.Occupy(piece);
    return piece;
  }

  Shape& Waiting(std::size_t i) const { return *tray->GetShapesInTray().at(i); }

  int LitCount() const {
    int n = 0;
    for (GridBox* b : grid->boxes) n += b->animator->GetBool("Over") ? 1 : 0;
    return n;
  }
  bool Lit(int x, int y) const { return Cell(x, y).animator->GetBool("Over"); }

  platform::Engine engine{TestConfig()};
  platform::Camera* camera = nullptr;
  Board* board = nullptr;
  DragAndDrop* input = nullptr;
  Tray* tray = nullptr;
  Grid* grid = nullptr;
};

}  // namespace board_test
