#include "modes/bomb_game.h"

#include <optional>

#include "board/shape_box.h"
#include "modes/mode_common.h"
#include "platform/json.h"

void BombGame::Play(const Options& options, Canvases::Canvas& screens) {
  std::optional<int> goal = game.Begin(options, screens);
  if (!goal) return;
  totalFireworks = *goal;
  fireworksCount = 0;
  game.ShowChallenge(options, "Blast All the bombs", fireworksCount, totalFireworks);
  for (int placed = 0; placed < totalFireworks; ++placed) GenerateFirework();
}

void BombGame::GenerateFirework() {
  modes::SeedPiece(*this, board.get(), fireworkTemplate, "bomb",
                   [this](ShapeBox& bomb) { FireworkBlasted(bomb); });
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

void BombGame::Describe(platform::JsonWriter& out) const {
  out.Field("score", game.score());
  out.Field("fireworksCount", fireworksCount);
  out.Field("totalFireworks", totalFireworks);
  game.DescribeBoard(out);
}
