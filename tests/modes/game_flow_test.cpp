// The game's flow through the "Main" scene, played with clicks and drags: the main menu and the
// saved switches, a level won and the next one started, a level lost and retried, a completing
// placement that also leaves no move, the rotation of modes and goals, and Home.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "main_fixture.h"
#include "platform/json.h"

namespace modes_test {
namespace {

float Mixer(platform::Engine& engine, const char* name) {
  // A value the mixer would not plausibly return, so that a lookup that leaves it unset cannot
  // pass for a real volume such as 0.
  float v = 1234;
  EXPECT_TRUE(engine.audio().mixer().GetFloat(name, v));
  return v;
}

TEST_F(MainFixture, AnEmptySaveShowsLevelOneWritesTheSwitchesOnAndPlaysLinesWithThree) {
  Load();
  EXPECT_TRUE(Shown(canvas->mainMenu.get()));
  EXPECT_EQ(Text(canvas->mainMenu->levelTxt.get()), "Level 1");
  // Unlike the economy, which leaves an empty store empty, the switches write their default of 1
  // on the first load.
  EXPECT_EQ(engine.prefs().values().at("volume"), 1);
  EXPECT_EQ(engine.prefs().values().at("music"), 1);
  EXPECT_EQ(Mixer(engine, "FXVolume"), 0.0f);
  EXPECT_EQ(Mixer(engine, "MusicVolume"), 0.0f);
  EXPECT_EQ(engine.audio().music(), "music");

  Click(kStart);
  ASSERT_NE(lines->board.get(), nullptr);
  EXPECT_EQ(manager->currentModeName(), "Lines");
  EXPECT_EQ(lines->totalLines, 3);
  EXPECT_EQ(Text(lines->challengeText), "Blast 3 Lines");
  EXPECT_EQ(Text(lines->challengeCountText), "0/3");
  EXPECT_TRUE(lines->challengeCountText->object().activeInHierarchy());
  EXPECT_EQ(Text(canvas->game->level.get()), "Level 1");
  EXPECT_EQ(Text(canvas->game->scoreText.get()), "0");
  // The screens are checked one frame after the click, when the change from menu to game has taken
  // effect.
  Step();
  EXPECT_FALSE(Shown(canvas->mainMenu.get())) << "Start hides the menu";
  EXPECT_TRUE(Shown(canvas->game.get()));
}

TEST_F(MainFixture, StoredSwitchesAreAppliedAndWrittenBackAsZeroOrOne) {
  engine.prefs().SetInt("volume", 0);
  // 7 is neither of the two valid values: it is treated as off and replaced by 0 in the store, so
  // the next start reads a clean switch.
  engine.prefs().SetInt("music", 7);
  Load();
  EXPECT_EQ(Mixer(engine, "FXVolume"), -80.0f);
  EXPECT_EQ(Mixer(engine, "MusicVolume"), -80.0f);
  EXPECT_EQ(engine.prefs().GetInt("volume"), 0);
  EXPECT_EQ(engine.prefs().GetInt("music"), 0) << "anything but 1 counts as off";
  EXPECT_FALSE(canvas->mainMenu->audioStatus);
  EXPECT_FALSE(canvas->mainMenu->musicStatus);

  // The menu's switch turns the music back on through the same listener.
  canvas->mainMenu->SetMusic(true);
  EXPECT_EQ(Mixer(engine, "MusicVolume"), 0.0f);
  EXPECT_EQ(engine.prefs().GetInt("music"), 1);
}

// Rows 1, 4 and 7 are one cell short each, at (1, 1), (4, 4) and (7, 7); every other free cell
// stands alone, so no other line is near full.
Cells ThreeRowsOneShort() {
  return LinesShortAt({{1, 1}, {4, 4}, {7, 7}});
}

TEST_F(MainFixture, CompletingLevelOneStoresLevelTwoAtOnceAndContinueStartsScoreWithFifty) {
  Load();
  StartGame({"Single"});
  FillAllBut(ThreeRowsOneShort());

  // Each single fills the one gap of its row, so each placement blasts one line for 10 points.
  // Waiting(0) is asked again each time because the piece it gave before has left the tray.
  Place(Waiting(0), 1, 1);
  EXPECT_EQ(Text(lines->challengeCountText), "1/3");
  EXPECT_EQ(lines->GetScore(), 10);
  Place(Waiting(0), 4, 4);
  // Two of three lines are done; the stored level must not move before the goal is reached.
  EXPECT_EQ(StoredLevel(), 1);
  Place(Waiting(0), 7, 7);

  // Checked before Continue is clicked, so stopping on the level-complete screen cannot lose the
  // level.
  EXPECT_EQ(StoredLevel(), 2) << "stored at the moment of completion";
  EXPECT_EQ(Text(lines->challengeCountText), "3/3");
  EXPECT_TRUE(Shown(canvas->levelComplete.get()));
  EXPECT_FALSE(Shown(canvas->gameOver.get()));
  EXPECT_EQ(Text(canvas->levelComplete->scoreText.get()), "30");
  EXPECT_EQ(EconomyManager::instance->GetScore(), 30);
  EXPECT_EQ(PlayedCount("complete"), 1);
  Board* old = lines->board.get();
  ASSERT_NE(old, nullptr) << "the won board stays until Continue";

  ClickWhenIn(kWonContinue);
  EXPECT_EQ(lines->board.get(), nullptr);
  ASSERT_NE(score->board.get(), nullptr);
  EXPECT_EQ(manager->currentModeName(), "Score");
  // The new mode counts its own points from 0 towards 50, while the economy's run score keeps the
  // 30 from level 1. The two scores must not be mixed up.
  EXPECT_EQ(score->totalPoints, 50);
  EXPECT_EQ(Text(score->challengeText), "Score 50 Points");
  EXPECT_EQ(Text(score->challengeCountText), "0/50");
  EXPECT_EQ(Text(canvas->game->level.get()), "Level 2");
  EXPECT_EQ(Text(canvas->game->scoreText.get()), "0");
  EXPECT_EQ(EconomyManager::instance->GetScore(), 30) << "a run of levels adds up";
  Step();
  EXPECT_FALSE(Shown(canvas->levelComplete.get())) << "Continue hides the screen";
}

TEST_F(MainFixture, ALossShowsGameOverAndContinueRetriesTheLevelWithARunningScoreOfZero) {
  Load();
  StartGame({"Square2"});
  FillAllBut(LastSquareBlastsRowZero());

  // The square blasts row 0 for 10 points, one line of the three needed, and leaves no place for
  // another square: the goal is unmet and no move is left, so the level is lost.
  Place(Waiting(0), 2, 0);
  EXPECT_TRUE(Shown(canvas->gameOver.get()));
  EXPECT_FALSE(Shown(canvas->levelComplete.get()));
  EXPECT_EQ(Text(canvas->gameOver->scoreText.get()), "10");
  EXPECT_EQ(EconomyManager::instance->GetScore(), 10);
  EXPECT_EQ(PlayedCount("lose"), 1);
  EXPECT_EQ(StoredLevel(), 1);
  // Kept only to compare addresses with the retry's board; it must not be dereferenced after
  // Continue.
  Board* old = lines->board.get();

  ClickWhenIn(kLostContinue);
  ASSERT_NE(lines->board.get(), nullptr);
  EXPECT_NE(lines->board.get(), old);
  EXPECT_EQ(manager->currentModeName(), "Lines");
  EXPECT_EQ(lines->totalLines, 3);
  EXPECT_EQ(lines->GetScore(), 0);
  EXPECT_EQ(Text(lines->challengeCountText), "0/3");
  // Here the run score is reset, unlike after a win, where it carries over. The best of 10 has
  // been recorded and stays.
  EXPECT_EQ(EconomyManager::instance->GetScore(), 0);
  EXPECT_EQ(EconomyManager::instance->GetHighScore(), 10);
  Step();
  EXPECT_FALSE(Shown(canvas->gameOver.get()));
}

TEST_F(MainFixture, ACompletingPlacementThatLeavesNoMoveShowsLevelCompleteTwiceAndNeverGameOver) {
  Load();
  StartGame({"Single"});
  FillAllBut(ThreeRowsOneShort());
  Place(Waiting(0), 1, 1);
  Place(Waiting(0), 4, 4);
  // The refill after the third single brings squares, and no 2 × 2 block is left free.
  UseShapes({"Square2"});

  // The listeners record the order of the two events and whether the game-over screen is up when
  // the second one arrives.
  std::vector<std::string> seen;
  lines->OnGameComplete.AddListener([&] {
    seen.push_back("complete");
    // Overwritten by a second render.
    canvas->levelComplete->scoreText->text = "marker";
  });
  lines->OnGameOver.AddListener(
      [&] { seen.push_back(Shown(canvas->gameOver.get()) ? "over, game-over shown" : "over"); });
  Place(Waiting(0), 7, 7);

  EXPECT_EQ(seen, (std::vector<std::string>{"complete", "over"}));
  // The "marker" written on completion is gone, so the screen was rendered again after it, by the
  // game-over event that followed.
  EXPECT_EQ(Text(canvas->levelComplete->scoreText.get()), "30");
  EXPECT_TRUE(Shown(canvas->levelComplete.get()));
  EXPECT_FALSE(Shown(canvas->gameOver.get()));
  EXPECT_EQ(StoredLevel(), 2) << "one level added";
  EXPECT_EQ(PlayedCount("complete"), 1);
  // The losing sound is still played although the game-over screen never appears; only the screen
  // is held back.
  EXPECT_EQ(PlayedCount("lose"), 1);
}

// One level's expected mode, its goal and the label text. The Bombs label names no number, so
// there the goal shows only in the "0/n" counter.
struct LevelRow {
  int level;
  const char* mode;
  int value;
  const char* text;
};

TEST_F(MainFixture, TheRotationAndTheChallengeValuesFollowTheLevel) {
  // Modes repeat every four levels. With integer division, Lines asks for level / 4 + 3 (level 29:
  // 7 + 3 = 10) and Fireworks for level / 10 + 1 (level 23: 2 + 1 = 3). Score grows by 20 a round
  // (level 30: 50 + 7 * 20 = 190). Bombs grows by one a round from 3 and stops at 7, reached at
  // level 20.
  const LevelRow table[] = {
      {1, "Lines", 3, "Blast 3 Lines"},
      {2, "Score", 50, "Score 50 Points"},
      {3, "Fireworks", 1, "Blast 1 Line with firework"},
      {4, "Bombs", 3, "Blast All the bombs"},
      {5, "Lines", 4, "Blast 4 Lines"},
      {6, "Score", 70, "Score 70 Points"},
      {7, "Fireworks", 1, "Blast 1 Line with firework"},
      {8, "Bombs", 4, "Blast All the bombs"},
      {9, "Lines", 5, "Blast 5 Lines"},
      {10, "Score", 90, "Score 90 Points"},
      {11, "Fireworks", 2, "Blast 2 Lines with firework"},
      {12, "Bombs", 5, "Blast All the bombs"},
      {13, "Lines", 6, "Blast 6 Lines"},
      {14, "Score", 110, "Score 110 Points"},
      {15, "Fireworks", 2, "Blast 2 Lines with firework"},
      {16, "Bombs", 6, "Blast All the bombs"},
      {17, "Lines", 7, "Blast 7 Lines"},
      {18, "Score", 130, "Score 130 Points"},
      {19, "Fireworks", 2, "Blast 2 Lines with firework"},
      {20, "Bombs", 7, "Blast All the bombs"},
      {21, "Lines", 8, "Blast 8 Lines"},
      {22, "Score", 150, "Score 150 Points"},
      {23, "Fireworks", 3, "Blast 3 Lines with firework"},
      {24, "Bombs", 7, "Blast All the bombs"},
      {25, "Lines", 9, "Blast 9 Lines"},
      {26, "Score", 170, "Score 170 Points"},
      {27, "Fireworks", 3, "Blast 3 Lines with firework"},
      {28, "Bombs", 7, "Blast All the bombs"},
      {29, "Lines", 10, "Blast 10 Lines"},
      {30, "Score", 190, "Score 190 Points"},
      {31, "Fireworks", 4, "Blast 4 Lines with firework"},
  };
  for (const LevelRow& row : table) {
    SCOPED_TRACE("level " + std::to_string(row.level));
    // The level has to be stored before Load, since the new scene's economy reads it on creation.
    engine.prefs().SetInt("_level", row.level);
    Load();
    EXPECT_EQ(Text(canvas->mainMenu->levelTxt.get()), "Level " + std::to_string(row.level));
    Click(kStart);
    EXPECT_EQ(manager->currentModeName(), row.mode);
    EXPECT_EQ(manager->currentLevel(), row.level);
    ASSERT_NE(CurrentBoard(), nullptr);
    EXPECT_EQ(Text(lines->challengeText), row.text) << "the modes share one label";
    EXPECT_EQ(Text(lines->challengeCountText), "0/" + std::to_string(row.value));
    EXPECT_EQ(Text(canvas->game->level.get()), "Level " + std::to_string(row.level));
    // Copied into a std::string so that the comparisons below compare text and not the addresses
    // of two literals.
    const std::string mode = row.mode;
    if (mode == "Lines") {
      EXPECT_EQ(lines->totalLines, row.value);
    }
    if (mode == "Score") {
      EXPECT_EQ(score->totalPoints, row.value);
    }
    if (mode == "Fireworks") {
      EXPECT_EQ(fireworks->totalFireworks, row.value);
      // The board has 100 cells, so 100 minus the free ones gives the occupied ones. A single
      // firework is on the board even where the goal is 4, whereas Bombs starts with its whole
      // goal laid out.
      EXPECT_EQ(static_cast<int>(100 - FreeCells().size()), 1) << "one firework at a time";
    }
    if (mode == "Bombs") {
      EXPECT_EQ(bombs->totalFireworks, row.value);
      EXPECT_EQ(static_cast<int>(100 - FreeCells().size()), row.value) << "all bombs at once";
    }
  }
}

TEST(GameManagerValues, GoalsSaturateInsteadOfOverflowingAndTheRotationNeverLeavesItsTable) {
  constexpr int kMax = std::numeric_limits<int>::max();
  EXPECT_EQ(GameManager::LinesValue(kMax), kMax / 4 + 3);
  // Twenty more points every four levels would go far beyond int here, so the goal stops at the
  // largest int. The Lines and Fireworks goals divide the level and still fit.
  EXPECT_EQ(GameManager::ScoreValue(kMax), kMax);
  EXPECT_EQ(GameManager::FireworksValue(kMax), kMax / 10 + 1);
  EXPECT_EQ(GameManager::BombsValue(kMax), 7);
  // Made without an engine or a scene: choosing the mode needs only the level number.
  GameManager manager;
  // The largest int leaves remainder 3 when divided by 4, the same as level 3, which plays
  // Fireworks.
  EXPECT_EQ(manager.GetCurrentMode(kMax), "Fireworks");
  // Levels below 1 are never stored; they still pick a mode of the table.
  EXPECT_EQ(manager.GetCurrentMode(0), "Bombs");
  // The smallest int is a multiple of 4, as 0 is, so both land on the entry of level 4. A negative
  // level must not turn into a negative index.
  EXPECT_EQ(manager.GetCurrentMode(std::numeric_limits<int>::min()), "Bombs");
}

TEST_F(MainFixture, HomeReloadsTheSceneBackToTheMenu) {
  Load();
  Click(kStart);
  ASSERT_NE(lines->board.get(), nullptr);
  EconomyManager::instance->AddScore(25);

  Click("Canvas/Game/Top/Home");
  // Home has replaced the scene, so the fixture's pointers to the old canvas, modes and manager
  // have to be looked up again before they are used.
  Find();
  EXPECT_EQ(lines->board.get(), nullptr);
  // The 25 points belonged to the economy of the old scene; the reload made a new one, whose run
  // starts at 0.
  EXPECT_EQ(EconomyManager::instance->GetScore(), 0) << "a new economy";
  EXPECT_EQ(engine.scene().Find("Modes/LinesGame/Board"), nullptr);
  Step();
  EXPECT_TRUE(Shown(canvas->mainMenu.get()));
  EXPECT_FALSE(Shown(canvas->game.get()));
  EXPECT_FALSE(lines->challengeCountText->object().activeInHierarchy());
  EXPECT_EQ(Text(canvas->mainMenu->levelTxt.get()), "Level 1");
}

TEST_F(MainFixture, LeavingFromTheLevelCompleteScreenKeepsTheNewLevel) {
  Load();
  StartGame({"Single"});
  FillAllBut(ThreeRowsOneShort());
  // Three singles blast three rows, which meets the goal of level 1 and brings up the
  // level-complete screen.
  for (Cell target : {Cell{1, 1}, Cell{4, 4}, Cell{7, 7}})
    Place(Waiting(0), target.first, target.second);
  ASSERT_TRUE(Shown(canvas->levelComplete.get()));

  // Continue is never clicked here. The menu can show level 2 only because the level was stored on
  // completion, and the reloaded scene reads it from there.
  ClickWhenIn("Canvas/LevelComplete/Home");
  Find();
  Step();
  EXPECT_TRUE(Shown(canvas->mainMenu.get()));
  EXPECT_FALSE(Shown(canvas->levelComplete.get()));
  EXPECT_EQ(Text(canvas->mainMenu->levelTxt.get()), "Level 2");
  Click(kStart);
  EXPECT_EQ(manager->currentModeName(), "Score");
}

TEST_F(MainFixture, TheDumpShowsTheManagersStateAndTheModesCounters) {
  Load();
  Click(kStart);
  platform::JsonWriter out;
  // Describe writes only the members, so the caller has to open and close the object around it.
  out.BeginObject();
  manager->Describe(out);
  out.EndObject();
  EXPECT_EQ(out.str(), R"({"currentMode":"Lines","level":1,"isLevelComplete":false})");

  platform::JsonWriter mode;
  mode.BeginObject();
  lines->Describe(mode);
  mode.EndObject();
  // Only parts of the text are matched, so a mode may describe more than this. Before any blast
  // linesCounter equals the whole goal of 3, although the label on screen starts at "0/3".
  EXPECT_NE(mode.str().find(R"("linesCounter":3,"totalLines":3)"), std::string::npos) << mode.str();
  EXPECT_NE(mode.str().find(R"("board":"Modes/LinesGame/Board")"), std::string::npos) << mode.str();
}

}  // namespace
}  // namespace modes_test
