// The Bomb challenge: blast all the bombs. Every bomb is put on a random free cell when the game
// starts; each is blasted with a full row or column through it, and none is replaced. The member
// names are the firework challenge's: a bomb is what that mode calls a firework.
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
class ShapeBox;

namespace Canvases {
class Canvas;
}

class BombGame : public platform::Component {
 public:
  platform::Event<> OnGameOver;
  platform::Event<> OnGameComplete;
  // Raised at every settled moment of a game in play (after a placement has been handled, after a
  // new set of pieces, after a delayed firework has landed), when it can be kept as it stands.
  platform::Event<> OnGameSettled;
  platform::Ref<Board> board;
  // Set in scene data; fireworkTemplate is the bomb template.
  platform::Template boardTemplate;
  platform::Template fireworkTemplate;
  platform::Text* challengeText = nullptr;
  platform::Text* challengeCountText = nullptr;
  // Bombs placed at the start, and bombs blasted so far.
  int totalFireworks = 0;
  int fireworksCount = 0;

  void Play(const Options& options, Canvases::Canvas& canvas);
  // Plays on a game kept from an earlier run, from `progress` instead of from the start.
  void Resume(const Options& options, Canvases::Canvas& canvas, const modes::Progress& progress);
  // Where the game in play stands.
  modes::Progress GetProgress() const;
  void ReduceLines(int lines);
  void OnShapePlaced(Shape& shape);
  int GetScore() const { return game.score(); }
  void GameEnd() { game.End(); }
  // Puts one bomb on a random free cell; no line check follows (a few bombs never fill a line).
  void GenerateFirework();
  void FireworkBlasted(ShapeBox& bomb);

  std::string_view Kind() const override { return "BombGame"; }
  void Describe(platform::JsonWriter& out) const override;

 private:
  friend class modes::Skeleton<BombGame>;
  void GameComplete() { game.Complete(); }
  void GameOver() { game.Over(); }

  modes::Skeleton<BombGame> game{*this};
};
