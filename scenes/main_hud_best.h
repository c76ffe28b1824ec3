// The head-up display's best score in the "Main" scene: during play the display's "Top"/"Best"
// shows the economy's best score, which a game of lines or points raises as it passes it, in gold
// once the game in play has raised it. Presentation only: the economy keeps the best score.
#pragma once

#include "platform/scene_object.h"

class GameManager;

namespace scenes {

// Binds the best score of the screen set `screens` to the economy, each game told apart by the
// board `manager` plays on.
void BindHudBest(platform::SceneObject& screens, GameManager& manager);

}  // namespace scenes
