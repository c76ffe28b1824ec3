// The "Main" scene in a fresh engine, and a player's hand on it: clicks on buttons by scene path,
// and drags of tray shapes onto grid cells, all through the engine's pointer input at screen
// positions computed with the main camera. Levels are made deterministic by choosing the tray's
// pieces before the tray starts and by filling grid cells with free-standing pieces.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board/grid.h"
#include "board/grid_box.h"
#include "board/shape.h"
#include "board/shape_box.h"
#include "board/tray.h"
#include "flow/economy_manager.h"
#include "flow/game_manager.h"
#include "modes/bomb_game.h"
#include "modes/firework_game.h"
#include "modes/lines_game.h"
#include "modes/score_game.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/random.h"
#include "platform/scene_object.h"
#include "platform/ui.h"
#include "scenes/board_templates.h"
#include "scenes/main_scene.h"
#include "screens/canvas.h"
#include "screens/game.h"
#include "screens/game_over.h"
#include "screens/level_complete.h"
#include "screens/main_menu.h"
#include "tests/board/pointer_aim.h"
#include "tests/platform/pointer_driver.h"
#include "tests/platform/quiet_config.h"

namespace modes_test {

using platform::Vec3;

using Cell = std::pair<int, int>;  // column, row (row 0 at the top)
using Cells = std::set<Cell>;

inline platform::EngineConfig TestConfig() {
  platform::EngineConfig config = test_engine::QuietConfig();
  config.seed = 4242;
  return config;
}

// Isolated free cells, two in every row and every column, none beside another.
inline Cells Scattered() {
  Cells out;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      if ((x - y + 10) % 5 == 0) out.insert({x, y});
  return out;
}

// Scattered, but with the row through each cell of `rows` and the column through each cell of
// `columns` full except at that cell: a single there completes its line, or its row and column.
inline Cells LinesShortAt(const Cells& rows, const Cells& columns = {}) {
  Cells at = rows;
  at.insert(columns.begin(), columns.end());
  auto inShortLine = [&](Cell c) {
    for (Cell r : rows)
      if (c.second == r.second) return true;
    for (Cell k : columns)
      if (c.first == k.first) return true;
    return false;
  };
  Cells out = at;
  for (Cell c : Scattered())
    if (!inShortLine(c)) out.insert(c);
  return out;
}

// The losing board: row 0 is full but for two cells that a square at (2, 0) fills; that square
// blasts row 0, and the cells left free stand alone under the empty row, so no square fits.
inline Cells LastSquareBlastsRowZero() {
  Cells keep = Scattered();
  keep.erase({0, 0});
  keep.erase({5, 0});
  keep.insert({{2, 0}, {3, 0}, {2, 1}, {3, 1}});
  return keep;
}

// One run of the game: its engine with the "Main" scene registered, and the player's hand on it.
// A test that stops the game and starts it again makes a second hand on the same save.
class MainHand {
 public:
  static constexpr float kFrame = 1.0f / 60;
  static constexpr const char* kStart = "Canvas/MainMenu/Start/ButtonStart";
  static constexpr const char* kWonContinue = "Canvas/LevelComplete/Continue/Button";
  static constexpr const char* kLostContinue = "Canvas/GameOver/Continue/ButtonContinue";

  explicit MainHand(platform::EngineConfig config = TestConfig()) : engine(config) {
    engine.scenes().Register("Main", scenes::BuildMainScene);
  }

  // Loads the scene and runs its first frame, which starts the game manager.
  void Load() {
    ASSERT_TRUE(engine.LoadSceneNow("Main"));
    Step();
    Find();
  }
  void Find() {
    platform::Scene& scene = engine.scene();
    manager = scene.Find("GameManager")->GetComponent<GameManager>();
    lines = scene.Find("Modes/LinesGame")->GetComponent<LinesGame>();
    score = scene.Find("Modes/ScoreGame")->GetComponent<ScoreGame>();
    fireworks = scene.Find("Modes/FireworkGame")->GetComponent<FireworkGame>();
    bombs = scene.Find("Modes/BombGame")->GetComponent<BombGame>();
    canvas = scene.Find("Canvas")->GetComponent<Canvases::Canvas>();
    camera = engine.mainCamera();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }

  // Buttons, pressed by scene path.
  platform::Vec2 ButtonCentre(std::string_view path) {
    platform::SceneObject* o = engine.scene().Find(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return {};
    return pointer_driver::CentreOf(*o);
  }
  // A press and a release on the button, one frame each; the click lands on the release frame.
  // Only a button a player could press: the test fails with the reason otherwise.
  void Click(std::string_view path) {
    pointer_driver::Click(engine, pointer_driver::PressPointOf(engine, path), kFrame);
  }
  // A result screen comes in only after the deciding blast has played, and its buttons take
  // presses once it is in: runs frames (two seconds at most) until the button at `path` does.
  void WaitUntilPressable(std::string_view path) {
    platform::SceneObject* o = engine.scene().Find(path);
    ASSERT_NE(o, nullptr) << path;
    auto* button = o->GetComponent<platform::Button>();
    if (!button) button = o->GetComponentInChildren<platform::Button>();
    ASSERT_NE(button, nullptr) << path;
    for (int i = 0; i < 120 && !button->TakesPresses(); ++i) Step();
    ASSERT_TRUE(button->TakesPresses()) << path;
  }
  void ClickWhenIn(std::string_view path) {
    WaitUntilPressable(path);
    Click(path);
  }

  // The board of the game in progress.
  Board* CurrentBoard() const { return manager->CurrentBoard(); }
  Board& board() const { return *CurrentBoard(); }
  Grid& grid() const { return *board().grid; }
  Tray& tray() const { return *board().tray; }
  GridBox& CellBox(int x, int y) const { return *grid().GetBox(x, y); }
  GridBox& CellBox(Cell c) const { return CellBox(c.first, c.second); }

  // Before the tray's start (the frame of the click that started the game): every shape the tray
  // makes from now on is one of these.
  void UseShapes(std::vector<std::string_view> names) {
    std::vector<platform::Template> shapes;
    for (std::string_view name : names) shapes.push_back(scenes::ShapeTemplate(name));
    tray().Shapes = shapes;
  }
  // The first frame of a game copies the board; the next two start the tray and its shapes.
  void StartGame(std::vector<std::string_view> shapes) {
    Click(kStart);
    ASSERT_NE(CurrentBoard(), nullptr);
    UseShapes(std::move(shapes));
    Step(2);
  }

  // Occupies every free cell not in `keep` with a free-standing piece under the board.
  void FillAllBut(const Cells& keep) {
    for (int y = 0; y < Grid::kSize; ++y)
      for (int x = 0; x < Grid::kSize; ++x)
        if (!keep.count({x, y}) && !CellBox(x, y).isOccupied) Fill(x, y);
  }
  void Fill(int x, int y) {
    platform::SceneObject& o = board().object().Instantiate(
        [](platform::SceneObject& piece) { piece.AddComponent<ShapeBox>(); }, "Filler");
    CellBox(x, y).Occupy(*o.GetComponent<ShapeBox>());
  }
  // The cell that holds the seeded piece named `name` ("Firework", "Bomb"), none if none does.
  std::vector<Cell> CellsHolding(std::string_view name) const {
    std::vector<Cell> out;
    for (int y = 0; y < Grid::kSize; ++y)
      for (int x = 0; x < Grid::kSize; ++x)
        if (ShapeBox* piece = CellBox(x, y).box.get(); piece && CellBox(x, y).isOccupied)
          if (piece->object().name() == name) out.push_back({x, y});
    return out;
  }
  // Reseeds the engine's random source so that the next pick of a free box takes one of
  // `wanted`. It predicts the pick as one draw over the free boxes in box order (row by row from
  // the top), the way the grid picks; a test that relies on it checks where the piece went.
  void SeedNextFreeBox(const Cells& wanted) {
    std::vector<Cell> free;
    for (int y = 0; y < Grid::kSize; ++y)
      for (int x = 0; x < Grid::kSize; ++x)
        if (!CellBox(x, y).isOccupied) free.push_back({x, y});
    ASSERT_FALSE(free.empty());
    for (std::uint32_t seed = 1; seed < 100000; ++seed) {
      platform::Random probe(seed);
      if (wanted.count(
              free[static_cast<std::size_t>(probe.Range(0, static_cast<int>(free.size())))])) {
        engine.random().Seed(seed);
        return;
      }
    }
    FAIL() << "no seed picks a wanted cell";
  }
  Cells FreeCells() const {
    Cells out;
    for (int y = 0; y < Grid::kSize; ++y)
      for (int x = 0; x < Grid::kSize; ++x)
        if (!CellBox(x, y).isOccupied) out.insert({x, y});
    return out;
  }
  // The player's hand on the board.
  platform::Vec2 Screen(Vec3 world) const {
    Vec3 p = camera->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  void Press(Vec3 world) { pointer_driver::Press(engine, Screen(world), kFrame); }
  void MoveTo(Vec3 world) { pointer_driver::MoveTo(engine, Screen(world), kFrame); }
  void Release(Vec3 world) { pointer_driver::Release(engine, Screen(world), kFrame); }
  Shape& Waiting(std::size_t i) const { return *tray().GetShapesInTray().at(i); }
  // The pointer position that holds the dragged shape's first box over cell (x, y).
  Vec3 PointerFor(Shape& shape, int x, int y) const {
    return board_test::PointerPutting(shape, grid(), CellBox(x, y).object().position());
  }
  // Presses on the shape, drags its first box over cell (x, y) and releases there; the placement
  // is announced a tenth of a second after the release.
  void Drop(Shape& shape, int x, int y) {
    board_test::DragOnto(engine, *camera, shape, grid(), CellBox(x, y).object().position(), kFrame);
  }
  // Drop, and step on to the announcement.
  void Place(Shape& shape, int x, int y) {
    Drop(shape, x, y);
    Step(6);
  }
  // Steps single frames until `done` holds; false if it does not within a second.
  template <class F>
  bool StepUntil(F done) {
    for (int i = 0; i < 60; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  // The anchor cell from which the shape covers exactly `cells`, if there is one.
  static std::optional<Cell> AnchorFor(const Shape& shape, const Cells& cells) {
    for (int y = -4; y < Grid::kSize + 4; ++y)
      for (int x = -4; x < Grid::kSize + 4; ++x)
        if (Footprint(shape, x, y) == cells) return Cell{x, y};
    return std::nullopt;
  }
  // The cells a shape covers with its first box on (x, y).
  static Cells Footprint(const Shape& shape, int x, int y) {
    Cells out;
    std::vector<ShapeBox*> boxes = shape.GetBoxes();
    Vec3 first = boxes.front()->object().localPosition();
    for (ShapeBox* b : boxes) {
      Vec3 p = b->object().localPosition();
      out.insert({x + static_cast<int>(std::lround(p.x - first.x)),
                  y + static_cast<int>(std::lround(first.y - p.y))});
    }
    return out;
  }

  std::string Text(const platform::Text* label) const { return label ? label->text : "<none>"; }
  bool Shown(const platform::Component* screen) const {
    return screen && screen->object().activeInHierarchy();
  }
  int StoredLevel() { return engine.prefs().GetInt("_level", 1); }
  int PlayedCount(std::string_view sound) {
    const auto& played = engine.audio().played();
    return static_cast<int>(std::count(played.begin(), played.end(), sound));
  }

  platform::Engine engine;
  GameManager* manager = nullptr;
  LinesGame* lines = nullptr;
  ScoreGame* score = nullptr;
  FireworkGame* fireworks = nullptr;
  BombGame* bombs = nullptr;
  Canvases::Canvas* canvas = nullptr;
  platform::Camera* camera = nullptr;
};

class MainFixture : public ::testing::Test, public MainHand {};

}  // namespace modes_test
