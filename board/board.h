// Ties one tray and one grid into a playable field; the only piece of the board the challenge
// modes talk to. It hears every placement from the tray, runs the grid's fullness check, decides
// when the game is lost (no waiting shape fits anywhere), passes the line events upward, ends the
// game on a mode's word and gives haptic feedback.
#pragma once

#include <string_view>

#include "board/events.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/routine.h"

class Grid;
class Shape;
class Tray;

class Board : public platform::Component {
 public:
  static constexpr int kPulses = 10;
  static constexpr float kPulseGap = 0.01f;

  // Set by the board template; they live in the same copy.
  Tray* tray = nullptr;
  Grid* grid = nullptr;
  platform::Event<> OnGameOver;
  platform::Event<> OnGameComplete;
  platform::Event<> OnRowRemoved;
  platform::Event<> OnColumnRemoved;
  IntEvent OnLinesRemoved;
  platform::Event<> OnOneLinesRemoved;
  platform::Event<> OnTwoLinesRemoved;
  platform::Event<> OnThreeLinesRemoved;
  ShapeEvent OnShapePlaced;
  platform::Event<> OnGameEnded;

  void onLinesRemoved(int lines);
  // Pulse, fullness check, game-over test, then OnShapePlaced; the tray refills only afterwards.
  void onShapePlaced(Shape& shape);
  // Raises OnGameOver when the tray holds shapes and none of them fits; an empty tray never loses.
  void CheckForGameOver();
  // Won (false) or lost (true): switches the pointer input off for good.
  void GameEnd(bool isGameOver);
  void Clear();

  std::string_view Kind() const override { return "Board"; }

 protected:
  void Start() override;

 private:
  platform::Routine vibrate();
};
