#include "board/board_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "board/grid.h"
#include "board/grid_box.h"
#include "board/shape.h"
#include "board/shape_box.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"

namespace {

using platform::SceneObject;
using platform::Vec3;

// Positions are rounded to this step of a world unit (far below a pixel), so that the rounding
// noise of the margins cannot move the reference screen's layout off its exact numbers.
constexpr double kSnap = 1024;
// A cell this close to the width's fit counts as fitting the height too.
constexpr double kTie = 1e-4;

float Snapped(double v) {
  return static_cast<float>(std::round(v * kSnap) / kSnap);
}

}  // namespace

void BoardLayout::Awake() {
  if (grid) cell_ = grid->localScale().x;
  Apply();
}

void BoardLayout::Update() {
  platform::Camera* camera = engine().mainCamera();
  if (!camera) return;
  if (engine().screenWidth() != width_ || engine().screenHeight() != height_ ||
      camera->viewSize() != view_)
    Apply();
}

bool BoardLayout::Compute(Result& out) const {
  platform::Camera* camera = engine().mainCamera();
  if (!camera) return false;
  const float size = camera->viewSize();
  const Vec3 eye = camera->object().position();
  const double h = 2.0 * size;
  const double w = h * camera->aspect();
  const double top = eye.y + size;
  const double bottom = eye.y - size;
  const double below = trayGap + trayBand + bottomMargin;
  const double room = h - topReserve;  // height under the reserved band

  // Stacked. The width's fit in single precision, in the order the reference numbers were made
  // with, so the reference screen keeps its cell size bit for bit.
  float across = 2.0f * size;
  across = across * static_cast<float>(engine().screenWidth());
  across = across / static_cast<float>(engine().screenHeight());
  const float byWidth = across / widthCells;
  const double byHeight = (room - below) / 10.0;
  const float stacked = byHeight < byWidth - kTie ? static_cast<float>(byHeight) : byWidth;

  // Beside: ten cells and the finger's reach under them in the height, grid, gap and tray column
  // with the edge margins in the width.
  double side = (w - 2.0 * sideMargin - besideGap - trayColumn) / 10.0;
  side = std::min(side, (room - pointerLift - reachMargin) / 9.5);
  side = std::min(side, (room - sideMargin) / 10.0);
  const double column =
      2.0 * placeSpacing + trayBand;  // three places, centre to centre, plus a piece
  const bool besideFits = room - reachMargin >= column;

  out.beside = besideFits && side > stacked;
  if (!out.beside) {
    const double s = stacked;
    // Spare height is split above the grid and below the tray: the play column stays centred.
    const double slack = std::max(0.0, room - (10.0 * s + below));
    const double gridTop = top - topReserve - slack / 2;
    out.cell = stacked;
    out.grid = {Snapped(eye.x), Snapped(gridTop - 5.0 * s), grid ? grid->localPosition().z : 0};
    out.tray = {Snapped(eye.x), Snapped(gridTop - 10.0 * s - trayGap - trayBand / 2),
                tray ? tray->localPosition().z : 0};
    return true;
  }
  const double s = static_cast<float>(side);
  const double reach = std::max<double>(sideMargin, pointerLift + reachMargin - s / 2);
  const double slack = std::max(0.0, room - (10.0 * s + reach));
  const double gridTop = top - topReserve - slack / 2;
  const double gridY = gridTop - 5.0 * s;
  const double block = 10.0 * s + besideGap + trayColumn;
  const double left = eye.x - block / 2;
  // The column stays between the reserved band and the bottom edge.
  const double half = column / 2;
  const double trayY = std::clamp(gridY, bottom + reachMargin + half,
                                  std::max(bottom + reachMargin + half, top - topReserve - half));
  out.cell = static_cast<float>(s);
  out.grid = {Snapped(left + 5.0 * s), Snapped(gridY), grid ? grid->localPosition().z : 0};
  out.tray = {Snapped(left + 10.0 * s + besideGap + trayColumn / 2), Snapped(trayY),
              tray ? tray->localPosition().z : 0};
  return true;
}

void BoardLayout::Apply() {
  platform::Camera* camera = engine().mainCamera();
  Result r{};
  if (!camera || !Compute(r)) return;
  width_ = engine().screenWidth();
  height_ = engine().screenHeight();
  view_ = camera->viewSize();

  // The placement is given in the board's space; the board itself normally stands at the origin.
  SceneObject& root = object();
  cell_ = r.cell;
  beside_ = r.beside;

  // Where each waiting piece's home lies in its place, before the places move.
  struct Home {
    Shape* shape;
    Vec3 local;
  };
  std::vector<Home> homes;
  if (tray)
    for (Shape* shape : tray->GetComponentsInChildren<Shape>(true))
      if (shape->started() && shape->object().parent())
        homes.push_back({shape, shape->object().parent()->InverseTransformPoint(shape->originPos)});

  const float s = cell_;
  if (grid) {
    grid->SetLocalPosition(root.InverseTransformPoint(r.grid));
    grid->SetLocalScale({s, s, s});
  }
  if (tray) {
    tray->SetLocalPosition(root.InverseTransformPoint(r.tray));
    static const std::array<const char*, 3> names = {"PlaceHolderLeft", "PlaceHolderCenter",
                                                     "PlaceHolderRight"};
    for (int i = 0; i < 3; ++i) {
      SceneObject* place = tray->FindChild(names[static_cast<std::size_t>(i)]);
      if (!place) continue;
      const float k = static_cast<float>(1 - i) * placeSpacing;
      place->SetLocalPosition(beside_ ? Vec3{0, k, 0} : Vec3{-k, 0, 0});
      place->SetLocalScale({1 / s, 1 / s, 1 / s});
    }
  }
  for (const Home& home : homes)
    home.shape->originPos = home.shape->object().parent()->TransformPoint(home.local);
  Follow();
}

void BoardLayout::Follow() {
  const float s = cell_;
  Grid* g = grid ? grid->GetComponent<Grid>() : nullptr;
  std::set<const ShapeBox*> onGrid;
  if (g)
    for (GridBox* box : g->boxes)
      if (box && box->isOccupied && box->box.get()) onGrid.insert(box->box.get());

  // A waiting piece keeps one world unit per square; a held or placed one the grid's cell size.
  if (tray) {
    for (Shape* shape : tray->GetComponentsInChildren<Shape>(true)) {
      SceneObject* parent = shape->object().parent();
      const float parentScale = parent ? parent->lossyScale().x : 1.0f;
      bool cellSized = shape->dragging || shape->placed;
      for (ShapeBox* b : shape->GetBoxes()) cellSized = cellSized || onGrid.count(b) > 0;
      const float k = cellSized && parentScale != 0 ? s / parentScale : s;
      shape->object().SetLocalScale({k, k, k});
      if (!shape->placed) shape->originScale = {s, s, s};
    }
  }
  // Every piece on the grid back onto its cell, at the cell's size.
  if (g) {
    for (GridBox* box : g->boxes) {
      ShapeBox* piece = box && box->isOccupied ? box->box.get() : nullptr;
      if (!piece) continue;
      SceneObject& o = piece->object();
      if (!piece->parentShape && o.parent()) {
        const float parentScale = o.parent()->lossyScale().x;
        if (parentScale != 0) o.SetLocalScale({s / parentScale, s / parentScale, s / parentScale});
      }
      const Vec3 at = box->object().position();
      o.SetPosition({at.x, at.y, o.position().z});
    }
  }
}

void BoardLayout::Describe(platform::JsonWriter& out) const {
  out.Field("cell", cell_);
  out.Field("arrangement", beside_ ? "beside" : "stacked");
}
