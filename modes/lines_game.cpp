#include "modes/lines_game.h"

#include <algorithm>
#include <optional>

#include "board/board.h"
#include "flow/economy_manager.h"
#include "modes/mode_common.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "screens/canvas.h"
#include "screens/game.h"

void LinesGame::Play(const Options& options, Canvases::Canvas& screens) {
  std::optional<int> goal = modes::ReadGoal(options, *this);
  if (!goal) return;

  object().SetActive(true);
  score = 0;
  canvas = &screens;
  totalLines = *goal;
  linesCounter = *goal;

  board = modes::CopyBoard(*this, boardTemplate);
  if (Board* b = board.get()) {
    // Added before the board's own start, so on its OnLinesRemoved the count comes first.
    auto life = platform::LifeOf(*this);
    b->OnShapePlaced.AddListener(life, [this](Shape& shape) { OnShapePlaced(shape); });
    b->OnLinesRemoved.AddListener(life, [this](int lines) { ReduceLines(lines); });
    b->OnGameOver.AddListener(life, [this] { GameOver(); });
  }

  Canvases::Game* hud = modes::Hud(canvas);
  modes::RenderHud(hud, options);
  modes::SetPanelActive(challengeCountText, true);
  modes::SetLabel(challengeText,
                  "Blast " + std::to_string(totalLines) + " " + modes::LineWord(totalLines));
  modes::SetLabel(challengeCountText, modes::CounterText(totalLines - linesCounter, totalLines));
  if (hud) hud->UpdateProgress(totalLines, totalLines - linesCounter);
}

void LinesGame::ReduceLines(int lines) {
  linesCounter = std::max(0, linesCounter - lines);
  modes::SetLabel(challengeCountText, modes::CounterText(totalLines - linesCounter, totalLines));
  // Every reported line scores, also those beyond what was still needed.
  const int points = modes::LinePoints(lines);
  score = modes::AddPoints(score, points);
  if (EconomyManager::instance)
    EconomyManager::instance->AddScore(points);
  else
    engine().debug().Log("LinesGame: no EconomyManager; the running score is not kept");
  Canvases::Game* hud = modes::Hud(canvas);
  if (hud) hud->SetScore(score);
  if (hud) hud->UpdateProgress(totalLines, totalLines - linesCounter);
  if (linesCounter == 0) GameComplete();
}

void LinesGame::OnShapePlaced(Shape&) {}

void LinesGame::GameEnd() {
  modes::SetPanelActive(challengeCountText, false);
  if (Board* b = board.get()) platform::Destroy(b->object());
  board = nullptr;
}

void LinesGame::GameComplete() {
  if (Board* b = board.get()) b->GameEnd(false);
  OnGameComplete.Invoke();
}

void LinesGame::GameOver() {
  if (Board* b = board.get()) b->GameEnd(true);
  OnGameOver.Invoke();
}

void LinesGame::Describe(platform::JsonWriter& out) const {
  out.Field("score", score);
  out.Field("linesCounter", linesCounter);
  out.Field("totalLines", totalLines);
  modes::DescribeBoardAndLabels(out, board, challengeText, challengeCountText);
}
