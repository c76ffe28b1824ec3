/*
 * Keeps the number of lines still to clear and shows it turned round, as lines done out of the
 * goal. Play is Resume with empty progress, so new and kept games start along one path, and a
 * refused goal leaves the counters untouched.
 */
#include "modes/lines_game.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/json.h"

void LinesGame::Play(const Options& options, Canvases::Canvas& screens) {
  Resume(options, screens, {});
}

void LinesGame::Resume(const Options& options, Canvases::Canvas& screens,
                       const modes::Progress& progress) {
  std::optional<int> goal = game.Begin(options, screens, progress);
  if (!goal) return;
  totalLines = *goal;
  // Kept progress counts lines done: a goal of 10 with 4 done leaves 6.
  linesCounter = std::max(0, *goal - progress.done);
  game.ShowChallenge(options,
                     "Blast " + std::to_string(totalLines) + " " + modes::LineWord(totalLines),
                     totalLines - linesCounter, totalLines);
}

void LinesGame::ReduceLines(int lines) {
  // Clamped at 0: clearing 3 lines with 2 left shows 10/10, not 11/10.
  linesCounter = std::max(0, linesCounter - lines);
  game.ShowCount(totalLines - linesCounter, totalLines);
  // Every reported line scores, also those beyond what was still needed.
  game.AddToRunningScore(game.Score(lines));
  game.ShowScore();
  game.ShowProgress(totalLines - linesCounter, totalLines);
  if (linesCounter == 0) GameComplete();
}

void LinesGame::OnShapePlaced(Shape&) {}

modes::Progress LinesGame::GetProgress() const {
  return {totalLines - linesCounter, game.score(), {}, {}};
}

void LinesGame::Describe(platform::JsonWriter& out) const {
  out.Field("score", game.score());
  out.Field("linesCounter", linesCounter);
  out.Field("totalLines", totalLines);
  game.DescribeBoard(out);
}
