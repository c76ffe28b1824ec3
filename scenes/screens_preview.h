// "Screens": the screen set on its own, with a bar of buttons along the bottom edge that render
// each screen with sample values, for looking at the screens in the runner. The game-over sample
// gives its gems on Continue or No thanks: the press hands them out once and the screen closes
// when the hand-out ends.
#pragma once

#include "platform/scene.h"

namespace scenes {

void BuildScreensPreview(platform::Scene& scene);

}  // namespace scenes
