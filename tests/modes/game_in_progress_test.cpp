// The game in progress kept between runs: played part-way through the pointer, stopped and
// started again on the same save, Start brings back the board, the tray, the HUD and the counters
// exactly, and play goes on; a finished level removes it; a damaged or unfitting one is reported
// in one line, kept aside and never resumed.
#include "flow/game_in_progress.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "main_fixture.h"
#include "platform/render.h"
#include "tests/platform/file_helpers.h"

namespace modes_test {
namespace {

namespace fs = std::filesystem;

using testfiles::ReadFile;
using testfiles::ScratchDir;

platform::EngineConfig SaveConfig(const ScratchDir& dir) {
  platform::EngineConfig config = TestConfig();
  config.prefsPath = dir / "prefs";
  return config;
}

// Everything a player sees of the game in progress and everything its mode counts: the look on
// every cell (and that it stands over its cell), the piece waiting in each tray place, the HUD,
// the challenge panel, the mode's counters and the running score.
std::string Standing(const MainHand& hand) {
  std::ostringstream out;
  const Board& board = hand.board();
  for (std::size_t i = 0; i < board.grid->boxes.size(); ++i) {
    const GridBox* cell = board.grid->boxes[i];
    const ShapeBox* box = cell->isOccupied ? cell->box.get() : nullptr;
    if (!box) continue;
    const auto* mesh = box->object().GetComponent<platform::MeshRenderer>();
    const Vec3 at = box->object().position(), want = cell->object().position();
    const bool over = std::abs(at.x - want.x) < 1e-3f && std::abs(at.y - want.y) < 1e-3f;
    out << i << ":" << (mesh && mesh->material ? mesh->material->name : "?")
        << (over ? "" : "(off its cell)") << " ";
  }
  out << "\ntray:";
  for (platform::SceneObject* place : board.tray->placeHolders) {
    std::string waiting = "-";
    for (Shape* shape : board.tray->GetShapesInTray())
      if (shape->object().parent() == place) waiting = shape->object().name();
    out << " " << waiting;
  }
  const Canvases::Game& hud = *hand.canvas->game;
  out << "\nhud: " << hand.Text(hud.scoreText.get()) << " | " << hand.Text(hud.level.get())
      << " | fill " << hud.progressFill->fillAmount();
  out << "\npanel: " << hand.Text(hand.lines->challengeText) << " | "
      << hand.Text(hand.lines->challengeCountText);
  out << "\n" << hand.manager->currentModeName() << " level " << hand.manager->currentLevel();
  out << " lines " << hand.lines->linesCounter << "/" << hand.lines->totalLines;
  out << " points " << hand.score->totalPoints;
  out << " fireworks " << hand.fireworks->fireworksCount << "/" << hand.fireworks->totalFireworks;
  out << " bombs " << hand.bombs->fireworksCount << "/" << hand.bombs->totalFireworks;
  out << " running " << EconomyManager::instance->GetScore();
  return out.str();
}

// A row holding none of the cells taken now, from `from` on.
int FreeRow(const MainHand& hand, int from) {
  for (int y = from; y < Grid::kSize; ++y) {
    bool free = true;
    for (int x = 0; x < Grid::kSize; ++x) free = free && !hand.CellBox(x, y).isOccupied;
    if (free) return y;
  }
  return -1;
}

struct KeptCase {
  int level;
  const char* mode;
};

class KeptGameTest : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptGameTest, StoppedAndStartedAgainStartResumesTheGameExactlyAndPlayGoesOn) {
  ScratchDir dir;
  std::string before;
  {
    MainHand first(SaveConfig(dir));
    first.engine.prefs().SetInt("_level", GetParam().level);
    first.Load();
    first.StartGame({"Line5Lying"});
    ASSERT_EQ(first.manager->currentModeName(), GetParam().mode);
    // Two halves of a free row blast it; a third piece empties the tray, which refills; a fourth
    // leaves one place empty.
    const int row = FreeRow(first, 0);
    ASSERT_GE(row, 0);
    first.Place(first.Waiting(0), 0, row);
    first.Place(first.Waiting(0), 5, row);
    const int second = FreeRow(first, row + 1);
    const int third = FreeRow(first, second + 1);
    ASSERT_GE(third, 0);
    first.Place(first.Waiting(0), 0, second);
    first.Place(first.Waiting(0), 5, third);
    first.Step(70);  // the progress bar's glide ends
    before = Standing(first);
    ASSERT_NE(before.find("tray: - Line5Lying Line5Lying"), std::string::npos) << before;
  }  // the process stops

  MainHand again(SaveConfig(dir));
  again.Load();
  EXPECT_TRUE(again.manager->hasGameInProgress());
  EXPECT_EQ(again.Text(again.engine.scene()
                           .Find("Canvas/MainMenu/Start/ButtonStart/Label")
                           ->GetComponent<platform::Text>()),
            "CONTINUE");
  again.Click(MainHand::kStart);
  again.Step(70);
  EXPECT_EQ(Standing(again), before);

  // Play goes on by the rules: the kept pieces are picked and placed, a line still counts.
  const int row = FreeRow(again, 0);
  ASSERT_GE(row, 0);
  again.Place(again.Waiting(0), 0, row);
  again.Place(again.Waiting(0), 5, row);
  EXPECT_EQ(again.lines->GetScore() + again.score->GetScore() + again.fireworks->GetScore() +
                again.bombs->GetScore(),
            20);
  EXPECT_EQ(
      EconomyManager::instance->GetScore(),
      std::string(GetParam().mode) == "Lines" || std::string(GetParam().mode) == "Score" ? 20 : 0);
}

INSTANTIATE_TEST_SUITE_P(EveryMode, KeptGameTest,
                         ::testing::Values(KeptCase{1, "Lines"}, KeptCase{2, "Score"},
                                           KeptCase{3, "Fireworks"}, KeptCase{4, "Bombs"}),
                         [](const auto& info) { return std::string(info.param.mode); });

TEST_F(MainFixture, HomeDuringPlayKeepsTheGameAndStartGoesOnWithIt) {
  Load();
  StartGame({"Square2"});
  Place(Waiting(0), 4, 4);
  Step(70);
  const std::string before = Standing(*this);

  Click("Canvas/Game/Top/Home");
  Step();
  Find();
  EXPECT_TRUE(manager->hasGameInProgress());
  Click(kStart);
  Step(70);
  EXPECT_EQ(Standing(*this), before);
}

TEST_F(MainFixture, CompletingOrLosingTheLevelRemovesTheKeptGame) {
  auto kept = [this] { return engine.files().Read(game_in_progress::kFile).has_value(); };
  Load();
  StartGame({"Square2"});
  EXPECT_FALSE(kept()) << "nothing played yet";
  Place(Waiting(0), 0, 8);
  EXPECT_TRUE(kept());
  FillAllBut(LastSquareBlastsRowZero());
  Place(Waiting(0), 2, 0);
  ASSERT_TRUE(Shown(canvas->gameOver.get()));
  EXPECT_FALSE(kept());

  // Completion: two lines of the goal of three, then a third.
  ClickWhenIn(kLostContinue);
  UseShapes({"Line5Lying"});
  Step(2);
  for (int y : {0, 1, 2})
    for (int x : {0, 5}) {
      Place(Waiting(0), x, y);
      if (y < 2 || x == 0) {
        EXPECT_TRUE(kept());
      }
    }
  ASSERT_TRUE(Shown(canvas->levelComplete.get()));
  EXPECT_FALSE(kept());
  EXPECT_EQ(StoredLevel(), 2);
}

// A kept game of level 1 ("Lines", goal 3) as the game writes it, with `line` replaced.
std::string Kept(const std::string& from, const std::string& to) {
  std::string text =
      "blockpuzzle-game 1\nlevel 1\nmode Lines\ngoal 3\ndone 1\nscore 10\nrunning 10\n"
      "square 12 Square2\nsquare 13 Square2\ntray Single - Line3Lying\nend\n";
  if (!from.empty()) text.replace(text.find(from), from.size(), to);
  return text;
}

TEST(KeptGameFiles, ADamagedOrUnfittingGameIsReportedInOneLineKeptAsideAndTheLevelStartsFresh) {
  const struct {
    const char* what;
    std::string text;
    const char* problem;
  } cases[] = {
      {"cut short", Kept("tray Single - Line3Lying\nend\n", "tray Sin"), "cut short"},
      {"another version", Kept("game 1", "game 2"), "another version"},
      {"another level", Kept("level 1", "level 2"), "stored level is 1"},
      {"another mode", Kept("mode Lines", "mode Score"), "plays \"Lines\""},
      {"another goal", Kept("goal 3", "goal 4"), "has 3"},
      {"an unknown piece", Kept("Line3Lying", "Line9Lying"), "unknown piece"},
      {"a cell twice", Kept("square 13", "square 12"), "cells must rise"},
      {"a finished game", Kept("done 1", "done 3"), "not below the goal"},
      {"text after the end", Kept("end\n", "end\nend\n"), "after \"end\""},
      {"not a kept game", "\x01\x02garbage", "not a saved game"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    { std::ofstream(dir / "game", std::ios::binary) << c.text; }
    MainHand hand(SaveConfig(dir));
    hand.Load();
    EXPECT_FALSE(hand.manager->hasGameInProgress());
    int warnings = 0;
    for (const std::string& line : hand.engine.debug().lines())
      if (line.find("game in progress") != std::string::npos) {
        ++warnings;
        EXPECT_NE(line.find(c.problem), std::string::npos) << line;
        EXPECT_NE(line.find("kept aside as game.corrupt"), std::string::npos) << line;
      }
    EXPECT_EQ(warnings, 1);
    EXPECT_FALSE(fs::exists(dir / "game"));
    EXPECT_EQ(ReadFile(dir / "game.corrupt"), c.text);

    hand.Click(MainHand::kStart);
    hand.Step(2);
    EXPECT_EQ(hand.lines->GetScore(), 0);
    EXPECT_EQ(hand.Text(hand.lines->challengeCountText), "0/3");
    EXPECT_EQ(hand.FreeCells().size(), 100u);
    EXPECT_EQ(hand.tray().GetShapesInTray().size(), 3u);
  }
}

TEST(KeptGameFiles, TheKeptGameIsAFileOfItsOwnBesideThePreferences) {
  ScratchDir dir;
  {
    MainHand hand(SaveConfig(dir));
    hand.Load();
    hand.StartGame({"Single"});
    hand.Place(hand.Waiting(0), 3, 1);
  }
  const std::string text = ReadFile(dir / "game");
  EXPECT_EQ(text.rfind("blockpuzzle-game 1\nlevel 1\nmode Lines\n", 0), 0u) << text;
  EXPECT_NE(text.find("\nsquare 13 Single\ntray - Single Single\nend\n"), std::string::npos)
      << text;
}

}  // namespace
}  // namespace modes_test
