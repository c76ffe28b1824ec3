// "Effects": a small physics playground for the visual effects. Two towers of blocks, two blocks
// hanging still (kinematic) above a grenade, posts without bodies and a pair of blocks out of the
// grenade's reach. A touch on any block sets the grenade off; buttons switch to slow motion and to
// the next colour theme.
#pragma once

#include "platform/scene.h"

namespace effects_scene {

void BuildEffects(platform::Scene& scene);

}  // namespace effects_scene
