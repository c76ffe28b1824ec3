// Where the grid and the tray stand on the play screen, and how large a grid cell is: the board's
// one layout rule. The grid takes the largest cell size that fits the visible world's width and
// the height left between the band that the screens keep at the top and the tray, either with the
// tray under the grid (stacked) or in a column beside it, whichever gives the larger cell. The tray
// pieces keep one world unit per square at every size: the places are scaled by 1 / cell, the
// waiting pieces by the cell. The layout runs on creation and again in the first frame after the
// screen or the camera's view changes, moving the pieces on the grid, the waiting ones and the one
// being dragged along.
//
// All lengths are world units; scene data sets them (the defaults suit a camera whose view shows
// 16.5 x 29.33 units on the reference screen).
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class SceneObject;
}

class BoardLayout : public platform::Component {
 public:
  // Set by the board template: the grid's and the tray's objects, children of the board.
  platform::SceneObject* grid = nullptr;
  platform::SceneObject* tray = nullptr;

  // Kept free along the top edge for the head-up display and the panels under it, plus a margin.
  float topReserve = 17.0f / 3.0f;
  // Stacked: the visible width holds this many cells (ten and half a cell at either side).
  float widthCells = 11;
  // Stacked: under the grid, the gap to the tray, the tray's band (the tallest piece) and the
  // margin to the bottom edge.
  float trayGap = 2;
  float trayBand = 5;
  float bottomMargin = 5.0f / 3.0f;
  // Distance between neighbouring places, across in the stacked layout, downwards beside the grid.
  float placeSpacing = 5.5f;
  // Beside: the margin at the left and right edges, the gap between grid and tray column, and
  // the tray column's width.
  float sideMargin = 0.75f;
  float besideGap = 0.75f;
  float trayColumn = 5.5f;
  // Beside: a finger this far under the bottom edge of the bottom row's centre must still be on
  // the screen (a dragged piece floats above the pointer), with this margin.
  float pointerLift = 3.5f;
  float reachMargin = 0.5f;

  // The cell size found by the last layout: the grid's scale and the waiting pieces' scale.
  float ScreenScale() const { return cell_; }
  bool beside() const { return beside_; }
  // Lays the board out for the current screen now.
  void Apply();

  std::string_view Kind() const override { return "BoardLayout"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Result {
    float cell;
    bool beside;
    platform::Vec3 grid;  // the grid's centre
    platform::Vec3 tray;  // the tray's centre (the middle place)
  };
  // The rule itself, for the current camera and screen; none without a main camera.
  bool Compute(Result& out) const;
  // Brings the pieces to the new cell size: waiting ones stay at one unit per square, held and
  // placed ones take the cell size, and every piece on the grid goes back onto its cell.
  void Follow();

  float cell_ = 1;
  bool beside_ = false;
  int width_ = 0, height_ = 0;
  float view_ = 0;
};
