#include "modes/firework_game.h"

#include <optional>
#include <string>

#include "board/board.h"
#include "board/grid.h"
#include "board/shape_box.h"
#include "modes/mode_common.h"
#include "platform/json.h"

void FireworkGame::Play(const Options& options, Canvases::Canvas& screens) {
  std::optional<int> goal = game.Begin(options, screens);
  if (!goal) return;
  totalFireworks = *goal;
  fireworksCount = 0;
  game.ShowChallenge(options,
                     "Blast " + std::to_string(totalFireworks) + " " +
                         modes::LineWord(totalFireworks) + " with firework",
                     fireworksCount, totalFireworks);
  GenerateFirework();
}

void FireworkGame::GenerateFirework() {
  Grid* grid = modes::SeedPiece(*this, board.get(), fireworkTemplate, "firework",
                                [this](ShapeBox& firework) { FireworkBlasted(firework); });
  // A firework in the last free cell of a line completes that line at once.
  if (grid) grid->CheckForFullfillment();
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
}

void FireworkGame::ReduceLines(int lines) {
  game.Score(lines);
  game.ShowScore();
}

void FireworkGame::OnShapePlaced(Shape&) {}

void FireworkGame::Describe(platform::JsonWriter& out) const {
  out.Field("score", game.score());
  out.Field("fireworksCount", fireworksCount);
  out.Field("totalFireworks", totalFireworks);
  out.Field("playing", game.playing());
  game.DescribeBoard(out);
}
