/*
 * Puts a scene together from two roots: an orthographic camera set from the numbers of
 * board_theme.h, and one copy of the default board template, which adds the grid, the tray and
 * their behaviour by itself.
 */
#include "scenes/board_scene.h"

#include "platform/scene_object.h"
#include "scenes/board_templates.h"
#include "scenes/board_theme.h"

namespace scenes {

platform::Camera& AddBoardCamera(platform::Scene& scene) {
  platform::SceneObject& object = scene.CreateRoot("Main Camera");
  object.SetLocalPosition(board_theme::kCameraPosition);
  auto& camera = object.AddComponent<platform::Camera>();
  camera.orthographicSize = board_theme::kOrthographicSize;
  camera.minAspect = board_theme::kMinAspect;
  camera.backgroundColor = board_theme::kBackground;
  return camera;
}

void BuildBoardScene(platform::Scene& scene) {
  AddBoardCamera(scene);
  scene.InstantiateRoot(BoardTemplate(), "Board");
}

}  // namespace scenes
