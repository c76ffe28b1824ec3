// The game's main scene as a player sees it: the main menu, and a game in progress started and
// played through the window's input mapping, checked in 1080 x 1920 screenshots against the
// scene (grid cells, occupied cells, tray pieces, the level labels).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/sdl_input.h"
#include "app/sdl_keys.h"
#include "board/grid_box.h"
#include "board/shape_box.h"
#include "effects/color_manager.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/registry.h"
#include "tests/app/sdl_test_util.h"
#include "tests/platform/quiet_config.h"

namespace {

using platform::SceneObject;
using platform::Vec3;
using sdl_test::Distance;
using sdl_test::ToRgb;

constexpr int kW = 1080, kH = 1920;

// Loads the Main scene into a fresh engine for each test and drives it as a player would. Mouse
// feeds events through the mapper into the engine's input, and Steps advances the game so that it
// reacts to them; Click builds on both. A test feeds its events, steps, and only then takes a
// screenshot.
class SdlMain : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::EngineConfig config = test_engine::QuietConfig();
    // A fixed seed keeps the engine's random draws the same from run to run.
    config.seed = 7;
    engine_ = std::make_unique<platform::Engine>(config);
    scenes::RegisterAll(engine_->scenes());
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a scene that did
    // not load.
    ASSERT_TRUE(engine_->LoadSceneNow("Main"));
    mapper_.SetView(sdl_test::WholeView(kW, kH));
    Steps(5);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(1.0f / 60);
  }
  void Mouse(Uint32 type, float x, float y) {
    mapper_.Handle(sdl_test::MouseAtScreen(type, {x, y}, kH), engine_->input());
  }
  platform::Rect RectOf(const char* path) {
    SceneObject* o = engine_->scene().Find(path);
    // ASSERT_NE cannot be used in a function that returns a value, so a missing object is recorded
    // as a failure and an empty rectangle goes back to the caller.
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<platform::UIRect>()->ScreenRect() : platform::Rect{};
  }
  void Click(const char* path) {
    // The centre is taken once, before the press, so the release lands on the same point even if
    // the press changes the layout.
    const platform::Vec2 c = RectOf(path).Center();
    Mouse(SDL_MOUSEBUTTONDOWN, c.x, c.y);
    Steps(1);
    Mouse(SDL_MOUSEBUTTONUP, c.x, c.y);
    Steps(1);
  }
  // A label's box holds letters: many pixels unlike the one at its corner.
  void ExpectLabelDrawn(const sdl_test::Image& shot, const char* path) {
    const platform::Rect r = RectOf(path);
    // The pixel one in from the corner stands for the background, and pixels that differ from it
    // by the threshold of 40 count as ink. More than 2% of the box must be inked: about 400 pixels
    // for a label of 200 x 100.
    const int inked = shot.CountDifferent(r, shot.At(r.x + 1, r.y + 1), 40);
    EXPECT_GT(inked, static_cast<int>(r.w * r.h * 0.02f)) << path;
  }

  std::unique_ptr<platform::Engine> engine_;
  app::InputMapper mapper_;
};

// Falls back to a default Color when the object has no mesh renderer or no material.
platform::Color MaterialColor(const SceneObject& o) {
  auto* mesh = o.GetComponent<platform::MeshRenderer>();
  return mesh && mesh->material ? mesh->material->color : platform::Color{};
}

TEST_F(SdlMain, MainMenuShowsTheLevelAndTheStartButton) {
  auto shot = sdl_test::Shoot(*engine_);
  ExpectLabelDrawn(*shot, "Canvas/MainMenu/Level");
  const platform::Rect start = RectOf("Canvas/MainMenu/Start/ButtonStart");
  const auto* image =
      engine_->scene().Find("Canvas/MainMenu/Start/ButtonStart")->GetComponent<platform::Image>();
  // The sample lies 4% of the width in from the left edge at half height, away from whatever is
  // drawn in the middle of the button; on a width of 500 that is 20 pixels in.
  EXPECT_LE(
      Distance(shot->At(start.x + start.w * 0.04f, start.y + start.h / 2), ToRgb(image->color)), 3);
}

TEST_F(SdlMain, TheThemeKeyPressesTheMenusThemeButton) {
  auto* colors = engine_->scene().FindComponent<ColorManager>();
  ASSERT_NE(colors, nullptr);
  const int before = colors->colorIndex;
  EXPECT_TRUE(app::PressKeyButton(*engine_, SDLK_t));
  EXPECT_EQ(colors->colorIndex, before + 1);
  // A key that presses no button must report false.
  EXPECT_FALSE(app::PressKeyButton(*engine_, SDLK_q));
}

TEST_F(SdlMain, AGameInProgressShowsGridTrayAndPlacedPiece) {
  Click("Canvas/MainMenu/Start/ButtonStart");
  Steps(30);
  std::vector<GridBox*> cells;
  SceneObject* centre = nullptr;
  for (SceneObject* o : engine_->scene().AllObjects()) {
    // The search covers the whole scene, so the active check keeps out holders and cells of boards
    // that are not in play.
    if (o->name() == "PlaceHolderCenter" && o->activeInHierarchy()) centre = o;
    if (auto* g = o->GetComponent<GridBox>(); g && o->activeInHierarchy()) cells.push_back(g);
  }
  ASSERT_NE(centre, nullptr) << "a board is in play";
  // The board in play has to have exactly 100 cells, which also shows that no second active board
  // was collected.
  ASSERT_EQ(cells.size(), 100u);
  ASSERT_GT(centre->childCount(), 0u);
  SceneObject& piece = centre->child(0);
  const std::size_t squares = piece.GetComponentsInChildren<ShapeBox>().size();
  platform::Camera& camera = *engine_->mainCamera();

  // Drag the middle piece up over the grid and let go.
  Vec3 at = camera.WorldToScreenPoint(piece.position());
  Mouse(SDL_MOUSEBUTTONDOWN, at.x, at.y);
  Steps(1);
  // Screen y counts up from the bottom, so this is 864 pixels up, a little below the middle of the
  // screen.
  const float targetY = kH * 0.45f;
  for (int i = 1; i <= 20; ++i) {
    // The rest is split over the steps left, so all 20 moves are equal and the last one, dividing
    // by 1, ends on targetY.
    at.y += (targetY - at.y) / static_cast<float>(21 - i);
    Mouse(SDL_MOUSEMOTION, at.x, at.y);
    Steps(1);
  }
  Mouse(SDL_MOUSEBUTTONUP, at.x, at.y);
  // A quarter of a second passes after the drop before the picture is taken.
  Steps(15);

  auto shot = sdl_test::Shoot(*engine_);
  std::size_t occupied = 0;
  std::vector<GridBox*> free;
  for (GridBox* cell : cells) {
    const Vec3 p = camera.WorldToScreenPoint(cell->object().position());
    if (!cell->IsOccupied()) {
      free.push_back(cell);
      continue;
    }
    ++occupied;
    // Stops the test before the next line follows a box that is not there.
    ASSERT_TRUE(cell->box);
    EXPECT_LE(Distance(shot->At(p), ToRgb(MaterialColor(cell->box->object()))), 4)
        << cell->object().name();
  }
  // Compared only after the loop, when every cell has been counted; a piece that went back to the
  // tray would give 0.
  EXPECT_EQ(occupied, squares) << "the piece was placed";
  for (GridBox* cell : free) {
    // Fireworks and bombs of the other modes stand on free cells; level 1 has none.
    const Vec3 p = camera.WorldToScreenPoint(cell->object().position());
    EXPECT_LE(Distance(shot->At(p), ToRgb(MaterialColor(cell->object()))), 4)
        << cell->object().name();
  }
  for (const char* name : {"PlaceHolderLeft", "PlaceHolderRight"}) {
    // Looked up beside the centre holder and not by name in the whole scene, so both belong to the
    // board in play.
    SceneObject* holder = centre->parent()->FindChild(name);
    ASSERT_NE(holder, nullptr) << name;
    for (ShapeBox* box : holder->GetComponentsInChildren<ShapeBox>()) {
      const Vec3 p = camera.WorldToScreenPoint(box->object().position());
      EXPECT_LE(Distance(shot->At(p), ToRgb(MaterialColor(box->object()))), 4) << name;
    }
  }
  ExpectLabelDrawn(*shot, "Canvas/Game/Top/Level");
}

}  // namespace
