// The main menu's settings panel beyond what its builder (screens_parts.h) makes: a scene that
// offers no part of it hides that button, and the row closes up around the rest.
#pragma once

#include "platform/scene_object.h"

namespace scenes {

// Hides the open settings panel's button `name` ("Music", "Audio", "NoAds") of the main menu
// screen `menuScreen`; the other buttons and the card close up around the gap.
void HideSettingsEntry(platform::SceneObject& menuScreen, const char* name);

}  // namespace scenes
