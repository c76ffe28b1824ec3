#include "board/board.h"

#include <string>
#include <vector>

#include "board/drag_and_drop.h"
#include "board/grid.h"
#include "board/shape.h"
#include "board/tray.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

void Board::Start() {
  auto life = platform::LifeOf(*this);
  OnLinesRemoved.AddListener(life, [this](int) { StartRoutine(vibrate()); });
  if (tray) {
    tray->OnShapePlaced.AddListener(life, [this](Shape& shape) { onShapePlaced(shape); });
    tray->OnAllShapeCreated.AddListener(life, [this] { CheckForGameOver(); });
  } else {
    engine().debug().Log("Board " + object().Path() + ": no tray");
  }
  if (grid) {
    grid->OnRowRemoved.AddListener(life, [this] { OnRowRemoved.Invoke(); });
    grid->OnColumnRemoved.AddListener(life, [this] { OnColumnRemoved.Invoke(); });
    grid->OnLinesRemoved.AddListener(life, [this](int lines) { onLinesRemoved(lines); });
  } else {
    engine().debug().Log("Board " + object().Path() + ": no grid");
  }
}

void Board::onLinesRemoved(int lines) {
  OnLinesRemoved.Invoke(lines);
  if (lines == 1)
    OnOneLinesRemoved.Invoke();
  else if (lines == 2)
    OnTwoLinesRemoved.Invoke();
  else if (lines == 3)
    OnThreeLinesRemoved.Invoke();
}

platform::Routine Board::vibrate() {
  for (int i = 0; i < kPulses; ++i) {
    engine().haptics().MediumImpact();
    co_await platform::WaitForSeconds(kPulseGap);
  }
}

void Board::onShapePlaced(Shape& shape) {
  engine().haptics().MediumImpact();
  if (grid) grid->CheckForFullfillment();
  CheckForGameOver();
  OnShapePlaced.Invoke(shape);
}

void Board::CheckForGameOver() {
  if (!tray || !grid) return;
  // Only shapes that still exist (the tray's Clear leaves destroyed ones in its list) and are still
  // to be played: a shape let go on the grid whose placement is not yet announced has its boxes
  // on the grid already, and will leave the tray before anything else can happen. Asked after
  // every placement: the grid is read once, and nothing is gathered on the way.
  bool waiting = false;
  board::Mask taken;
  for (const auto& entry : tray->_trayShapes) {
    const Shape* shape = entry.get();
    if (!shape || shape->placing) continue;
    if (!waiting) taken = grid->Taken();
    waiting = true;
    if (grid->FitsSomewhere(*shape, taken)) return;
  }
  if (waiting) OnGameOver.Invoke();
}

void Board::GameEnd(bool isGameOver) {
  if (!isGameOver) OnGameComplete.Invoke();
  if (auto* input = object().GetComponent<DragAndDrop>()) input->SetEnabled(false);
  // With the input off no release will come: a piece still held goes home now, not under the
  // result screen.
  if (tray)
    for (Shape* shape : tray->GetShapesInTray()) shape->ReturnToTray();
  OnGameEnded.Invoke();
}

void Board::Clear() {
  if (tray) tray->Clear();
}
