// The game in progress as it is kept between runs, and its text form. The text is versioned and
// read strictly: a file that is damaged, cut short, from another version, or that does not fit
// the stored level, its mode and goal, or the known pieces is refused with the reason, so a run
// never resumes a wrong game. Reading and writing are pure (no files, no scene).
//
//   blockpuzzle-game 1
//   level 7
//   mode Fireworks
//   goal 1
//   done 0
//   score 40
//   running 130
//   square 34 Line3Lying        a placed square on cell x + 10·y and the piece it came from
//   firework 45                 the mode's own pieces ("firework" or "bomb"), in cell order
//   tray Single - Square2       the piece waiting in the left, centre and right place ("-": none)
//   end
//
// `done` is what the challenge counter shows before its slash: lines cleared, points reached,
// fireworks or bombs blasted. Squares and pieces stand in increasing cell order, so the text of a
// game is one exact string.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct SavedGame {
  int level = 1;
  std::string mode;
  int goal = 0;
  int done = 0;
  int score = 0;
  int runningScore = 0;
  // Placed squares: the cell, and the name of the piece the square came from.
  std::vector<std::pair<int, std::string>> squares;
  // The cells of the mode's fireworks or bombs.
  std::vector<int> pieces;
  // The piece waiting in each tray place, left to right; empty for none.
  std::array<std::string, 3> tray;

  bool operator==(const SavedGame&) const = default;
};

// What a kept game must fit to be resumed.
struct SavedGameRules {
  int level = 1;                                     // the stored level
  std::string_view mode;                             // the mode that level plays
  int goal = 0;                                      // its goal at that level
  std::function<bool(std::string_view)> knownPiece;  // the pieces the tray can hold
};

struct SavedGameRead {
  std::optional<SavedGame> game;
  std::string problem;  // "line N: what is wrong" when there is no game
};

inline constexpr std::string_view kSavedGameFormat = "blockpuzzle-game";
inline constexpr int kSavedGameVersion = 1;

// The word of the mode's own pieces in the text: "firework", "bomb", or empty for a mode without.
std::string_view SavedPieceWord(std::string_view mode);

SavedGameRead ReadSavedGame(std::string_view text, const SavedGameRules& rules);
std::string SavedGameText(const SavedGame& game);
