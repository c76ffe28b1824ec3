/*
 * Writes a snapshot of the engine as one JSON object: facts of the run, the camera, then an entry
 * for each object the scene lists. A single writer is passed down through the calls, so output
 * follows call order and every Begin needs its matching End. The main camera is fetched once and
 * may be null, which leaves objects outside the UI without a screen place.
 */
#include "app/dump.h"

#include <algorithm>
#include <cstdio>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/file_io.h"
#include "platform/json.h"
#include "platform/quote.h"
#include "platform/render.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace app {

namespace {

// The screen rectangle around the object's local box of `size`, centred on the object.
platform::Rect MeshScreenRect(const platform::Camera& camera, const platform::SceneObject& o,
                              platform::Vec3 size) {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The two low bits of i pick the corner's signs: 0 is (-,-), 1 is (+,-), 2 is (-,+), 3 is (+,+).
  // For a size of 2 by 1, i = 1 gives (1, -0.5). All four are projected because a rotated object
  // can have its extremes at any of them.
  for (int i = 0; i < 4; ++i) {
    const platform::Vec3 corner{(i & 1 ? 0.5f : -0.5f) * size.x, (i & 2 ? 0.5f : -0.5f) * size.y,
                                0};
    const platform::Vec3 p = camera.WorldToScreenPoint(o.TransformPoint(corner));
    // The first corner seeds the bounds; starting from the zeros would stretch the rectangle to
    // the screen origin.
    x0 = i == 0 ? p.x : std::min(x0, p.x);
    y0 = i == 0 ? p.y : std::min(y0, p.y);
    x1 = i == 0 ? p.x : std::max(x1, p.x);
    y1 = i == 0 ? p.y : std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void DescribeObject(platform::JsonWriter& out, platform::Engine& engine,
                    const platform::SceneObject& o, const platform::Camera* camera) {
  out.BeginObject();
  out.Field("path", o.Path());
  out.Field("activeSelf", o.activeSelf());
  out.Field("activeInHierarchy", o.activeInHierarchy());
  out.Field("layer", o.layer());
  out.Field("position", o.position());
  // A canvas covers the whole screen; every other UI object has its own rectangle.
  if (o.GetComponent<platform::UICanvas>()) {
    out.Key("rect").RectValue({0, 0, static_cast<float>(engine.screenWidth()),
                               static_cast<float>(engine.screenHeight())});
  } else if (auto* rect = o.GetComponent<platform::UIRect>()) {
    // Reached only without a UICanvas, so an object with both components reports the full screen.
    out.Key("rect").RectValue(rect->ScreenRect());
  } else if (camera) {
    const platform::Vec3 s = camera->WorldToScreenPoint(o.position());
    out.Key("screen").Vec(platform::Vec2{s.x, s.y});
    // A world mesh (a grid box, a piece's square) also gives the screen box it is drawn in.
    auto* mesh = o.GetComponent<platform::MeshRenderer>();
    // A mesh placed under a UIRect gets only the screen point, not a rectangle.
    if (mesh && !o.GetComponentInParent<platform::UIRect>())
      out.Key("rect").RectValue(MeshScreenRect(*camera, o, mesh->size));
  } else {
    out.Key("screen").Null();
  }
  out.Key("components").BeginArray();
  for (std::size_t i = 0; i < o.componentCount(); ++i) {
    const platform::Component& c = o.component(i);
    out.BeginObject();
    out.Field("kind", c.Kind());
    out.Field("enabled", c.enabled());
    // The component adds its fields to the object opened above, beside kind and enabled, so it
    // must close whatever it opens itself.
    c.Describe(out);
    out.EndObject();
  }
  out.EndArray();
  out.EndObject();
}

}  // namespace

std::string DumpScene(platform::Engine& engine) {
  platform::JsonWriter out;
  out.BeginObject();
  out.Field("scene", engine.scenes().activeSceneName());
  out.Field("frame", engine.frame());
  out.Field("time", engine.time().time());
  out.Field("seed", static_cast<std::int64_t>(engine.random().seed()));
  const platform::Camera* camera = engine.mainCamera();
  // The key is written before the test because either an object or a null must follow it.
  out.Key("camera");
  if (camera) {
    out.BeginObject();
    out.Field("position", camera->object().position());
    out.Field("orthographicSize", camera->orthographicSize);
    out.Key("screen").BeginArray();
    out.Int(engine.screenWidth());
    out.Int(engine.screenHeight());
    out.EndArray();
    out.EndObject();
  } else {
    out.Null();
  }
  out.Key("objects").BeginArray();
  for (const platform::SceneObject* o : engine.scene().AllObjects())
    DescribeObject(out, engine, *o, camera);
  out.EndArray();
  out.EndObject();
  std::string text = out.str();
  text += '\n';
  return text;
}

bool WriteDump(platform::Engine& engine, const std::string& path, std::string* error) {
  std::string why;
  // The whole text is built in memory before the write starts. On success the caller's error
  // string is left untouched; on failure it is filled only if one was passed.
  if (platform::WriteFileAtomically(path, DumpScene(engine), &why)) return true;
  if (error) *error = "cannot write dump " + platform::PrintablePath(path) + ": " + why;
  return false;
}

}  // namespace app
