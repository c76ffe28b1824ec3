/*
 * Moves a game between three forms: live pieces on a board, a SavedGame value, and the text of one
 * data file. Going out, CaptureBoard fills the value and Save writes it; coming back, Load reads
 * and checks it and RestoreBoard rebuilds the pieces. Pieces are carried by name only, so both
 * directions depend on the names of the scene objects matching the names in Pieces. No state is
 * held between calls.
 */
#include "flow/game_in_progress.h"

#include <algorithm>

#include "board/board.h"
#include "board/grid.h"
#include "board/grid_box.h"
#include "board/shape.h"
#include "board/shape_box.h"
#include "board/tray.h"
#include "platform/data_files.h"
#include "platform/engine.h"

namespace game_in_progress {

namespace {

// Scans in order, so the first of two equal names wins. The pointer refers into `pieces` and lasts
// only while that vector is unchanged.
const platform::Template* Find(const Pieces& pieces, std::string_view name) {
  for (const auto& [pieceName, pieceTemplate] : pieces)
    if (pieceName == name) return &pieceTemplate;
  return nullptr;
}

}  // namespace

std::optional<SavedGame> Load(platform::Engine& engine, const SavedGameRules& rules) {
  platform::DataFiles& files = engine.files();
  const std::string path = files.PathOf(kFile);
  std::string why;
  std::optional<std::string> text = files.Read(kFile, &why);
  if (!text) {
    // No text and no reason means a quiet fresh start; only a stated reason is logged. In both
    // cases the file stays where it is.
    if (!why.empty())
      engine.debug().Log("The game in progress in " + path + " cannot be read (" + why +
                         "); the level starts fresh");
    return std::nullopt;
  }
  SavedGameRead read = ReadSavedGame(*text, rules);
  if (read.game) return read.game;
  std::string error;
  // Reached only when the text was read but did not fit the rules. A failed move changes the log
  // line, not the result: the caller gets no game either way.
  std::optional<std::string> aside = files.KeepAside(kFile, &error);
  engine.debug().Log(
      "The game in progress in " + path + " is not resumed (" + read.problem + "); " +
      (aside ? "it is kept aside as " + *aside : "it cannot be kept aside: " + error) +
      ", and the level starts fresh");
  return std::nullopt;
}

bool Save(platform::Engine& engine, const SavedGame& game, std::string* error) {
  return engine.files().Write(kFile, SavedGameText(game), error);
}

bool Remove(platform::Engine& engine, std::string* error) {
  return engine.files().Remove(kFile, error);
}

// Clears `game` first and fills it step by step, so after a false return it may hold some squares
// and must be discarded.
bool CaptureBoard(const Board& board, SavedGame& game) {
  game.squares.clear();
  game.tray = {};
  if (!board.grid || !board.tray) return false;
  const std::vector<Shape*> waitingShapes = board.tray->GetShapesInTray();
  const std::vector<GridBox*>& cells = board.grid->boxes;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    ShapeBox* box = cells[i]->isOccupied ? cells[i]->box.get() : nullptr;
    if (!box) continue;
    const Shape* shape = box->object().GetComponentInParent<Shape>();
    if (!shape) continue;
    // A piece on the grid whose placement the tray has not heard of yet.
    if (std::find(waitingShapes.begin(), waitingShapes.end(), shape) != waitingShapes.end())
      return false;
    // The index in the grid's list is the cell number that RestoreBoard later passes to GetBox. A
    // piece with squares left in cells 4, 5 and 14 gives three entries with the same name.
    game.squares.emplace_back(static_cast<int>(i), shape->object().name());
  }
  for (Shape* waiting : waitingShapes)
    for (std::size_t i = 0; i < board.tray->placeHolders.size(); ++i)
      if (waiting->object().parent() == board.tray->placeHolders[i])
        game.tray[i] = waiting->object().name();
  return true;
}

void RestoreBoard(Board& board, const SavedGame& game, const Pieces& pieces) {
  if (!board.grid || !board.tray) return;
  for (const auto& [cell, name] : game.squares) {
    const platform::Template* pieceTemplate = Find(pieces, name);
    GridBox* at = board.grid->GetBox(cell);
    // An entry whose piece or cell is not found is skipped alone; the remaining squares are still
    // placed.
    if (!pieceTemplate || !at) continue;
    platform::SceneObject& copy = board.object().Instantiate(*pieceTemplate);
    Shape* shape = copy.GetComponent<Shape>();
    std::vector<ShapeBox*> boxes = shape ? shape->GetBoxes() : std::vector<ShapeBox*>{};
    if (boxes.empty()) {
      platform::Destroy(copy);
      continue;
    }
    // The first square stands for the one kept; the piece's other squares were blasted.
    boxes.front()->Place(at->object().position(), at->object().rotation());
    at->Occupy(*boxes.front());
    // Starts at 1 to spare the square just placed: a three-square piece loses boxes 1 and 2.
    // OnPlaced follows once the copy has been cut down.
    for (std::size_t k = 1; k < boxes.size(); ++k) platform::Destroy(boxes[k]->object());
    shape->OnPlaced();
  }
  // Places keep their positions: with only the middle piece waiting, set[1] is filled and the
  // other two stay default templates.
  std::array<platform::Template, 3> set;
  for (std::size_t i = 0; i < set.size(); ++i)
    if (const platform::Template* t = game.tray[i].empty() ? nullptr : Find(pieces, game.tray[i]))
      set[i] = *t;
  board.tray->firstSet = set;
}

}  // namespace game_in_progress
