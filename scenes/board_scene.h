// "Board": the camera and one board, to play the board mechanics on their own.
#pragma once

#include "platform/camera.h"
#include "platform/scene.h"

namespace scenes {

// The orthographic camera the board's layout is made for (board_theme.h), as root "Main Camera".
platform::Camera& AddBoardCamera(platform::Scene& scene);
void BuildBoardScene(platform::Scene& scene);

}  // namespace scenes
