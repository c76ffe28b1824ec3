// The part of a challenge mode that every mode shares: the game's score and screen set, the steps
// of Play that do not depend on the challenge, and the endings. A mode holds one as a member
// (the modes have no common base type) and keeps its named members beside it; the skeleton uses
// them by name, which is the contract the four modes share: `boardTemplate`, `board`,
// `challengeText`, `challengeCountText`, `OnGameOver`, `OnGameComplete`, `ReduceLines(int)`, and
// `OnShapePlaced(Shape&)` where the mode has it. The mode makes the skeleton a friend so that the
// board's loss reaches the mode's private `GameOver`.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "board/board.h"
#include "flow/economy_manager.h"
#include "modes/mode_common.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/life.h"
#include "screens/canvas.h"
#include "screens/game.h"
#include "screens/options.h"

class Shape;

namespace modes {

template <class Mode>
class Skeleton {
 public:
  explicit Skeleton(Mode& mode) : mode(mode) {}

  // The first steps of Play: reads the goal from "challengeValue", activates the mode's object,
  // starts the score at 0, keeps the screen set, copies the board and adds the mode's listeners
  // to it, before the board's own start, so that on its OnLinesRemoved the mode counts first.
  // Without a valid goal nothing is done and none is returned.
  std::optional<int> Begin(const Options& options, Canvases::Canvas& screens) {
    std::optional<int> goal = ReadGoal(options, mode);
    if (!goal) return std::nullopt;
    mode.object().SetActive(true);
    score_ = 0;
    canvas = &screens;
    mode.board = CopyBoard(mode, mode.boardTemplate);
    if (Board* b = mode.board.get()) {
      auto life = platform::LifeOf(mode);
      if constexpr (requires(Mode & m, Shape & s) { m.OnShapePlaced(s); })
        b->OnShapePlaced.AddListener(life, [this](Shape& shape) { mode.OnShapePlaced(shape); });
      b->OnLinesRemoved.AddListener(life, [this](int lines) { mode.ReduceLines(lines); });
      b->OnGameOver.AddListener(life, [this] { mode.GameOver(); });
    }
    playing_ = true;
    return goal;
  }

  // The last steps of Play: the HUD with score 0 and the level of the play options, the challenge
  // panel shown with its text and its counter at `done`/`total`, and the progress bar.
  void ShowChallenge(const Options& options, std::string text, int done, int total) {
    Canvases::Game* hud = Hud(canvas);
    RenderHud(hud, options);
    SetPanelActive(mode.challengeCountText, true);
    SetLabel(mode.challengeText, std::move(text));
    ShowCount(done, total);
    ShowProgress(done, total);
  }

  // Adds the points of one report of `lines` removed lines to the game's score; returns them.
  int Score(int lines) {
    const int points = LinePoints(lines);
    score_ = AddPoints(score_, points);
    return points;
  }
  // The Lines and Score modes also add their points to the economy's running score.
  void AddToRunningScore(int points) {
    if (EconomyManager::instance)
      EconomyManager::instance->AddScore(points);
    else
      Log("no EconomyManager; the running score is not kept");
  }
  void ShowScore() {
    if (Canvases::Game* hud = Hud(canvas)) hud->SetScore(score_);
  }
  void ShowCount(int done, int total) {
    SetLabel(mode.challengeCountText, CounterText(done, total));
  }
  void ShowProgress(int done, int total) {
    if (Canvases::Game* hud = Hud(canvas)) hud->UpdateProgress(total, done);
  }

  // GameEnd: hides the challenge panel and destroys the board with everything on it; a timed
  // routine still waiting (the next firework) ends with the game.
  void End() {
    playing_ = false;
    mode.StopAllRoutines();
    SetPanelActive(mode.challengeCountText, false);
    if (Board* b = mode.board.get()) platform::Destroy(b->object());
    mode.board = nullptr;
  }
  // GameComplete and GameOver: the board takes no more input, then the mode reports upward. The
  // board stays on screen until GameEnd.
  void Complete() { Finish(false, mode.OnGameComplete); }
  void Over() { Finish(true, mode.OnGameOver); }

  int score() const { return score_; }
  // From Play until the game is won, lost or ended.
  bool playing() const { return playing_; }

  // For the scene dump: the board's path (null when there is none) and the two challenge labels.
  void DescribeBoard(platform::JsonWriter& out) const {
    DescribeBoardAndLabels(out, mode.board, mode.challengeText, mode.challengeCountText);
  }

 private:
  void Finish(bool isGameOver, platform::Event<>& report) {
    playing_ = false;
    if (Board* b = mode.board.get()) b->GameEnd(isGameOver);
    report.Invoke();
  }
  void Log(const std::string& problem) const {
    mode.engine().debug().Log(std::string(mode.Kind()) + ": " + problem);
  }

  Mode& mode;
  int score_ = 0;
  bool playing_ = false;
  platform::Ref<Canvases::Canvas> canvas;
};

}  // namespace modes
