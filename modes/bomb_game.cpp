#include "modes/bomb_game.h"

#include <optional>

#include "board/shape_box.h"
#include "modes/mode_common.h"
#include "platform/json.h"

void BombGame::Play(const Options& options, Canvases::Canvas& screens) {
  Resume(options, screens, {});
}

void BombGame::Resume(const Options& options, Canvases::Canvas& screens,
                      const modes::Progress& progress) {
  std::optional<int> goal = game.Begin(options, screens, progress);
  if (!goal) return;
  totalFireworks = *goal;
  fireworksCount = progress.done;
  game.ShowChallenge(options, "Blast All the bombs", fireworksCount, totalFireworks);
  // A new game places every bomb at random; a kept one puts the bombs left back where they were.
  if (progress.pieces.empty())
    for (int placed = 0; placed < totalFireworks; ++placed) GenerateFirework();
  for (int cell : progress.pieces) game.Seed(fireworkTemplate, "bomb", cell);
}

void BombGame::GenerateFirework() {
  game.Seed(fireworkTemplate, "bomb");
}

void BombGame::FireworkBlasted(ShapeBox&) {
  ++fireworksCount;
  // The bomb mode moves the progress bar before the counter, the firework mode after it.
  game.ShowProgress(fireworksCount, totalFireworks);
  game.ShowCount(fireworksCount, totalFireworks);
  if (fireworksCount == totalFireworks) GameComplete();
}

void BombGame::ReduceLines(int lines) {
  game.Score(lines);
  game.ShowScore();
}

void BombGame::OnShapePlaced(Shape&) {}

modes::Progress BombGame::GetProgress() const {
  return {fireworksCount, game.score(), game.PieceCells(), {}};
}

void BombGame::Describe(platform::JsonWriter& out) const {
  out.Field("score", game.score());
  out.Field("fireworksCount", fireworksCount);
  out.Field("totalFireworks", totalFireworks);
  game.DescribeBoard(out);
}
