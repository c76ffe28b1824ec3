// The Lines challenge: clear a number of lines. Each play copies a fresh board, counts the lines
// the board reports towards the goal, keeps the game's score (adding it to the running score of
// the economy too), drives the HUD and the challenge panel, and reports completion or loss.
#pragma once

#include <string_view>

#include "modes/mode_skeleton.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/life.h"
#include "platform/scene_object.h"
#include "platform/ui.h"
#include "screens/options.h"

class Board;
class Shape;

namespace Canvases {
class Canvas;
}

class LinesGame : public platform::Component {
 public:
  platform::Event<> OnGameOver;
  platform::Event<> OnGameComplete;
  // Raised at every settled moment of a game in play (after a placement has been handled, after a
  // new set of pieces, after a delayed firework has landed), when it can be kept as it stands.
  platform::Event<> OnGameSettled;
  // The board of the current game; empty once GameEnd has destroyed it.
  platform::Ref<Board> board;
  // Set in scene data.
  platform::Template boardTemplate;
  platform::Text* challengeText = nullptr;
  // Its parent object is the challenge panel.
  platform::Text* challengeCountText = nullptr;
  // Lines still to clear; never below 0.
  int linesCounter = 0;
  int totalLines = 0;

  // Starts a new game with "level" (shown on the HUD) and "challengeValue" (the lines to clear).
  void Play(const Options& options, Canvases::Canvas& canvas);
  // Plays on a game kept from an earlier run, from `progress` instead of from the start.
  void Resume(const Options& options, Canvases::Canvas& canvas, const modes::Progress& progress);
  // Where the game in play stands.
  modes::Progress GetProgress() const;
  // The board's report of full lines, made before they are blasted.
  void ReduceLines(int lines);
  void OnShapePlaced(Shape& shape);
  int GetScore() const { return game.score(); }
  // Hides the challenge panel and destroys the board with everything on it.
  void GameEnd() { game.End(); }

  std::string_view Kind() const override { return "LinesGame"; }
  void Describe(platform::JsonWriter& out) const override;

 private:
  friend class modes::Skeleton<LinesGame>;
  void GameComplete() { game.Complete(); }
  void GameOver() { game.Over(); }

  modes::Skeleton<LinesGame> game{*this};
};
