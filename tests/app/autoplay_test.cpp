#include "app/autoplay.h"

#include <gtest/gtest.h>

#include <memory>

#include "board/board.h"
#include "board/grid.h"
#include "board/grid_box.h"
#include "board/shape.h"
#include "board/shape_box.h"
#include "board/tray.h"
#include "flow/economy_manager.h"
#include "flow/game_manager.h"
#include "modes/lines_game.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "scenes/board_scene.h"
#include "scenes/board_templates.h"
#include "scenes/registry.h"
#include "screens/canvas.h"
#include "screens/game_over.h"
#include "tests/app/json_read.h"
#include "tests/app/run_game.h"
#include "tests/platform/quiet_config.h"

namespace {

using testrun::RunGame;
using testrun::ScratchDir;

// The binary from an empty save: the first four levels are one of each kind, in the rotation
// Lines, Score, Fireworks, Bombs. The frame bound is generous (a few thousand frames suffice).
TEST(AutoplayGame, FromAnEmptySaveItCompletesOneLevelOfEveryKind) {
  ScratchDir dir;
  const auto r = RunGame(dir, {"--headless", "--autoplay", "--levels", "4", "--seed", "1",
                               "--frames", "40000", "--dump", "d.json"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("autoplay: 4 levels completed, ", 0), 0u) << r.out;
  EXPECT_NE(r.out.find(", level 5, high score "), std::string::npos) << r.out;
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  EXPECT_NE(testrun::ReadFile(dir.path() / "data" / "prefs").find("_level=5"), std::string::npos);

  const testjson::Value d = testjson::Parse(testrun::ReadFile(dir.path() / "d.json"));
  const auto& manager = testjson::ComponentOf(testjson::Object(d, "GameManager"), "GameManager");
  EXPECT_EQ(manager["currentMode"].string, "Bombs");
  EXPECT_TRUE(manager["isLevelComplete"].boolean);
  // Every mode was played to its goal: the lines, the points, the firework and the bombs.
  const auto& lines = testjson::ComponentOf(testjson::Object(d, "Modes/LinesGame"), "LinesGame");
  EXPECT_EQ(lines["linesCounter"].number, 0);
  const auto& bombs = testjson::ComponentOf(testjson::Object(d, "Modes/BombGame"), "BombGame");
  EXPECT_EQ(bombs["fireworksCount"].number, bombs["totalFireworks"].number);
}

TEST(AutoplayGame, LevelsCountsFromTheSavedLevelAndFramesStopsItFirst) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.path() / "data");
  testrun::WriteFile(dir.path() / "data" / "prefs", "blockpuzzle-preferences 1\n_level=9\n");
  const auto two = RunGame(dir, {"--headless", "--autoplay", "--levels", "2", "--seed", "3"});
  ASSERT_EQ(two.code, 0) << two.err;
  EXPECT_EQ(two.out.rfind("autoplay: 2 levels completed, ", 0), 0u) << two.out;
  EXPECT_NE(two.out.find(", level 11, "), std::string::npos) << two.out;

  const auto cut = RunGame(dir, {"--headless", "--autoplay", "--levels", "2", "--frames", "30"});
  ASSERT_EQ(cut.code, 0) << cut.err;
  EXPECT_EQ(cut.out.rfind("autoplay: 0 levels completed, 0 games lost, level 11, ", 0), 0u)
      << cut.out;
  EXPECT_NE(cut.out.find(", 30 frames, 0.5 game seconds\n"), std::string::npos) << cut.out;
}

// In process: a Main scene, the autoplay feeding its input before every frame.
class AutoplayMain : public testing::Test {
 protected:
  void SetUp() override {
    platform::EngineConfig config = test_engine::QuietConfig();
    config.seed = 11;
    engine = std::make_unique<platform::Engine>(config);
    scenes::RegisterAll(engine->scenes());
    ASSERT_TRUE(engine->LoadSceneNow("Main"));
    manager = engine->scene().FindComponent<GameManager>();
    ASSERT_TRUE(manager);
  }
  void Step() {
    autoplay.BeforeStep(*engine);
    engine->Step(1.0f / 60);
    autoplay.AfterStep(*engine);
  }
  // Runs until `done` holds; false when it did not within `frames`.
  template <class F>
  bool RunUntil(F done, int frames) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }
  Board* CurrentBoard() const { return manager->CurrentBoard(); }
  // Runs until a game has its first three shapes.
  bool UntilPlaying() {
    return RunUntil(
        [&] { return CurrentBoard() && CurrentBoard()->tray->GetShapesInTray().size() == 3; }, 60);
  }
  // Every cell taken, without the board hearing of it: no shape can go anywhere.
  void FillGrid() {
    for (GridBox* g : CurrentBoard()->grid->boxes) g->isOccupied = true;
  }

  std::unique_ptr<platform::Engine> engine;
  GameManager* manager = nullptr;
  app::Autoplay autoplay;
};

TEST_F(AutoplayMain, PressesStartThenPlacesShapesThroughThePointer) {
  ASSERT_TRUE(RunUntil([&] { return CurrentBoard() != nullptr; }, 60));
  ASSERT_TRUE(RunUntil([&] { return autoplay.movesMade() >= 3; }, 600));
  int occupied = 0;
  for (GridBox* g : CurrentBoard()->grid->boxes) occupied += g->isOccupied ? 1 : 0;
  EXPECT_GT(occupied, 0);
  EXPECT_FALSE(autoplay.finished());
}

TEST_F(AutoplayMain, ALostGameIsCountedAndPlayedAgainThroughContinue) {
  ASSERT_TRUE(UntilPlaying());
  Board* first = CurrentBoard();
  FillGrid();
  first->CheckForGameOver();  // the board's own loss test: nothing fits
  ASSERT_TRUE(RunUntil([&] { return CurrentBoard() != first && CurrentBoard(); }, 120));
  EXPECT_EQ(autoplay.gamesLost(), 1);
  EXPECT_EQ(autoplay.levelsCompleted(), 0);
  EXPECT_EQ(manager->currentLevel(), 1);
  EXPECT_FALSE(autoplay.finished());
}

TEST_F(AutoplayMain, WithNoMoveAndNoGameOverItGivesUpWithinItsBound) {
  ASSERT_TRUE(UntilPlaying());
  FillGrid();
  const int bound = static_cast<int>(app::Autoplay::kStuckSeconds * 60) + 10;
  ASSERT_TRUE(RunUntil([&] { return autoplay.finished(); }, bound));
  EXPECT_EQ(autoplay.stuck(), "no waiting shape can be placed, and the game does not end");
  EXPECT_NE(autoplay.Summary(*engine).find("; stopped: no waiting shape can be placed"),
            std::string::npos);
  // Finished, it feeds nothing more.
  const std::uint64_t frame = engine->frame();
  Step();
  EXPECT_EQ(engine->frame(), frame + 1);
  EXPECT_FALSE(engine->input().GetMouseButtonDown(0));
}

TEST(AutoplayGameStuck, AnAutoplayThatGivesUpEndsTheRunWithCodeOne) {
  // The Demo scene has no game to play: after its bound the run ends and says why.
  ScratchDir dir;
  const auto r = RunGame(dir, {"--headless", "--scene", "Demo", "--autoplay", "--levels", "1"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.out.find("; stopped: there is no game manager in the scene, nor a board to play\n"),
            std::string::npos)
      << r.out;
}

// Autoplay plans with the grid's own reading of a piece: two squares two and a half cells apart
// are two cells apart for the grid (an exact half goes to the even neighbour), not three.
TEST(AutoplayBoard, ReadsExactHalfCellOffsetsAsTheGridDoesAndPlaysThePiece) {
  platform::EngineConfig config = test_engine::QuietConfig();
  config.seed = 3;
  platform::Engine engine(config);
  scenes::AddBoardCamera(engine.scene());
  platform::Template halfApart = [](platform::SceneObject& root) {
    root.SetName("HalfApart");
    // One world unit per cell step in the tray, as the game's own pieces.
    const float s = scenes::BoardScale(root);
    root.SetLocalScale({s, s, s});
    root.AddComponent<Shape>();
    root.AddComponent<platform::BoxCollider>().SetSize({4, 3, 1});
    for (float x : {-1.25f, 1.25f}) {
      platform::SceneObject& box = root.AddChild("Box");
      box.SetLocalPosition({x, 0, 0});
      box.AddComponent<ShapeBox>();
    }
  };
  Board& board = *engine.scene()
                      .InstantiateRoot(scenes::BoardTemplate({halfApart}), "Board")
                      .GetComponent<Board>();
  app::Autoplay autoplay;
  auto step = [&] {
    autoplay.BeforeStep(engine);
    engine.Step(1.0f / 60);
    autoplay.AfterStep(engine);
  };
  step();
  step();
  // Free: cells 3 and 5 of row 5. Read with the halves rounded away from zero, the piece would
  // need cells 3 and 6 and fit nowhere.
  for (int i = 0; i < Grid::kBoxCount; ++i) board.grid->GetBox(i)->isOccupied = i != 53 && i != 55;
  Shape& piece = *board.tray->GetShapesInTray().at(0);
  ASSERT_TRUE(board.grid->CheckForPossibleFit(piece));

  // Let go on the two free cells: every line is full then, and the grid empties.
  int blasted = 0;
  board.OnLinesRemoved.AddListener([&blasted](int n) { blasted += n; });
  for (int frame = 0; frame < 120 && autoplay.movesMade() == 0; ++frame) step();
  EXPECT_EQ(autoplay.movesMade(), 1) << autoplay.Summary(engine);
  EXPECT_TRUE(piece.placed);
  EXPECT_EQ(blasted, 20);
  EXPECT_FALSE(autoplay.finished()) << autoplay.stuck();
}

}  // namespace
