// The Firework challenge: blast a number of fireworks one after another. A firework is a single
// free-standing square on a random free cell; it fills its cell like a placed piece and is blasted
// with any full row or column through it. Each blasted firework is replaced, on a later frame, by
// a new one, until the goal is reached.
#pragma once

#include <string_view>

#include "modes/mode_skeleton.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/life.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/ui.h"
#include "screens/options.h"

class Board;
class Shape;
class ShapeBox;

namespace Canvases {
class Canvas;
}

class FireworkGame : public platform::Component {
 public:
  platform::Event<> OnGameOver;
  platform::Event<> OnGameComplete;
  // Raised at every settled moment of a game in play (after a placement has been handled, after a
  // new set of pieces, after a delayed firework has landed), when it can be kept as it stands.
  platform::Event<> OnGameSettled;
  platform::Ref<Board> board;
  // Set in scene data. The first ShapeBox of a firework copy, at its root or below, is the
  // firework.
  platform::Template boardTemplate;
  platform::Template fireworkTemplate;
  platform::Text* challengeText = nullptr;
  platform::Text* challengeCountText = nullptr;
  int totalFireworks = 0;
  int fireworksCount = 0;

  void Play(const Options& options, Canvases::Canvas& canvas);
  // Plays on a game kept from an earlier run, from `progress` instead of from the start.
  void Resume(const Options& options, Canvases::Canvas& canvas, const modes::Progress& progress);
  // Where the game in play stands.
  modes::Progress GetProgress() const;
  // Points only: lines count nothing towards the goal and nothing for the economy.
  void ReduceLines(int lines);
  void OnShapePlaced(Shape& shape);
  int GetScore() const { return game.score(); }
  // Hides the challenge panel and destroys the board, with the firework on it.
  void GameEnd() { game.End(); }
  // Puts a new firework on a random free cell, then blasts whatever line it completes.
  void GenerateFirework();
  void FireworkBlasted(ShapeBox& firework);

  std::string_view Kind() const override { return "FireworkGame"; }
  void Describe(platform::JsonWriter& out) const override;

 private:
  friend class modes::Skeleton<FireworkGame>;
  void GameComplete() { game.Complete(); }
  void GameOver() { game.Over(); }
  // Places the next firework on a later frame, once the blast under way has freed its cells.
  platform::Routine createNewFireWork();

  modes::Skeleton<FireworkGame> game{*this};
};
