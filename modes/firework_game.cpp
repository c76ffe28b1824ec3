#include "modes/firework_game.h"

#include <optional>

#include "board/board.h"
#include "board/grid.h"
#include "board/shape_box.h"
#include "modes/mode_common.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "screens/canvas.h"
#include "screens/game.h"

void FireworkGame::Play(const Options& options, Canvases::Canvas& screens) {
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
  playing = true;

  Canvases::Game* hud = modes::Hud(canvas);
  modes::RenderHud(hud, options);
  modes::SetPanelActive(challengeCountText, true);
  modes::SetLabel(challengeText, "Blast " + std::to_string(totalFireworks) + " " +
                                     modes::LineWord(totalFireworks) + " with firework");
  modes::SetLabel(challengeCountText, modes::CounterText(fireworksCount, totalFireworks));
  if (hud) hud->UpdateProgress(totalFireworks, fireworksCount);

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
  modes::SetLabel(challengeCountText, modes::CounterText(fireworksCount, totalFireworks));
  if (Canvases::Game* hud = modes::Hud(canvas)) hud->UpdateProgress(totalFireworks, fireworksCount);
  if (fireworksCount == totalFireworks)
    GameComplete();
  else
    StartRoutine(createNewFireWork());
}

platform::Routine FireworkGame::createNewFireWork() {
  co_await platform::WaitForSeconds(0);
  // A loss in the same placement ends the game before the next firework is due; placing it then
  // could still blast a line and win a game already lost.
  if (!playing) co_return;
  GenerateFirework();
  // The new firework may take the last cell in which a waiting shape fits; the board tests only
  // after placements and refills, so without this the game would wait for a move that cannot be
  // made.
  if (Board* b = board.get(); b && playing) b->CheckForGameOver();
}

void FireworkGame::ReduceLines(int lines) {
  score = modes::AddPoints(score, modes::LinePoints(lines));
  if (Canvases::Game* hud = modes::Hud(canvas)) hud->SetScore(score);
}

void FireworkGame::OnShapePlaced(Shape&) {}

void FireworkGame::GameEnd() {
  playing = false;
  StopAllRoutines();
  modes::SetPanelActive(challengeCountText, false);
  if (Board* b = board.get()) platform::Destroy(b->object());
  board = nullptr;
}

void FireworkGame::GameComplete() {
  playing = false;
  if (Board* b = board.get()) b->GameEnd(false);
  OnGameComplete.Invoke();
}

void FireworkGame::GameOver() {
  playing = false;
  if (Board* b = board.get()) b->GameEnd(true);
  OnGameOver.Invoke();
}

void FireworkGame::Describe(platform::JsonWriter& out) const {
  out.Field("score", score);
  out.Field("fireworksCount", fireworksCount);
  out.Field("totalFireworks", totalFireworks);
  out.Field("playing", playing);
  modes::DescribeBoardAndLabels(out, board, challengeText, challengeCountText);
}
