// Driving the pointer in tests the way a player does, written once for every test folder: a
// press, a move and a release of the primary button one frame each, a tap (press and release in
// one frame), and the screen points of world positions, widgets and pressable buttons.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/press.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace pointer_driver {

inline constexpr float kFrame = 1.0f / 60;

// The screen pixel of a world point, through the main camera.
inline platform::Vec2 ScreenOf(platform::Engine& engine, platform::Vec3 world) {
  platform::Camera* camera = engine.mainCamera();
  if (!camera) {
    ADD_FAILURE() << "no main camera";
    return {};
  }
  const platform::Vec3 s = camera->WorldToScreenPoint(world);
  return {s.x, s.y};
}

// The centre of a widget's rectangle, pressable or not (to show that a press there does nothing).
inline platform::Vec2 CentreOf(const platform::SceneObject& widget) {
  const auto* rect = widget.GetComponent<platform::UIRect>();
  if (!rect) {
    ADD_FAILURE() << widget.Path() << " has no UIRect";
    return {};
  }
  return rect->ScreenRect().Center();
}

// Where a press reaches the button at `path`; fails the test with the reason when none does.
inline platform::Vec2 PressPointOf(platform::Engine& engine, std::string_view path) {
  const platform::PressPoint p = platform::FindPressPoint(engine, path);
  if (!p.ok()) ADD_FAILURE() << p.problem;
  return p.at;
}

inline void Press(platform::Engine& engine, platform::Vec2 at, float dt = kFrame) {
  engine.input().PointerDown(at);
  engine.Step(dt);
}
inline void MoveTo(platform::Engine& engine, platform::Vec2 at, float dt = kFrame) {
  engine.input().PointerMove(at);
  engine.Step(dt);
}
inline void Release(platform::Engine& engine, platform::Vec2 at, float dt = kFrame) {
  engine.input().PointerUp(at);
  engine.Step(dt);
}
// A press and a release, one frame each: the click lands on the release frame.
inline void Click(platform::Engine& engine, platform::Vec2 at, float dt = kFrame) {
  Press(engine, at, dt);
  Release(engine, at, dt);
}
// A quick tap: the press and the release in the same frame.
inline void Tap(platform::Engine& engine, platform::Vec2 at, float dt = kFrame) {
  engine.input().PointerDown(at);
  engine.input().PointerUp(at);
  engine.Step(dt);
}

}  // namespace pointer_driver
