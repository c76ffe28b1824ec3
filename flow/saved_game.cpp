/*
 * Turns a game in progress into its line-based text and back. SavedGameText writes the lines in
 * one fixed order; ReadSavedGame gives the text to a Reader, which walks it once in that same
 * order and holds each value against the rules and the values before it. Steps report by string,
 * where empty means no problem, and the first problem ends the reading. Writer and reader must
 * change together, since a line one adds and the other doesn't expect makes the game unreadable.
 */
#include "flow/saved_game.h"

#include <algorithm>
#include <limits>
#include <set>

namespace {

constexpr int kSize = 10;
constexpr int kCells = kSize * kSize;

// A decimal integer as the writer puts it: an optional minus, no leading zeros, no "-0", in range.
std::optional<int> Integer(std::string_view s) {
  bool negative = !s.empty() && s.front() == '-';
  std::string_view digits = negative ? s.substr(1) : s;
  // Ten digits are enough for every int (2147483647 has ten) and keep v at or below 9999999999, so
  // the long long can't overflow before the range check.
  if (digits.empty() || digits.size() > 10) return std::nullopt;
  if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
  if (negative && digits == "0") return std::nullopt;
  long long v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(v);
}

// Splits at every single space and keeps empty words, so a doubled or trailing space raises the
// word count and fails the callers' size checks. An empty line gives one empty word, so w[0]
// always exists. The words are views into the line's own text.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    std::size_t space = line.find(' ', start);
    // After the last space, npos - start is more than what is left, and substr cuts it down to the
    // rest of the line.
    out.push_back(line.substr(start, space - start));
    if (space == std::string_view::npos) break;
    start = space + 1;
  }
  return out;
}

// Makes file text fit for a one-line message: bytes outside printable ASCII become '?', and a text
// of 50 characters shows its first 40 and "...".
std::string Quote(std::string_view s) {
  constexpr std::size_t kMax = 40;
  std::string out = "\"";
  for (char c : s.substr(0, kMax)) out += (c >= 0x20 && c < 0x7f) ? c : '?';
  return out + (s.size() > kMax ? "...\"" : "\"");
}

// Good for one Run, since the position only moves forward. It keeps a view of the text and a
// reference to the rules, so both must outlive it.
class Reader {
 public:
  Reader(std::string_view text, const SavedGameRules& rules) : text_(text), rules_(rules) {}

  SavedGameRead Run() {
    SavedGameRead out;
    SavedGame game;
    // Read fills a local game, which is moved out only when no problem came back, so a half-read
    // game never reaches the caller.
    out.problem = Read(game);
    if (out.problem.empty())
      out.game = std::move(game);
    else
      out.problem = "line " + std::to_string(line_) + ": " + out.problem;
    return out;
  }

 private:
  // The next line without its end; false at the end of the text.
  bool Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    // Counted only when a line is there, so a "cut short" problem carries the number of the last
    // line that exists.
    ++line_;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) {
      line = text_.substr(pos_);
      pos_ = text_.size();
    } else {
      line = text_.substr(pos_, end - pos_);
      pos_ = end + 1;
    }
    return true;
  }

  // A line "KEY VALUE" with an integer value.
  std::string Number(std::string_view key, int& value) {
    std::string_view line;
    if (!Next(line)) return "cut short: expected \"" + std::string(key) + " N\"";
    auto w = Words(line);
    // The value is set only when the line is exactly the key, one space and a strict integer;
    // "level 07" is refused.
    std::optional<int> v = w.size() == 2 && w[0] == key ? Integer(w[1]) : std::nullopt;
    if (!v) return "expected \"" + std::string(key) + " N\" with an integer N, got " + Quote(line);
    value = *v;
    return {};
  }

  std::optional<int> Cell(std::string_view word) const {
    std::optional<int> cell = Integer(word);
    if (!cell || *cell < 0 || *cell >= kCells) return std::nullopt;
    return cell;
  }

  // Without a knownPiece function every piece is unknown; calling an empty std::function would
  // throw.
  bool Known(std::string_view piece) const { return rules_.knownPiece && rules_.knownPiece(piece); }

  std::string Read(SavedGame& g) {
    std::string_view line;
    if (!Next(line)) {
      line_ = 1;
      return "empty: not a saved game";
    }
    const std::string header =
        std::string(kSavedGameFormat) + " " + std::to_string(kSavedGameVersion);
    if (line != header) {
      // "blockpuzzle-game 2" is reported as another version, while a first line without that name
      // and space is no saved game at all.
      if (line.substr(0, kSavedGameFormat.size() + 1) == std::string(kSavedGameFormat) + " ")
        return "from another version (" + Quote(line) + "; this game reads version " +
               std::to_string(kSavedGameVersion) + ")";
      return "not a saved game (expected \"" + header + "\")";
    }
    // A missing line end can hide a lost digit: "score 405" cut to "score 40" would still read as
    // a number. The text can't be empty here, because Next has already found a line.
    if (text_.back() != '\n') {
      line_ = 1 + static_cast<std::size_t>(std::count(text_.begin(), text_.end(), '\n'));
      return "the last line has no line end: the file is cut short";
    }

    if (std::string p = Number("level", g.level); !p.empty()) return p;
    if (g.level != rules_.level)
      return "kept for level " + std::to_string(g.level) + ", but the stored level is " +
             std::to_string(rules_.level);

    if (!Next(line)) return "cut short: expected \"mode NAME\"";
    if (line.substr(0, 5) != "mode " || line.size() == 5)
      return "expected \"mode NAME\", got " + Quote(line);
    g.mode = std::string(line.substr(5));
    if (g.mode != rules_.mode)
      return "a " + Quote(g.mode) + " game, but level " + std::to_string(g.level) + " plays " +
             Quote(rules_.mode);

    if (std::string p = Number("goal", g.goal); !p.empty()) return p;
    if (g.goal != rules_.goal)
      return "goal " + std::to_string(g.goal) + ", but level " + std::to_string(g.level) + " has " +
             std::to_string(rules_.goal);
    if (std::string p = Number("done", g.done); !p.empty()) return p;
    // This also proves goal - done to be at least 1, which the bomb count further down relies on.
    if (g.done < 0 || g.done >= g.goal)
      return "done " + std::to_string(g.done) + " is not below the goal " + std::to_string(g.goal) +
             " (a finished game is never kept)";
    if (std::string p = Number("score", g.score); !p.empty()) return p;
    if (g.score < 0) return "a negative score " + std::to_string(g.score);
    if (g.mode == "Score" && g.done != g.score)
      return "done " + std::to_string(g.done) + " differs from the score " +
             std::to_string(g.score) + " of a Score game";
    if (std::string p = Number("running", g.runningScore); !p.empty()) return p;

    // Holds the cells of squares and pieces together, while `last` starts again for the pieces.
    // The rising order rules out repeats within one list; this set catches a bomb on a square's
    // cell and later serves the full-line check.
    std::set<int> taken;
    const std::string_view pieceWord = SavedPieceWord(g.mode);
    int last = -1;
    bool inPieces = false;
    while (true) {
      if (!Next(line)) return "cut short: expected \"tray A B C\"";
      auto w = Words(line);
      if (w[0] == "tray") break;
      const bool square = w[0] == "square";
      // The test for an empty pieceWord matters: a blank line has an empty first word, which would
      // otherwise match in a mode without pieces.
      const bool piece = !pieceWord.empty() && w[0] == pieceWord;
      if (!square && !piece)
        return "expected \"square CELL PIECE\"" +
               (pieceWord.empty() ? std::string() : ", \"" + std::string(pieceWord) + " CELL\"") +
               " or \"tray A B C\", got " + Quote(line);
      if (square && (w.size() != 3 || !Cell(w[1])))
        return "expected \"square CELL PIECE\" with a cell from 0 to 99, got " + Quote(line);
      if (piece && (w.size() != 2 || !Cell(w[1])))
        return "expected \"" + std::string(pieceWord) + " CELL\" with a cell from 0 to 99, got " +
               Quote(line);
      if (square && inPieces)
        return "squares come before the " + std::string(pieceWord) + "s: " + Quote(line);
      if (piece && !inPieces) {
        inPieces = true;
        last = -1;
      }
      // Both kinds of line have passed the Cell check above, so there is a value to take.
      const int cell = *Cell(w[1]);
      if (cell <= last) return "cells must rise: " + Quote(line);
      last = cell;
      if (!taken.insert(cell).second) return "cell " + std::to_string(cell) + " is taken twice";
      if (square) {
        if (!Known(w[2])) return "unknown piece " + Quote(w[2]);
        g.squares.emplace_back(cell, std::string(w[2]));
      } else {
        g.pieces.push_back(cell);
      }
    }

    if (g.mode == "Fireworks" && g.pieces.size() > 1) return "more than one firework on the board";
    // Each bomb still to blast must be on the board: goal 5 with done 2 needs exactly three bomb
    // lines.
    if (g.mode == "Bombs" && static_cast<int>(g.pieces.size()) != g.goal - g.done)
      return std::to_string(g.pieces.size()) + " bombs on the board, but " +
             std::to_string(g.goal - g.done) + " are left to blast";
    // One index serves both directions: for i = 3 the row is cells 30 to 39 and the column is 3,
    // 13, up to 93. Fireworks and bombs fill a cell just as squares do.
    for (int i = 0; i < kSize; ++i) {
      bool row = true, column = true;
      for (int j = 0; j < kSize; ++j) {
        row = row && taken.count(j + kSize * i);
        column = column && taken.count(i + kSize * j);
      }
      if (row || column)
        return std::string(row ? "row " : "column ") + std::to_string(i) +
               " is full (a full line is always blasted before a game is kept)";
    }

    // The loop above left the tray line in `line`; its words are split again because the loop's
    // own were local to it.
    auto w = Words(line);
    if (w.size() != 4) return "expected \"tray A B C\", got " + Quote(line);
    int waiting = 0;
    for (std::size_t i = 0; i < 3; ++i) {
      if (w[i + 1] == "-") continue;
      if (!Known(w[i + 1])) return "unknown piece " + Quote(w[i + 1]) + " in the tray";
      g.tray[i] = std::string(w[i + 1]);
      ++waiting;
    }
    if (waiting == 0) return "no piece waiting in the tray";

    if (!Next(line)) return "cut short: expected \"end\"";
    if (line != "end") return "expected \"end\", got " + Quote(line);
    if (pos_ != text_.size()) {
      // Moves the count to the line after "end", so the message points at the extra text. Even one
      // blank line there is refused.
      ++line_;
      return "text after \"end\"";
    }
    return {};
  }

  std::string_view text_;
  const SavedGameRules& rules_;
  std::size_t pos_ = 0;
  std::size_t line_ = 0;
};

}  // namespace

std::string_view SavedPieceWord(std::string_view mode) {
  if (mode == "Fireworks") return "firework";
  if (mode == "Bombs") return "bomb";
  return {};
}

SavedGameRead ReadSavedGame(std::string_view text, const SavedGameRules& rules) {
  return Reader(text, rules).Run();
}

// Neither sorts nor checks: squares and pieces must already be in rising cell order, or the reader
// will refuse the text.
std::string SavedGameText(const SavedGame& g) {
  std::string out = std::string(kSavedGameFormat) + " " + std::to_string(kSavedGameVersion) + "\n";
  out += "level " + std::to_string(g.level) + "\n";
  out += "mode " + g.mode + "\n";
  out += "goal " + std::to_string(g.goal) + "\n";
  out += "done " + std::to_string(g.done) + "\n";
  out += "score " + std::to_string(g.score) + "\n";
  out += "running " + std::to_string(g.runningScore) + "\n";
  for (const auto& [cell, piece] : g.squares)
    out += "square " + std::to_string(cell) + " " + piece + "\n";
  const std::string word(SavedPieceWord(g.mode));
  // In a mode without its own pieces the word is empty, so `pieces` must be empty too; a cell
  // there would give a line the reader refuses.
  for (int cell : g.pieces) out += word + " " + std::to_string(cell) + "\n";
  out += "tray";
  for (const std::string& piece : g.tray) out += " " + (piece.empty() ? std::string("-") : piece);
  out += "\nend\n";
  return out;
}
