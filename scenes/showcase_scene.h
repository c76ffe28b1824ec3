// "Showcase": every screen of the game, the store and the chest room, opened with fixed sample
// values by the showcase driver (Canvases::GameManager) and a bar of buttons along the bottom edge,
// one per driver operation, so a person can move from screen to screen.
//
// Bindings made here, besides those of the screen set:
// - the bar's six buttons call MainMenu, StartGame, LevelComplete, GameOver, ChestRoom and Store;
//   each first hides the store and the chest room (but not the one it opens), and "Menu" also
//   hides the head-up display and the result screens; "Win" and "Lose" first refill the timed
//   buttons' countdown images, so each showing counts down again;
// - the main menu's Start opens the head-up display and its Store button opens the store;
// - the store's close button hides the store and shows the main menu again;
// - the store's watch-ad button grants the item at once; its challenge button counts the challenge
//   as met (the focused item is granted, or the selected item's lock comes off);
// - No thanks on either result screen hides that screen; the CTA doubles the gems shown;
// - the main menu's No-ads button toggles a check mark on itself;
// - the chest room's Continue and No thanks hide the chest room.
#pragma once

#include "platform/scene.h"

namespace scenes {

void BuildShowcase(platform::Scene& scene);

}  // namespace scenes
