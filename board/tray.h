// The tray offers three shapes at a time, one in each of its places "PlaceHolderLeft",
// "PlaceHolderCenter" and "PlaceHolderRight", each a copy of a template drawn at random. It passes
// every announced placement upward and creates the next set of three once the third shape of a set
// has been placed; a set is never topped up one shape at a time.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/events.h"
#include "platform/component.h"
#include "platform/event.h"
#include "platform/life.h"
#include "platform/scene_object.h"

class Tray : public platform::Component {
 public:
  // Each template carries a Shape on its root; set in scene data.
  std::vector<platform::Template> Shapes;
  // The shapes of the current set still waiting, in order of creation. Weak: Clear destroys them
  // without removing them from the list, so every reader must skip empty entries.
  std::vector<platform::Ref<Shape>> _trayShapes;
  ShapeEvent OnShapeCreated;
  ShapeEvent OnShapePlaced;
  platform::Event<> OnAllShapeCreated;
  // Left, centre, right: children of the tray, found at start.
  std::array<platform::SceneObject*, 3> placeHolders{};
  // Shapes of the current set not placed yet; 3 right after a refill.
  int shapeScounter = 0;
  // When set before the tray starts, its first set is these, one per place (an empty template
  // leaves that place empty), instead of a random draw: a game kept from an earlier run.
  std::optional<std::array<platform::Template, 3>> firstSet;

  void LoadShapes();
  void LoadShape(platform::SceneObject& placeHolder);
  // The set of a kept game; see firstSet.
  void LoadSet(const std::array<platform::Template, 3>& set);
  void ShapePlaced(Shape& shape);
  // Destroys every shape under the three places, placed ones with their boxes. It leaves
  // _trayShapes and shapeScounter alone.
  void Clear();
  // The waiting shapes that still exist, in order.
  std::vector<Shape*> GetShapesInTray() const;

  std::string_view Kind() const override { return "Tray"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Start() override;

 private:
  void CreateShape(platform::SceneObject& placeHolder, const platform::Template& shapeTemplate,
                   const std::string& what);
};
