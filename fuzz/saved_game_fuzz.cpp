// The reader of the game in progress on arbitrary text: no crash, no undefined behaviour; either a
// game that keeps every rule of the file, or one problem on an existing line; and every game it
// reads is written back as the very same text. The first byte picks the level the game must fit
// (a Lines, Score, Fireworks or Bombs level), the rest is the file.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "flow/saved_game.h"
#include "fuzz/fuzz_check.h"

namespace {

constexpr std::string_view kPieces[] = {"Single", "Line2Lying", "Line3Standing", "Square2",
                                        "LargeCornerTopLeft"};

bool Known(std::string_view name) {
  for (std::string_view piece : kPieces)
    if (piece == name) return true;
  return false;
}

SavedGameRules Rules(std::uint8_t pick) {
  SavedGameRules rules;
  rules.knownPiece = Known;
  switch (pick % 4) {
    case 0:
      rules.level = 5;
      rules.mode = "Lines";
      rules.goal = 4;
      break;
    case 1:
      rules.level = 6;
      rules.mode = "Score";
      rules.goal = 70;
      break;
    case 2:
      rules.level = 23;
      rules.mode = "Fireworks";
      rules.goal = 3;
      break;
    default:
      rules.level = 8;
      rules.mode = "Bombs";
      rules.goal = 4;
      break;
  }
  return rules;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const SavedGameRules rules = Rules(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const SavedGameRead read = ReadSavedGame(text, rules);
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  if (!read.game) {
    FUZZ_CHECK(read.problem.rfind("line ", 0) == 0, "a problem without its line: %s",
               read.problem.c_str());
    const std::size_t line = std::stoul(read.problem.substr(5));
    FUZZ_CHECK(line >= 1 && line <= lines, "problem on line %zu of %zu", line, lines);
    return 0;
  }
  const SavedGame& g = *read.game;
  FUZZ_CHECK(read.problem.empty(), "a game beside a problem");
  FUZZ_CHECK(g.level == rules.level && g.mode == rules.mode && g.goal == rules.goal,
             "a game of another level");
  FUZZ_CHECK(g.done >= 0 && g.done < g.goal && g.score >= 0, "done %d of %d, score %d", g.done,
             g.goal, g.score);
  std::set<int> cells;
  for (const auto& [cell, piece] : g.squares) {
    FUZZ_CHECK(cell >= 0 && cell < 100 && Known(piece), "square %d of %s", cell, piece.c_str());
    cells.insert(cell);
  }
  for (int cell : g.pieces) {
    FUZZ_CHECK(cell >= 0 && cell < 100, "piece on %d", cell);
    cells.insert(cell);
  }
  FUZZ_CHECK(cells.size() == g.squares.size() + g.pieces.size(), "a cell taken twice");
  FUZZ_CHECK(g.pieces.empty() || !SavedPieceWord(g.mode).empty(), "pieces in a mode without");
  bool waiting = false;
  for (const std::string& piece : g.tray) {
    FUZZ_CHECK(piece.empty() || Known(piece), "tray piece %s", piece.c_str());
    waiting = waiting || !piece.empty();
  }
  FUZZ_CHECK(waiting, "an empty tray");
  const std::string written = SavedGameText(g);
  FUZZ_CHECK(written == text, "read and written back differ:\n%s\n---\n%s", written.c_str(),
             std::string(text).c_str());
  return 0;
}
