// One cell of the grid. It knows whether a piece occupies it and which one, and shows the hover
// highlight through its animator's "Over" flag while a dragged shape could be dropped on it. The
// cell's collider on layer 8 is what a dragged shape's boxes find below them.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/life.h"
#include "platform/render.h"

class ShapeBox;

class GridBox : public platform::Component {
 public:
  bool isOccupied = false;
  // The occupying piece. A weak reference: scene data removes blasted pieces on its own schedule.
  platform::Ref<ShapeBox> box;
  platform::Event<> OnBoxOccupied;
  // For scene data; no operation raises them (the highlight is driven every frame while a shape
  // hovers, so they would fire once per frame).
  platform::Event<> OnBoxMark;
  platform::Event<> OnBoxUnMark;
  platform::Animator* animator = nullptr;

  void MarkBox();
  void UnMarkBox();
  // Takes the piece without asking whether the cell was free; a second piece replaces the first.
  void Occupy(ShapeBox& piece);
  // Tells the piece first, so listeners of its OnBoxBlasted still see the cell occupied.
  void BlastBox();
  bool IsOccupied() const { return isOccupied; }

  std::string_view Kind() const override { return "GridBox"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Start() override;

 private:
  void SetOver(bool over);
};
