// The Score challenge: reach a number of points. Like the Lines challenge, except that the score
// itself is the progress, and the mode does not listen to placements.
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

namespace Canvases {
class Canvas;
}

class ScoreGame : public platform::Component {
 public:
  platform::Event<> OnGameOver;
  platform::Event<> OnGameComplete;
  // Raised at every settled moment of a game in play (after a placement has been handled, after a
  // new set of pieces, after a delayed firework has landed), when it can be kept as it stands.
  platform::Event<> OnGameSettled;
  platform::Ref<Board> board;
  platform::Template boardTemplate;
  platform::Text* challengeText = nullptr;
  platform::Text* challengeCountText = nullptr;
  // Points to reach in this game.
  int totalPoints = 0;

  void Play(const Options& options, Canvases::Canvas& canvas);
  // Plays on a game kept from an earlier run, from `progress` instead of from the start.
  void Resume(const Options& options, Canvases::Canvas& canvas, const modes::Progress& progress);
  // Where the game in play stands.
  modes::Progress GetProgress() const;
  void ReduceLines(int lines);
  int GetScore() const { return game.score(); }
  void GameEnd() { game.End(); }

  std::string_view Kind() const override { return "ScoreGame"; }
  void Describe(platform::JsonWriter& out) const override;

 private:
  friend class modes::Skeleton<ScoreGame>;
  void GameComplete() { game.Complete(); }
  void GameOver() { game.Over(); }

  modes::Skeleton<ScoreGame> game{*this};
};
