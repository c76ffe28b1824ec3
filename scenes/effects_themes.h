// The colour themes: adds a ColorManager with the game's hand-picked themes to a scene object,
// driving the fog and the camera background, the block and obstacle materials and a backdrop
// sprite. Bind the returned manager's NextColor() to whatever input should switch themes.
#pragma once

#include "effects/color_manager.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/scene_object.h"

namespace effects_scene {

// The number of themes AddColorThemes installs.
inline constexpr int kThemeCount = 5;

ColorManager& AddColorThemes(platform::SceneObject& host, platform::Camera& cam,
                             platform::MaterialPtr section, platform::MaterialPtr obstacle,
                             platform::SpriteRenderer& backdrop);
// The same themes for a board whose blocks material is the fireworks' and whose obstacles are
// its bombs: the bombs take colours that stand out of the grid's dark cells.
ColorManager& AddBoardThemes(platform::SceneObject& host, platform::Camera& cam,
                             platform::MaterialPtr firework, platform::MaterialPtr bomb,
                             platform::SpriteRenderer& backdrop);

}  // namespace effects_scene
