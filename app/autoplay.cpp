#include "app/autoplay.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

#include "board/board.h"
#include "board/cell_grid.h"
#include "board/drag_and_drop.h"
#include "board/grid.h"
#include "board/grid_box.h"
#include "board/shape.h"
#include "board/shape_box.h"
#include "board/tray.h"
#include "flow/economy_manager.h"
#include "flow/game_manager.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/press.h"
#include "platform/scene_object.h"
#include "platform/ui.h"
#include "screens/canvas.h"
#include "screens/canvas_picks.h"
#include "screens/game_over.h"
#include "screens/level_complete.h"
#include "screens/main_menu.h"
#include "screens/pick.h"

namespace app {

namespace {

constexpr int kSize = board::kSize;
constexpr int kCells = board::kCells;
// Frames to let pass after a click or a placement before looking again, so the scene has
// answered (new shapes started, screens shown).
constexpr int kSettleFrames = 3;
// A released shape announces its placement a tenth of a second later; this bounds the wait.
constexpr int kMaxSettleFrames = 120;
constexpr int kMaxNudges = 2;

using board::Layout;
using board::Mask;

Layout Rectangle(int w, int h) {
  Layout out;
  for (int c = 0; c < h; ++c)
    for (int a = 0; a < w; ++a) out.push_back({a, c});
  return out;
}

// Free cells walled in on all four sides: only a single square could ever fill them.
int Holes(const Mask& occupied) {
  auto blocked = [&](int x, int y) {
    return x < 0 || x >= kSize || y < 0 || y >= kSize || occupied.Has(x + kSize * y);
  };
  int n = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (!blocked(x, y) && blocked(x - 1, y) && blocked(x + 1, y) && blocked(x, y - 1) &&
          blocked(x, y + 1))
        ++n;
  return n;
}

struct Outcome {
  Mask occupied;
  Mask special;
  int lines = 0;
  int specials = 0;  // fireworks and bombs blasted
};

// The grid after the shape goes down at i and the full rows and columns are blasted.
Outcome Simulate(const Mask& occupied, const Mask& special, const Layout& layout, int i) {
  Outcome out{occupied | board::Cover(layout, i), special};
  const board::FullLines full = board::FindFullLines(out.occupied);
  const Mask blast = full.Cells();
  out.lines = full.Count();
  out.specials = (out.special & blast).Count();
  out.occupied = out.occupied & ~blast;
  out.special = out.special & ~blast;
  return out;
}

int CountFits(const Mask& occupied, const Layout& layout) {
  return board::FittingAnchors(occupied, layout).Count();
}

// Pieces a future tray may bring: keeping room for them keeps the game going.
const std::array<Layout, 4>& Probes() {
  static const std::array<Layout, 4> probes{Rectangle(3, 3), Rectangle(5, 1), Rectangle(1, 5),
                                            Rectangle(2, 2)};
  return probes;
}

// How good the grid is after a move: blasted fireworks and bombs first, then cleared lines, then
// room for the other waiting shapes and for large pieces, few walled-in holes, and lines through
// the remaining fireworks and bombs that are nearly full.
double Evaluate(const Outcome& o, const std::vector<Layout>& others) {
  double s = 1000.0 * o.specials + 30.0 * o.lines + 15.0 * o.lines * o.lines;
  for (const Layout& other : others) {
    const int n = CountFits(o.occupied, other);
    s += n == 0 ? -2000.0 : 4.0 * std::log2(1.0 + n);
  }
  const auto& probes = Probes();
  for (std::size_t k = 0; k < probes.size(); ++k) {
    const int n = CountFits(o.occupied, probes[k]);
    s += n == 0 ? (k == 0 ? -60.0 : -30.0) : 2.0 * std::log2(1.0 + n);
  }
  s -= 8.0 * Holes(o.occupied);
  s -= 0.5 * o.occupied.Count();
  for (int c = 0; c < kCells; ++c) {
    if (!o.special.Has(c)) continue;
    int row = 0, column = 0;
    for (int j = 0; j < kSize; ++j) {
      row += o.occupied.Has(kSize * (c / kSize) + j) ? 1 : 0;
      column += o.occupied.Has(c % kSize + kSize * j) ? 1 : 0;
    }
    const int best = row > column ? row : column;
    s += 3.0 * best + (best >= 8 ? 10.0 : 0.0);
  }
  return s;
}

bool InputOn(const Board& board) {
  const auto* input = board.object().GetComponent<DragAndDrop>();
  return board.isActiveAndEnabled() && input && input->enabled();
}

// The centre of a button that a press there would reach; none when it cannot be pressed now.
std::optional<platform::Vec2> PressPoint(platform::Engine& engine, platform::Button* button) {
  if (!button) return std::nullopt;
  const platform::PressPoint p = platform::FindPressPoint(engine, button, button->object().Path());
  if (!p.ok()) return std::nullopt;
  return p.at;
}

platform::Vec2 ScreenOf(const platform::Camera& camera, platform::Vec3 world) {
  const platform::Vec3 s = camera.WorldToScreenPoint(world);
  return {s.x, s.y};
}

platform::Vec2 Lerp(platform::Vec2 a, platform::Vec2 b, float t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

const char* Plural(int n, const char* one, const char* many) {
  return n == 1 ? one : many;
}

}  // namespace

Autoplay::Autoplay(int levels) : levels_(levels > 0 ? levels : 0) {}

void Autoplay::Busy() {
  idleSince_ = -1;
}

void Autoplay::Idle(platform::Engine& engine, const char* why) {
  const double now = engine.time().unscaledTime();
  if (idleSince_ < 0) idleSince_ = now;
  if (now - idleSince_ >= kStuckSeconds) stuck_ = why;
}

void Autoplay::BeforeStep(platform::Engine& engine) {
  if (finished()) return;
  switch (phase_) {
    case Phase::Look:
      if (wait_ > 0) {
        --wait_;
        return;
      }
      Look(engine);
      return;
    case Phase::Clicking:
      engine.input().PointerUp(press_);
      phase_ = Phase::Look;
      wait_ = kSettleFrames;
      return;
    case Phase::Lifting:
      Lifted(engine);
      return;
    case Phase::Carrying:
      ++step_;
      engine.input().PointerMove(Lerp(from_, to_, static_cast<float>(step_) / kCarryFrames));
      if (step_ >= kCarryFrames) phase_ = Phase::Checking;
      return;
    case Phase::Checking:
      Check(engine);
      return;
    case Phase::Settling:
      Settle();
      return;
  }
}

void Autoplay::Look(platform::Engine& engine) {
  GameManager* gm = engine.scene().FindComponent<GameManager>();
  // Without a game manager (a scene with a lone board) there is only the board to play.
  Board* board = gm ? gm->CurrentBoard() : engine.scene().FindComponent<Board>();
  if (board && InputOn(*board)) {
    if (StartMove(engine, *board)) return Busy();
    return Idle(engine, "no waiting shape can be placed, and the game does not end");
  }
  if (!gm && board) return Idle(engine, "the board's game has ended and nothing starts another");
  if (!gm) return Idle(engine, "there is no game manager in the scene, nor a board to play");
  auto* canvas = gm->canvasObject ? gm->canvasObject->GetComponent<Canvases::Canvas>() : nullptr;
  if (!canvas) return Idle(engine, "the game manager has no screen set");

  auto click = [&](platform::Button* button) {
    const auto at = PressPoint(engine, button);
    if (!at) return false;
    press_ = *at;
    engine.input().PointerDown(press_);
    phase_ = Phase::Clicking;
    Busy();
    return true;
  };
  // A chest room over the result: chests while picks remain, then the room's Continue.
  if (auto* room = engine.scene().FindComponent<Canvases::CanvasPicks>()) {
    if (room->picksCounter >= 1)
      for (const platform::Ref<Canvases::Pick>& chest : room->GetPicks())
        if (chest && !chest->isOpened && click(chest->button.get())) return;
    if (platform::SceneObject* group = room->continueButton.get())
      if (platform::SceneObject* button = group->FindChild("Button"))
        if (click(button->GetComponent<platform::Button>())) return;
    return Idle(engine, "the chest room is up but neither a chest nor its Continue can be pressed");
  }
  // The game has ended: Continue on the screen of its result.
  platform::Button* next = nullptr;
  if (gm->levelComplete()) {
    if (auto* won = canvas->levelComplete.get()) next = won->continueButton.get();
  } else if (board) {
    if (auto* lost = canvas->gameOver.get()) next = lost->continueButton.get();
  }
  if (next && click(next)) return;
  if (board || gm->levelComplete())
    return Idle(engine, "the game has ended but its Continue button cannot be pressed");

  // No game yet: Start on the main menu.
  if (auto* menu = canvas->mainMenu.get())
    if (platform::SceneObject* start = menu->object().FindPath("Start/ButtonStart"))
      if (click(start->GetComponent<platform::Button>())) return;
  Idle(engine, "no game runs and the Start button cannot be pressed");
}

bool Autoplay::StartMove(platform::Engine& engine, Board& board) {
  Grid* grid = board.grid;
  Tray* tray = board.tray;
  platform::Camera* camera = engine.mainCamera();
  if (!grid || !tray || !camera || static_cast<int>(grid->boxes.size()) != kCells) return false;

  Mask occupied, special;
  for (int c = 0; c < kCells; ++c) {
    const GridBox* g = grid->boxes[static_cast<std::size_t>(c)];
    occupied.Set(c, g->isOccupied);
    // A firework or a bomb: a square that belongs to no shape.
    const ShapeBox* piece = g->box.get();
    special.Set(c, g->isOccupied && piece && !piece->parentShape);
  }

  struct Candidate {
    Shape* shape;
    Layout layout;
  };
  std::vector<Candidate> waiting;
  for (Shape* s : tray->GetShapesInTray()) {
    // Only shapes at rest in the tray, started, so their scale and home are set. A shape let go
    // on the grid stays in the list, away from its home, until it announces its placement.
    if (!s->started() || s->dragging || s->placed || !s->isActiveAndEnabled() ||
        !(s->object().position() == s->originPos))
      continue;
    // The shape's own reading of its layout, the one the grid's fit test and its drop use.
    auto layout = s->CellOffsets();
    if (!layout || layout->empty()) continue;
    waiting.push_back({s, std::move(*layout)});
  }

  Shape* best = nullptr;
  int bestCell = -1;
  double bestScore = 0;
  for (std::size_t k = 0; k < waiting.size(); ++k) {
    const Candidate& c = waiting[k];
    // A press there must reach the shape, not a button of a screen over it.
    const platform::Vec2 at = ScreenOf(*camera, c.shape->object().position());
    if (engine.ui().ButtonAt(at)) continue;
    std::vector<Layout> others;
    for (std::size_t j = 0; j < waiting.size(); ++j)
      if (j != k) others.push_back(waiting[j].layout);
    // The cells where the grid's fit test lets it go, in ascending order.
    for (Mask fits = board::FittingAnchors(occupied, c.layout); fits.Any();) {
      const int i = fits.First();
      fits.Set(i, false);
      bool failed = false;
      for (const auto& [shape, cell] : failed_)
        failed = failed || (shape == c.shape && (cell == i || cell < 0));
      if (failed) continue;
      const double score = Evaluate(Simulate(occupied, special, c.layout, i), others);
      if (!best || score > bestScore) {
        best = c.shape;
        bestCell = i;
        bestScore = score;
      }
    }
  }
  if (!best) return false;

  shape_ = best;
  board_ = &board;
  cell_ = bestCell;
  press_ = ScreenOf(*camera, best->object().position());
  nudges_ = 0;
  engine.input().PointerDown(press_);
  phase_ = Phase::Lifting;
  return true;
}

void Autoplay::Lifted(platform::Engine& engine) {
  Shape* shape = shape_.get();
  Board* board = board_.get();
  platform::Camera* camera = engine.mainCamera();
  if (!shape || !board || !board->grid || !camera || !shape->dragging) {
    // The press picked nothing: let go, and leave this shape alone until something changes.
    engine.input().PointerUp(press_);
    failed_.emplace_back(shape_, -1);
    phase_ = Phase::Look;
    wait_ = kSettleFrames;
    return;
  }
  // Lifted, the shape is enlarged and floats above the pointer: aim from where its anchor box
  // actually is now. The camera looks along +z, so depth does not move a point on the screen.
  GridBox* target = board->grid->GetBox(cell_);
  std::vector<ShapeBox*> boxes = shape->GetBoxes();
  if (!target || boxes.empty()) {
    engine.input().PointerUp(press_);
    phase_ = Phase::Look;
    wait_ = kSettleFrames;
    return;
  }
  const platform::Vec2 anchor = ScreenOf(*camera, boxes.front()->object().position());
  const platform::Vec2 cell = ScreenOf(*camera, target->object().position());
  from_ = press_;
  to_ = press_ + (cell - anchor);
  step_ = 1;
  engine.input().PointerMove(Lerp(from_, to_, 1.0f / kCarryFrames));
  phase_ = Phase::Carrying;
}

void Autoplay::Check(platform::Engine& engine) {
  Shape* shape = shape_.get();
  Board* board = board_.get();
  platform::Camera* camera = engine.mainCamera();
  const platform::Vec2 here{engine.input().mousePosition().x, engine.input().mousePosition().y};
  if (!shape || !board || !board->grid || !camera || !shape->dragging) {
    engine.input().PointerUp(here);
    phase_ = Phase::Look;
    wait_ = kSettleFrames;
    return;
  }
  if (!shape->HasPlace() && nudges_ < kMaxNudges) {
    // Not over free cells yet (rounding, a late scale): correct by what is left.
    GridBox* target = board->grid->GetBox(cell_);
    std::vector<ShapeBox*> boxes = shape->GetBoxes();
    if (target && !boxes.empty()) {
      ++nudges_;
      const platform::Vec2 anchor = ScreenOf(*camera, boxes.front()->object().position());
      const platform::Vec2 cell = ScreenOf(*camera, target->object().position());
      engine.input().PointerMove(here + (cell - anchor));
      return;
    }
  }
  // With a place the release puts it there; without one it goes back to the tray.
  if (!shape->HasPlace()) failed_.emplace_back(shape_, cell_);
  engine.input().PointerUp(here);
  settleFrames_ = 0;
  phase_ = Phase::Settling;
}

void Autoplay::Settle() {
  Shape* shape = shape_.get();
  Board* board = board_.get();
  ++settleFrames_;
  bool done = !shape || !board || !InputOn(*board) || settleFrames_ >= kMaxSettleFrames;
  if (!done && board->tray) {
    bool waiting = false;
    for (Shape* s : board->tray->GetShapesInTray()) waiting = waiting || s == shape;
    // Announced (and so out of the tray's list), or back at rest in the tray.
    done = !waiting || (!shape->dragging && shape->object().position() == shape->originPos);
    if (!waiting) {
      ++moves_;
      failed_.clear();
    }
  }
  if (!done) return;
  phase_ = Phase::Look;
  wait_ = kSettleFrames;
}

void Autoplay::AfterStep(platform::Engine& engine) {
  if (auto* economy = engine.scene().FindComponent<EconomyManager>()) {
    const int level = economy->GetLevel();
    if (lastLevel_ >= 0 && level > lastLevel_) completed_ += level - lastLevel_;
    lastLevel_ = level;
  }
  if (GameManager* gm = engine.scene().FindComponent<GameManager>()) {
    Board* board = gm->CurrentBoard();
    if (board && !InputOn(*board) && endedBoard_.get() != board) {
      endedBoard_ = board;
      if (!gm->levelComplete()) ++lost_;
    }
  }
}

std::string Autoplay::Summary(platform::Engine& engine) const {
  // A scene without the economy (a lone board) has no level or high score to tell.
  std::string level = "n/a", highScore = "n/a";
  if (auto* economy = engine.scene().FindComponent<EconomyManager>()) {
    level = std::to_string(economy->GetLevel());
    highScore = std::to_string(economy->GetHighScore());
  }
  char line[512];
  std::snprintf(line, sizeof line,
                "autoplay: %d %s completed, %d %s lost, level %s, high score %s, %llu frames, "
                "%.1f game seconds",
                completed_, Plural(completed_, "level", "levels"), lost_,
                Plural(lost_, "game", "games"), level.c_str(), highScore.c_str(),
                static_cast<unsigned long long>(engine.frame()), engine.time().time());
  std::string out = line;
  if (!stuck_.empty()) out += "; stopped: " + stuck_;
  return out;
}

}  // namespace app
