// Keeps the game in progress between runs: the game on a board as a SavedGame, a fresh board
// filled back from one, and the file "game" beside the preferences that holds it. A kept game
// that cannot be read or does not fit is reported in one line on the debug log and moved aside as
// "game.corrupt", so it is never lost and never resumed.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flow/saved_game.h"
#include "platform/scene_object.h"

class Board;

namespace platform {
class Engine;
}

namespace game_in_progress {

inline constexpr std::string_view kFile = "game";

// The pieces the tray can hold, by the names their copies carry.
using Pieces = std::vector<std::pair<std::string, platform::Template>>;

// The kept game, when there is one that fits `rules`.
std::optional<SavedGame> Load(platform::Engine& engine, const SavedGameRules& rules);
// False with the reason in `error`.
bool Save(platform::Engine& engine, const SavedGame& game, std::string* error);
bool Remove(platform::Engine& engine, std::string* error);

// Fills `game` with what stands on the board: every placed square with the piece it came from,
// and the piece waiting in each tray place. The mode's own pieces (fireworks, bombs) are the
// mode's to report. False while a dropped piece is still being placed: the board is not settled.
bool CaptureBoard(const Board& board, SavedGame& game);
// Puts the kept squares on a fresh board, each a placed one-square copy of its piece under the
// board, and sets the tray's first set to the kept waiting pieces.
void RestoreBoard(Board& board, const SavedGame& game, const Pieces& pieces);

}  // namespace game_in_progress
