#include "modes/firework_game.h"

#include <optional>
#include <string>

#include "board/board.h"
#include "board/grid.h"
#include "board/shape_box.h"
#include "modes/mode_common.h"
#include "platform/json.h"

void FireworkGame::Play(const Options& options, Canvases::Canvas& screens) {
  Resume(options, screens, {});
}

void FireworkGame::Resume(const Options& options, Canvases::Canvas& screens,
                          const modes::Progress& progress) {
  std::optional<int> goal = game.Begin(options, screens, progress);
  if (!goal) return;
  totalFireworks = *goal;
  fireworksCount = progress.done;
  game.ShowChallenge(options,
                     "Blast " + std::to_string(totalFireworks) + " " +
                         modes::LineWord(totalFireworks) + " with firework",
                     fireworksCount, totalFireworks);
  // A game kept between a blast and the next firework gets that firework now.
  if (progress.pieces.empty()) GenerateFirework();
  for (int cell : progress.pieces) game.Seed(fireworkTemplate, "firework", cell);
}

void FireworkGame::GenerateFirework() {
  // A firework in the last free cell of a line completes that line at once.
  if (game.Seed(fireworkTemplate, "firework"))
    if (Board* b = board.get(); b && b->grid) b->grid->CheckForFullfillment();
}

void FireworkGame::FireworkBlasted(ShapeBox&) {
  ++fireworksCount;
  game.ShowCount(fireworksCount, totalFireworks);
  game.ShowProgress(fireworksCount, totalFireworks);
  if (fireworksCount == totalFireworks)
    GameComplete();
  else
    StartRoutine(createNewFireWork());
}

platform::Routine FireworkGame::createNewFireWork() {
  co_await platform::WaitForSeconds(0);
  // A loss in the same placement ends the game before the next firework is due; placing it then
  // could still blast a line and win a game already lost.
  if (!game.playing()) co_return;
  GenerateFirework();
  // The new firework may take the last cell in which a waiting shape fits; the board tests only
  // after placements and refills, so without this the game would wait for a move that cannot be
  // made.
  if (Board* b = board.get(); b && game.playing()) b->CheckForGameOver();
  game.Settled();
}

void FireworkGame::ReduceLines(int lines) {
  game.Score(lines);
  game.ShowScore();
}

void FireworkGame::OnShapePlaced(Shape&) {}

modes::Progress FireworkGame::GetProgress() const {
  return {fireworksCount, game.score(), game.PieceCells(), {}};
}

void FireworkGame::Describe(platform::JsonWriter& out) const {
  out.Field("score", game.score());
  out.Field("fireworksCount", fireworksCount);
  out.Field("totalFireworks", totalFireworks);
  out.Field("playing", game.playing());
  game.DescribeBoard(out);
}
