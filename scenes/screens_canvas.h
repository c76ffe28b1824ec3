// Scene data of the screen set: a UI root holding the main menu, the head-up display, the two
// result screens and the top panel, each with its widgets at the child names the screens look up,
// in reference pixels of a 1080 x 1920 portrait screen that the canvas scales to the screen, and
// the Canvases::Canvas component that finds and hides them on creation. Each screen's builder has
// a file of its own (screens_parts.h).
//
// Bindings made here (they run before listeners that code adds later):
// - every button plays the "click" sound;
// - the main menu's settings panel ("Settings"/"SettingsOpen") opens on OnSettingsOpened and
//   closes on OnSettingsClosed; a press on its veil ("Veil") presses the settings button; the
//   Music and Audio buttons show their "Off" mark and dim their icon on MusicOff / AudioOff and
//   clear them on MusicOn / AudioOn;
// - Start hides the main menu (Deactivate(0)), so the board shows under the head-up display;
// - Continue on the game-over and level-complete screens hides that screen (Deactivate(0));
// - the game-over screen's OnGivingGems boosts the top panel's gems label by the same count (the
//   level-complete screen's hand-out is followed on the panel by the game's rewards, in step
//   with the screen's count-down).
#pragma once

#include "platform/scene.h"
#include "platform/scene_object.h"

namespace scenes {

// Fills `set` (being built) with the screen set. When `set` is not below a UICanvas it becomes a
// UICanvas root itself; otherwise it stretches over its parent.
void BuildScreenSet(platform::SceneObject& set);

// The screen set as the root object "Canvas" of `scene`.
platform::SceneObject& BuildScreens(platform::Scene& scene);
// The screen set as the child "Canvas" of `parent`.
platform::SceneObject& BuildScreens(platform::SceneObject& parent);

}  // namespace scenes
