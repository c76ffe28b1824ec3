// The part of a challenge mode that every mode shares: the game's score and screen set, the steps
// of Play that do not depend on the challenge, and the endings. A mode holds one as a member
// (the modes have no common base type) and keeps its named members beside it; the skeleton uses
// them by name, which is the contract the four modes share: `boardTemplate`, `board`,
// `challengeText`, `challengeCountText`, `OnGameOver`, `OnGameComplete`, `OnGameSettled`,
// `ReduceLines(int)`, `OnShapePlaced(Shape&)` where the mode has it and
// `FireworkBlasted(ShapeBox&)` where it seeds pieces. The mode makes the skeleton a friend so that
// the board's loss reaches the mode's private `GameOver`.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board/grid.h"
#include "board/grid_box.h"
#include "board/shape_box.h"
#include "board/tray.h"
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
  // starts the score at `from.score` (0 for a new game), keeps the screen set, copies the board
  // and adds the mode's listeners to it, before the board's own start, so that on its
  // OnLinesRemoved the mode counts first; then `from.restoreBoard`, if any, fills the board.
  // Without a valid goal nothing is done and none is returned.
  std::optional<int> Begin(const Options& options, Canvases::Canvas& screens,
                           const Progress& from = {}) {
    std::optional<int> goal = ReadGoal(options, mode);
    if (!goal) return std::nullopt;
    mode.object().SetActive(true);
    score_ = from.score;
    canvas = &screens;
    pieces_.clear();
    placedOnce_ = false;
    mode.board = CopyBoard(mode, mode.boardTemplate);
    if (Board* b = mode.board.get()) {
      auto life = platform::LifeOf(mode);
      if constexpr (requires(Mode & m, Shape & s) { m.OnShapePlaced(s); })
        b->OnShapePlaced.AddListener(life, [this](Shape& shape) { mode.OnShapePlaced(shape); });
      b->OnLinesRemoved.AddListener(life, [this](int lines) { mode.ReduceLines(lines); });
      b->OnGameOver.AddListener(life, [this] { mode.GameOver(); });
      // Settled: a placement fully handled, or, when it emptied the tray, the new set after it.
      // The first set is not: a game that nothing was played in is not worth keeping.
      b->OnShapePlaced.AddListener(life, [this, b](Shape&) {
        placedOnce_ = true;
        if (b->tray && b->tray->shapeScounter > 0) Settled();
      });
      if (b->tray)
        b->tray->OnAllShapeCreated.AddListener(life, [this] {
          if (placedOnce_) Settled();
        });
      if (from.restoreBoard) from.restoreBoard(*b);
    }
    playing_ = true;
    return goal;
  }

  // The last steps of Play: the HUD with the score and the level of the play options, the
  // challenge panel shown with its text and its counter at `done`/`total`, and the progress bar.
  void ShowChallenge(const Options& options, std::string text, int done, int total) {
    Canvases::Game* hud = Hud(canvas);
    RenderHud(hud, options, score_);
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

  // Puts one of the mode's pieces (a firework or a bomb) on grid cell `cell`, or on a random free
  // cell when none is given, counted by the mode's FireworkBlasted when it is blasted.
  ShapeBox* Seed(const platform::Template& pieceTemplate, const char* piece,
                 std::optional<int> cell = std::nullopt) {
    Board* b = mode.board.get();
    GridBox* at = cell && b && b->grid ? b->grid->GetBox(*cell) : nullptr;
    ShapeBox* box = SeedPiece(
        mode, b, pieceTemplate, piece, [this](ShapeBox& blasted) { mode.FireworkBlasted(blasted); },
        at);
    if (box) pieces_.emplace_back(box);
    return box;
  }
  // The cells that the mode's pieces still occupy, in cell order.
  std::vector<int> PieceCells() const {
    std::vector<int> cells;
    Board* b = mode.board.get();
    if (!b || !b->grid) return cells;
    const std::vector<GridBox*>& boxes = b->grid->boxes;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      ShapeBox* on = boxes[i]->isOccupied ? boxes[i]->box.get() : nullptr;
      if (on && std::any_of(pieces_.begin(), pieces_.end(),
                            [on](const platform::Ref<ShapeBox>& p) { return p == on; }))
        cells.push_back(static_cast<int>(i));
    }
    return cells;
  }

  // A settled moment of the game in play: everything a placement or a new piece set off has
  // happened, so the game can be kept as it stands.
  void Settled() {
    if (playing_) mode.OnGameSettled.Invoke();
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
  // The fireworks or bombs this game has put on the board.
  std::vector<platform::Ref<ShapeBox>> pieces_;
  bool placedOnce_ = false;
};

}  // namespace modes
