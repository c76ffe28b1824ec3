// A player that plays by itself, for demonstrations, soak runs and benchmarks. It plays through
// the pointer exactly as a person would: before each frame it looks at the scene and feeds that
// frame's press, move or release into the engine's input, and never calls a game operation.
//
// On the main menu it presses Start; in play it picks a waiting shape and a cell where the grid's
// own fit test lets it go, preferring moves that clear lines (through fireworks and bombs first)
// and keep the grid open, presses on the shape, carries it there over several frames and lets go
// once the shape shows it has a place; on a result screen it presses Continue; in a chest room it
// opens closed chests while it has picks, then presses the room's Continue. Every wait is
// bounded: when nothing can be done for a long time it gives up and says why.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/life.h"
#include "platform/math.h"

namespace platform {
class Engine;
}

class Board;
class Shape;

namespace app {

class Autoplay {
 public:
  // Frames of a carry from the tray to the cell.
  static constexpr int kCarryFrames = 8;
  // With nothing to do for this many seconds of real (unscaled) game time, it gives up.
  static constexpr double kStuckSeconds = 30;

  // `levels`: stop once this many levels are completed; 0: play on.
  explicit Autoplay(int levels = 0);

  // Decides the input of the frame about to run and feeds it to the engine's input.
  void BeforeStep(platform::Engine& engine);
  // Takes note of what the frame that just ran did: levels completed, games lost.
  void AfterStep(platform::Engine& engine);

  // The levels asked for are completed, or it gave up.
  bool finished() const { return (levels_ > 0 && completed_ >= levels_) || !stuck_.empty(); }
  // Why it gave up; empty when it did not.
  const std::string& stuck() const { return stuck_; }
  int levelsCompleted() const { return completed_; }
  int gamesLost() const { return lost_; }
  int movesMade() const { return moves_; }

  // "autoplay: 4 levels completed, 1 game lost, level 5, high score 230, 3120 frames, 52.0 game
  // seconds", with the reason appended when it gave up.
  std::string Summary(platform::Engine& engine) const;

 private:
  enum class Phase { Look, Clicking, Lifting, Carrying, Checking, Settling };

  void Look(platform::Engine& engine);
  bool StartMove(platform::Engine& engine, Board& board);
  void Lifted(platform::Engine& engine);
  void Check(platform::Engine& engine);
  void Settle();
  // Nothing to do this frame; gives up once that has lasted kStuckSeconds.
  void Idle(platform::Engine& engine, const char* why);
  void Busy();

  int levels_;
  int completed_ = 0;
  int lost_ = 0;
  int moves_ = 0;
  int lastLevel_ = -1;
  std::string stuck_;

  Phase phase_ = Phase::Look;
  int wait_ = 0;  // frames to let pass before the next look
  double idleSince_ = -1;
  platform::Vec2 press_;  // where the current press went down
  platform::Vec2 from_, to_;
  int step_ = 0;
  int nudges_ = 0;
  int settleFrames_ = 0;
  int cell_ = -1;
  // Moves tried since the last placement that did not work out, so they are not tried again; a
  // cell of -1 stands for every cell (the press did not lift the shape).
  std::vector<std::pair<platform::Ref<Shape>, int>> failed_;
  platform::Ref<Shape> shape_;
  platform::Ref<Board> board_;       // the board of the move under way
  platform::Ref<Board> endedBoard_;  // the last board whose end was counted
};

}  // namespace app
