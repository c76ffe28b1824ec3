// How a held piece reads on the board, added to a board's root by the main scene's data. While a
// piece is held over cells where it fits, those cells show it in its own colour, half clear, and
// the rows and columns it would complete show it fainter over their whole length. Waiting pieces
// that fit nowhere on the grid are drawn dimmed. A piece let go where it does not fit glides back
// to its tray place from where it was let go instead of jumping there. Presentation only: it reads
// the board's state every frame and changes no rule.
#pragma once

#include <string_view>
#include <vector>

#include "board/cell_grid.h"
#include "platform/component.h"
#include "platform/life.h"
#include "platform/render.h"

class Shape;

namespace scenes {

class DragFeel : public platform::Component {
 public:
  // Each cell's preview, made on the first preview of that cell; kept hidden otherwise.
  std::vector<platform::Ref<platform::MeshRenderer>> previews;

  std::string_view Kind() const override { return "DragFeel"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Update() override;

 private:
  void ShowPreview(int cell, const platform::MaterialPtr& material, float alpha);
  void HidePreview(int cell);
  void DimWaiting(const std::vector<Shape*>& shapes, board::Mask taken);
  void Glide(const std::vector<Shape*>& shapes);

  // The piece held in the last frame and where it was; a piece gliding home, from where, how long.
  platform::Ref<Shape> held_;
  platform::Vec3 heldAt_{};
  platform::Ref<Shape> gliding_;
  platform::Vec3 glideFrom_{};
  float glided_ = 0;

  board::Mask target_, lines_;
  // What the frame before saw: the grid's occupied cells (the completed lines are found again only
  // when they or the hovered cells change), and the waiting pieces' fit test against the cells
  // taken (asked again only for a new piece or another grid).
  board::Mask occupied_;
  bool linesKnown_ = false;
  // The previews as last shown.
  bool previewsShown_ = false;
  board::Mask shownLines_;
  platform::MaterialPtr shownMaterial_;
  struct Fit {
    platform::Ref<Shape> shape;
    bool fits = true;
  };
  std::vector<Fit> fits_;
  board::Mask fitsTaken_;
};

}  // namespace scenes
