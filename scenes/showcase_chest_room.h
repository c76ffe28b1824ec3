// Scene data of the chest room: the panel of chests under "Panel"/"Picks", the best-prize label,
// the counter and the Continue, No thanks and Double buttons under "Panel"/"Buttons".
#pragma once

#include "platform/scene_object.h"

namespace scenes {

// Whether the room shows its Double button ("More picks") while it waits for more picks.
enum class MorePicks { Offered, NotOffered };

// Fills `room` (a UI object below a UICanvas, being built) with the chest room and its
// Canvases::CanvasPicks component, laid out for the screen it is shown on and keeping `below`
// reference pixels clear at the bottom. Each chest reveals its "Open" look when it is opened.
void BuildChestRoom(platform::SceneObject& room, int chestCount = 9,
                    MorePicks more = MorePicks::Offered, float below = 0);

}  // namespace scenes
