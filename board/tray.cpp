/*
 * Fills the three places with shapes and counts them down as they are placed. A kept first set and
 * a random set both go through CreateShape, which copies a template, records the shape and listens
 * for its placement. ShapePlaced then takes the shape off the list and, when the count reaches
 * zero, draws the next set at random.
 */
#include "board/tray.h"

#include <algorithm>
#include <string>

#include "board/shape.h"
#include "platform/engine.h"
#include "platform/json.h"

namespace {
// Index i here is also index i in placeHolders and in a kept set, so this order decides which
// template goes to which place.
constexpr const char* kPlaceNames[3] = {"PlaceHolderLeft", "PlaceHolderCenter", "PlaceHolderRight"};
}

void Tray::Start() {
  for (std::size_t i = 0; i < placeHolders.size(); ++i) {
    placeHolders[i] = object().FindChild(kPlaceNames[i]);
    if (!placeHolders[i])
      engine().debug().Log("Tray " + object().Path() + ": no child \"" + kPlaceNames[i] + "\"");
  }
  if (firstSet)
    LoadSet(*firstSet);
  else
    LoadShapes();
}

void Tray::LoadSet(const std::array<platform::Template, 3>& set) {
  shapeScounter = 0;
  for (std::size_t i = 0; i < set.size(); ++i) {
    if (!set[i] || !placeHolders[i]) continue;
    // Counted before the call because CreateShape takes one off again when it fails: two
    // templates, one of them without a Shape on its root, end with a count of 1.
    ++shapeScounter;
    CreateShape(*placeHolders[i], set[i], "a kept shape");
  }
  OnAllShapeCreated.Invoke();
}

void Tray::LoadShapes() {
  // Starts at the full three and is lowered for each place that ends up without a shape, here, in
  // LoadShape or in CreateShape.
  shapeScounter = 3;
  for (platform::SceneObject* place : placeHolders) {
    if (place) {
      LoadShape(*place);
    } else {
      // A missing place can hold no shape; the set is one shorter so it can still run out.
      --shapeScounter;
    }
  }
  OnAllShapeCreated.Invoke();
}

void Tray::LoadShape(platform::SceneObject& placeHolder) {
  if (Shapes.empty()) {
    engine().debug().Log("Tray " + object().Path() + ": no shape templates");
    --shapeScounter;
    return;
  }
  int k = engine().random().Range(0, static_cast<int>(Shapes.size()));
  CreateShape(placeHolder, Shapes[static_cast<std::size_t>(k)],
              "shape template " + std::to_string(k));
}

void Tray::CreateShape(platform::SceneObject& placeHolder, const platform::Template& shapeTemplate,
                       const std::string& what) {
  platform::SceneObject& copy = placeHolder.Instantiate(shapeTemplate);
  Shape* shape = copy.GetComponent<Shape>();
  if (!shape) {
    engine().debug().Log("Tray " + object().Path() + ": " + what + " has no Shape on its root");
    platform::Destroy(copy);
    --shapeScounter;
    return;
  }
  _trayShapes.emplace_back(shape);
  OnShapeCreated.Invoke(*shape);
  shape->OnShapePlaced.AddListener(platform::LifeOf(*this), [this, shape] { ShapePlaced(*shape); });
}

void Tray::ShapePlaced(Shape& shape) {
  auto it = std::find_if(_trayShapes.begin(), _trayShapes.end(),
                         [&shape](const platform::Ref<Shape>& s) { return s == &shape; });
  // Removed before the event below, so a listener that calls GetShapesInTray no longer gets the
  // placed shape.
  if (it != _trayShapes.end()) _trayShapes.erase(it);
  --shapeScounter;
  OnShapePlaced.Invoke(shape);
  // The refill comes after the event, so listeners to the last placement of a set see a count of
  // 0, not the new set.
  if (shapeScounter == 0) LoadShapes();
}

void Tray::Clear() {
  for (platform::SceneObject* place : placeHolders) {
    if (!place) continue;
    for (Shape* shape : place->GetComponentsInChildren<Shape>()) platform::Destroy(shape->object());
  }
}

std::vector<Shape*> Tray::GetShapesInTray() const {
  std::vector<Shape*> out;
  for (auto& s : _trayShapes)
    if (Shape* shape = s.get()) out.push_back(shape);
  return out;
}

void Tray::Describe(platform::JsonWriter& out) const {
  out.Field("shapeScounter", shapeScounter);
  out.Key("waiting").BeginArray();
  for (Shape* shape : GetShapesInTray()) out.String(shape->object().Path());
  out.EndArray();
}
