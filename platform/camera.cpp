#include "platform/camera.h"

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"

namespace platform {

namespace {

// Where a screen coordinate lies across the view, from -1 (left or bottom edge) to 1.
float ToView(float pixels, int extent) {
  return (pixels / static_cast<float>(extent) - 0.5f) * 2;
}

// The screen coordinate of a view offset; a view of no width maps everything to its middle.
float ToScreen(float offset, float halfWidth, int extent) {
  float unit = halfWidth != 0 ? offset / halfWidth : 0;
  return (unit * 0.5f + 0.5f) * static_cast<float>(extent);
}

}  // namespace

float Camera::aspect() const {
  return static_cast<float>(engine().screenWidth()) / static_cast<float>(engine().screenHeight());
}

float Camera::viewSize() const {
  const float a = aspect();
  // At exactly minAspect (and wider) the view is orthographicSize itself, bit for bit.
  if (!(minAspect > 0) || !(a > 0) || a >= minAspect) return orthographicSize;
  return orthographicSize * (minAspect / a);
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
  Vec3 world = ScreenToWorldPoint({screen.x, screen.y, nearClip});
  return {world, {0, 0, 1}};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 eye = object().position();
  const float size = viewSize();
  return {ToScreen(world.x - eye.x, size * aspect(), engine().screenWidth()),
          ToScreen(world.y - eye.y, size, engine().screenHeight()), world.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec3 eye = object().position();
  const float size = viewSize();
  return {eye.x + ToView(screen.x, engine().screenWidth()) * size * aspect(),
          eye.y + ToView(screen.y, engine().screenHeight()) * size, eye.z + screen.z};
}

// Which camera is the main one may change with it.
void Camera::OnEnabledChanged() {
  engine().TouchCameras();
}

void Camera::Describe(JsonWriter& out) const {
  out.Field("orthographicSize", orthographicSize);
  if (minAspect > 0) {
    out.Field("minAspect", minAspect);
    out.Field("viewSize", viewSize());
  }
  out.Key("backgroundColor").ColorValue(backgroundColor);
}

}  // namespace platform
