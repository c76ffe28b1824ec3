/*
 * Helpers that read a mode's goal, build its board, put pieces on it and fill in the display. A
 * step that cannot be done is written to the mode's debug log and gives an empty optional or a
 * null pointer, which callers must test. The display helpers instead skip a missing target
 * silently.
 */
#include "modes/mode_common.h"

#include <utility>

#include "board/board.h"
#include "board/grid.h"
#include "board/grid_box.h"
#include "board/shape_box.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "screens/canvas.h"
#include "screens/game.h"
#include "screens/option_parse.h"

namespace modes {

std::optional<int> ReadGoal(const Options& options, const platform::Component& mode) {
  const std::string who = std::string(mode.Kind()) + ".Play";
  const std::string* value = options.Get("challengeValue");
  if (!value) {
    mode.engine().debug().Log(who + ": no \"challengeValue\" given; the game is not started");
    return std::nullopt;
  }
  std::optional<int> goal = ParseInteger(*value);
  // The empty case is tested first, because the value may be read only if parsing gave one; "0"
  // parses but is still refused.
  if (!goal || *goal < 1) {
    mode.engine().debug().Log(who +
                              ": \"challengeValue\" must be an integer of at least 1, got \"" +
                              *value + "\"; the game is not started");
    return std::nullopt;
  }
  return goal;
}

Board* CopyBoard(platform::Component& mode, const platform::Template& boardTemplate) {
  if (!boardTemplate) {
    mode.engine().debug().Log(std::string(mode.Kind()) + ": no board template");
    return nullptr;
  }
  platform::SceneObject& copy = mode.object().Instantiate(boardTemplate);
  Board* board = copy.GetComponent<Board>();
  if (!board) {
    mode.engine().debug().Log(std::string(mode.Kind()) + ": the board template has no Board");
    // Removes the useless copy, so a failed start leaves no stray object; board is null here and
    // is returned as such.
    platform::Destroy(copy);
  }
  return board;
}

ShapeBox* SeedPiece(platform::Component& mode, Board* board,
                    const platform::Template& pieceTemplate, const char* piece,
                    std::function<void(ShapeBox&)> onBlasted, GridBox* cell) {
  auto report = [&mode](const std::string& problem) {
    mode.engine().debug().Log(std::string(mode.Kind()) + ": " + problem);
  };
  const std::string name(piece);
  if (!board || !board->grid) {
    report("no board with a grid to put a " + name + " on");
    return nullptr;
  }
  if (!pieceTemplate) {
    report("no " + name + " template");
    return nullptr;
  }
  // The copy exists before its ShapeBox and cell are known, so each failure return below has to
  // destroy it.
  platform::SceneObject& copy = board->object().Instantiate(pieceTemplate);
  ShapeBox* box = copy.GetComponentInChildren<ShapeBox>();
  if (!box) {
    report("the " + name + " template has no ShapeBox");
    platform::Destroy(copy);
    return nullptr;
  }
  // A cell passed in is used as it is; the grid is asked for a free one only when none was given.
  if (!cell) cell = board->grid->GetFreeBox();
  if (!cell) {
    report("no free cell for a " + name);
    platform::Destroy(copy);
    return nullptr;
  }
  box->Place(cell->object().localPosition(), cell->object().rotation());
  // The listener is tied to the life of the mode and outlives this call, so it owns the callback
  // by move. It keeps box as a plain pointer, which is the piece whose own event calls it.
  box->OnBoxBlasted.AddListener(platform::LifeOf(mode),
                                [box, onBlasted = std::move(onBlasted)] { onBlasted(*box); });
  cell->Occupy(*box);
  return box;
}

Canvases::Game* Hud(const platform::Ref<Canvases::Canvas>& canvas) {
  return canvas ? canvas->game.get() : nullptr;
}

void RenderHud(Canvases::Game* hud, const Options& playOptions, int score) {
  if (!hud) return;
  Options options;
  options.Set("progressLevel", "");
  options.Set("progressNextLevel", "");
  options.Set("Score", std::to_string(score));
  // Set only when present, so a missing level stays different from an empty one.
  if (const std::string* level = playOptions.Get("level")) options.Set("level", *level);
  hud->Render(options);
}

void SetPanelActive(platform::Text* challengeCountText, bool active) {
  if (!challengeCountText) return;
  if (platform::SceneObject* panel = challengeCountText->object().parent())
    panel->SetActive(active);
}

void SetLabel(platform::Text* label, std::string text) {
  if (label) label->text = std::move(text);
}

std::string CounterText(int done, int total) {
  return std::to_string(done) + "/" + std::to_string(total);
}

const char* LineWord(int count) {
  // Only counts above 1 take the plural, so 0 would read "Line"; goals accepted by ReadGoal start
  // at 1.
  return count > 1 ? "Lines" : "Line";
}

void DescribeBoardAndLabels(platform::JsonWriter& out, const platform::Ref<Board>& board,
                            const platform::Text* challengeText,
                            const platform::Text* challengeCountText) {
  // Both branches write the "board" key, so the dump keeps the same fields with or without a
  // board; a missing label likewise gives an empty string.
  if (Board* b = board.get())
    out.Field("board", b->object().Path());
  else
    out.Key("board").Null();
  out.Field("challengeText", challengeText ? challengeText->text : std::string());
  out.Field("challengeCountText", challengeCountText ? challengeCountText->text : std::string());
}

}  // namespace modes
