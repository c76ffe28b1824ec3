// What the four challenge modes share without sharing a base type: the points rule, sums that wrap
// instead of overflowing, reading the goal from the play options, copying the board, and driving
// the head-up display and the challenge panel.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/life.h"
#include "platform/scene_object.h"
#include "platform/ui.h"
#include "platform/wrapping.h"
#include "screens/options.h"

class Board;
class GridBox;
class ShapeBox;

namespace Canvases {
class Canvas;
class Game;
}  // namespace Canvases

namespace modes {

// Where a game stands, to play it on in a later run: what the challenge counter shows before its
// slash, the game's score, and the grid cells (index x + 10·y) of the mode's own pieces, the
// fireworks or bombs still on the board. `restoreBoard`, when set, fills the fresh board with the
// rest of the game (placed squares, the waiting pieces) before the mode puts its pieces back.
struct Progress {
  int done = 0;
  int score = 0;
  std::vector<int> pieces;
  std::function<void(Board&)> restoreBoard;
};

// One report of `lines` removed lines is worth 10 × lines × lines points.
inline int LinePoints(int lines) {
  std::uint32_t n = static_cast<std::uint32_t>(lines);
  return static_cast<int>(10u * n * n);
}

// A game score is a 32-bit counter with no bound: it wraps round instead of overflowing.
inline int AddPoints(int score, int points) {
  return platform::WrapAdd(score, points);
}

// The goal from "challengeValue": a decimal integer of at least 1. Anything else is reported on
// the mode's debug log and gives none, so the mode refuses to start rather than play a game that
// can never end.
std::optional<int> ReadGoal(const Options& options, const platform::Component& mode);

// Copies the board template under the mode's object and returns the copy's Board. A template
// without a Board on its root is reported, the copy removed, and none returned.
Board* CopyBoard(platform::Component& mode, const platform::Template& boardTemplate);

// Puts one special piece (a firework or a bomb) on `cell`, or on a random free cell of the board's
// grid when none is given: the first ShapeBox of a copy of `pieceTemplate` made under the board,
// placed at the cell's position relative to the grid (not its world position) and the cell's
// world rotation, with `onBlasted` listening to its OnBoxBlasted, and then the cell occupied.
// Returns the piece when it was placed; a missing board, template, ShapeBox or free cell is
// reported on the mode's debug log with `piece` ("firework", "bomb") naming the piece, and nothing
// is placed.
ShapeBox* SeedPiece(platform::Component& mode, Board* board,
                    const platform::Template& pieceTemplate, const char* piece,
                    std::function<void(ShapeBox&)> onBlasted, GridBox* cell = nullptr);

// The HUD of the screen set, if there is one.
Canvases::Game* Hud(const platform::Ref<Canvases::Canvas>& canvas);

// What every mode shows when play starts: the score (0 for a new game), both progress end labels
// empty, and the level passed on unchanged from the play options (absent, the HUD hides its level
// label).
void RenderHud(Canvases::Game* hud, const Options& playOptions, int score);

// The challenge panel is the parent of the counter label.
void SetPanelActive(platform::Text* challengeCountText, bool active);

void SetLabel(platform::Text* label, std::string text);

// "done/total", the form of every challenge counter.
std::string CounterText(int done, int total);

// "Line" for one, "Lines" otherwise.
const char* LineWord(int count);

// For the scene dump: the board's path (null when there is none) and the two challenge labels.
void DescribeBoardAndLabels(platform::JsonWriter& out, const platform::Ref<Board>& board,
                            const platform::Text* challengeText,
                            const platform::Text* challengeCountText);

}  // namespace modes
