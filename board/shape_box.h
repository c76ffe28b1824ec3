// One unit square. It is what occupies a grid box and what the grid blasts. It relays its shape's
// events to itself so scene data can attach an effect to every square; without a shape (the
// firework and bomb pieces) it is a free-standing piece that relays nothing.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/life.h"
#include "platform/math.h"
#include "platform/routine.h"

class Shape;

class ShapeBox : public platform::Component {
 public:
  // A box hears of its own moves and changes of activity to tell its shape, which keeps its
  // layout between them.
  ShapeBox() { WatchObject(); }

  // Every placed piece sits at this depth, just in front of the grid.
  static constexpr float kPlacedDepth = -0.15f;

  // The shape on this object or its nearest ancestor, found at start; none when free-standing.
  // The shape owns this box's object, so the pointer cannot outlive it.
  Shape* parentShape = nullptr;
  platform::Event<> OnBoxPlaced;
  platform::Event<> OnShapeSelected;
  platform::Event<> OnShapeDropped;
  platform::Event<> OnShapePlaced;
  platform::Event<> OnBoxBlasted;

  // Puts the box on a grid position; the position's depth is ignored.
  void Place(platform::Vec3 position, platform::Quat rotation);
  // Only raises OnBoxBlasted: the look of a blast and the removal are scene data's reactions.
  void Blast();
  void DelayedDestroy(float seconds);

  std::string_view Kind() const override { return "ShapeBox"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Start() override;

 private:
  friend class Shape;
  void OnObjectMoved() override;
  void OnActivityChanged() override;
  platform::Routine destroyAfter(float seconds);

  // The shape that collected this box on creation and keeps its layout.
  platform::Ref<Shape> layoutOwner_;
};
