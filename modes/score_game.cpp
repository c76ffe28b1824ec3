/*
 * Plays a game whose goal is a number of points, on top of the shared skeleton. A new game is a
 * resume from empty progress; from then on the board's line reports arrive in ReduceLines, which
 * raises the score, refreshes the labels and completes the game at the goal.
 */
#include "modes/score_game.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/json.h"

void ScoreGame::Play(const Options& options, Canvases::Canvas& screens) {
  Resume(options, screens, {});
}

void ScoreGame::Resume(const Options& options, Canvases::Canvas& screens,
                       const modes::Progress& progress) {
  std::optional<int> goal = game.Begin(options, screens, progress);
  if (!goal) return;
  totalPoints = *goal;
  game.ShowChallenge(options, "Score " + std::to_string(totalPoints) + " Points",
                     std::min(game.score(), totalPoints), totalPoints);
}

void ScoreGame::ReduceLines(int lines) {
  const int points = game.Score(lines);
  // The counter never shows more than the goal; the HUD shows the full score.
  game.ShowCount(std::min(game.score(), totalPoints), totalPoints);
  game.AddToRunningScore(points);
  game.ShowScore();
  game.ShowProgress(game.score(), totalPoints);
  // Comes last, so that listeners to OnGameComplete find the final score already counted and
  // shown.
  if (game.score() >= totalPoints) GameComplete();
}

modes::Progress ScoreGame::GetProgress() const {
  // Only the first value is capped: 120 points towards a goal of 100 give 100 and 120.
  return {std::min(game.score(), totalPoints), game.score(), {}, {}};
}

void ScoreGame::Describe(platform::JsonWriter& out) const {
  out.Field("score", game.score());
  out.Field("totalPoints", totalPoints);
  game.DescribeBoard(out);
}
