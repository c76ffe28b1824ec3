#include "modes/bomb_game.h"

#include <optional>

#include "board/board.h"
#include "board/shape_box.h"
#include "modes/mode_common.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "screens/canvas.h"
#include "screens/game.h"

void BombGame::Play(const Options& options, Canvases::Canvas& screens) {
  std::optional<int> goal = modes::ReadGoal(options, *this);
  if (!goal) return;

  object().SetActive(true);
  score = 0;
  canvas = &screens;
  totalFireworks = *goal;
  fireworksCount = 0;

  board = modes::CopyBoard(*this, boardTemplate);
  if (Board* b = board.get()) {
    auto life = platform::LifeOf(*this);
    b->OnShapePlaced.AddListener(life, [this](Shape& shape) { OnShapePlaced(shape); });
    b->OnLinesRemoved.AddListener(life, [this](int lines) { ReduceLines(lines); });
    b->OnGameOver.AddListener(life, [this] { GameOver(); });
  }

  Canvases::Game* hud = modes::Hud(canvas);
  modes::RenderHud(hud, options);
  modes::SetPanelActive(challengeCountText, true);
  modes::SetLabel(challengeText, "Blast All the bombs");
  modes::SetLabel(challengeCountText, modes::CounterText(fireworksCount, totalFireworks));
  if (hud) hud->UpdateProgress(totalFireworks, fireworksCount);

  for (int placed = 0; placed < totalFireworks; ++placed) GenerateFirework();
}

void BombGame::GenerateFirework() {
  modes::SeedPiece(*this, board.get(), fireworkTemplate, "bomb",
                   [this](ShapeBox& bomb) { FireworkBlasted(bomb); });
}

void BombGame::FireworkBlasted(ShapeBox&) {
  ++fireworksCount;
  if (Canvases::Game* hud = modes::Hud(canvas)) hud->UpdateProgress(totalFireworks, fireworksCount);
  modes::SetLabel(challengeCountText, modes::CounterText(fireworksCount, totalFireworks));
  if (fireworksCount == totalFireworks) GameComplete();
}

void BombGame::ReduceLines(int lines) {
  score = modes::AddPoints(score, modes::LinePoints(lines));
  if (Canvases::Game* hud = modes::Hud(canvas)) hud->SetScore(score);
}

void BombGame::OnShapePlaced(Shape&) {}

void BombGame::GameEnd() {
  modes::SetPanelActive(challengeCountText, false);
  if (Board* b = board.get()) platform::Destroy(b->object());
  board = nullptr;
}

void BombGame::GameComplete() {
  if (Board* b = board.get()) b->GameEnd(false);
  OnGameComplete.Invoke();
}

void BombGame::GameOver() {
  if (Board* b = board.get()) b->GameEnd(true);
  OnGameOver.Invoke();
}

void BombGame::Describe(platform::JsonWriter& out) const {
  out.Field("score", score);
  out.Field("fireworksCount", fireworksCount);
  out.Field("totalFireworks", totalFireworks);
  modes::DescribeBoardAndLabels(out, board, challengeText, challengeCountText);
}
