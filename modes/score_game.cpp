#include "modes/score_game.h"

#include <algorithm>
#include <optional>

#include "board/board.h"
#include "flow/economy_manager.h"
#include "modes/mode_common.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "screens/canvas.h"
#include "screens/game.h"

void ScoreGame::Play(const Options& options, Canvases::Canvas& screens) {
  std::optional<int> goal = modes::ReadGoal(options, *this);
  if (!goal) return;

  object().SetActive(true);
  score = 0;
  canvas = &screens;
  totalPoints = *goal;

  board = modes::CopyBoard(*this, boardTemplate);
  if (Board* b = board.get()) {
    auto life = platform::LifeOf(*this);
    b->OnLinesRemoved.AddListener(life, [this](int lines) { ReduceLines(lines); });
    b->OnGameOver.AddListener(life, [this] { GameOver(); });
  }

  Canvases::Game* hud = modes::Hud(canvas);
  modes::RenderHud(hud, options);
  modes::SetPanelActive(challengeCountText, true);
  modes::SetLabel(challengeText, "Score " + std::to_string(totalPoints) + " Points");
  modes::SetLabel(challengeCountText, modes::CounterText(score, totalPoints));
  if (hud) hud->UpdateProgress(totalPoints, score);
}

void ScoreGame::ReduceLines(int lines) {
  const int points = modes::LinePoints(lines);
  score = modes::AddPoints(score, points);
  // The counter never shows more than the goal; the HUD shows the full score.
  modes::SetLabel(challengeCountText,
                  modes::CounterText(std::min(score, totalPoints), totalPoints));
  if (EconomyManager::instance)
    EconomyManager::instance->AddScore(points);
  else
    engine().debug().Log("ScoreGame: no EconomyManager; the running score is not kept");
  Canvases::Game* hud = modes::Hud(canvas);
  if (hud) hud->SetScore(score);
  if (hud) hud->UpdateProgress(totalPoints, score);
  if (score >= totalPoints) GameComplete();
}

void ScoreGame::GameEnd() {
  modes::SetPanelActive(challengeCountText, false);
  if (Board* b = board.get()) platform::Destroy(b->object());
  board = nullptr;
}

void ScoreGame::GameComplete() {
  if (Board* b = board.get()) b->GameEnd(false);
  OnGameComplete.Invoke();
}

void ScoreGame::GameOver() {
  if (Board* b = board.get()) b->GameEnd(true);
  OnGameOver.Invoke();
}

void ScoreGame::Describe(platform::JsonWriter& out) const {
  out.Field("score", score);
  out.Field("totalPoints", totalPoints);
  modes::DescribeBoardAndLabels(out, board, challengeText, challengeCountText);
}
