// Goals overshot in one placement: the Lines counter stops at its total while every line scores,
// and the Score counter never shows more than its goal while the head-up display shows all.
#include <gtest/gtest.h>

#include "main_fixture.h"

namespace modes_test {
namespace {

// Lone free cells, except that the given rows and columns are full but for the 2 × 2 block at
// the top-left corner.
Cells FullButTopLeftSquare(std::initializer_list<int> rows, std::initializer_list<int> columns) {
  Cells keep;
  for (Cell c : Scattered()) {
    bool inLine = false;
    for (int r : rows) inLine = inLine || c.second == r;
    for (int k : columns) inLine = inLine || c.first == k;
    if (!inLine) keep.insert(c);
  }
  keep.insert({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  return keep;
}

TEST_F(MainFixture, FourLinesAtAGoalOfThreeStopTheCounterAtThreeAndScoreAllFour) {
  Load();
  StartGame({"Square2"});
  FillAllBut(FullButTopLeftSquare({0, 1}, {0, 1}));
  Place(Waiting(0), 0, 0);

  EXPECT_EQ(lines->linesCounter, 0);
  EXPECT_EQ(Text(lines->challengeCountText), "3/3");
  EXPECT_EQ(lines->GetScore(), 160);
  EXPECT_EQ(EconomyManager::instance->GetScore(), 160);
  EXPECT_EQ(EconomyManager::instance->GetHighScore(), 160);
  EXPECT_EQ(engine.prefs().GetInt("_highScore"), 160) << "a new best is written at once";
  EXPECT_EQ(Text(canvas->game->scoreText.get()), "160");
  EXPECT_FLOAT_EQ(canvas->game->targetFill, 1.0f);
  EXPECT_TRUE(Shown(canvas->levelComplete.get()));
  EXPECT_EQ(Text(canvas->levelComplete->scoreText.get()), "160");
}

TEST_F(MainFixture, AScoreGoalOvershotShowsTheGoalOnTheCounterAndTheWholeScoreOnTheDisplay) {
  engine.prefs().SetInt("_level", 2);
  Load();
  StartGame({"Square2"});
  FillAllBut(FullButTopLeftSquare({0, 1}, {0}));
  Place(Waiting(0), 0, 0);

  EXPECT_EQ(score->GetScore(), 90) << "three lines in one report: 10 × 3 × 3";
  EXPECT_EQ(Text(score->challengeCountText), "50/50");
  EXPECT_EQ(Text(canvas->game->scoreText.get()), "90");
  EXPECT_EQ(EconomyManager::instance->GetScore(), 90);
  EXPECT_TRUE(Shown(canvas->levelComplete.get()));
  EXPECT_EQ(StoredLevel(), 3);
}

}  // namespace
}  // namespace modes_test
