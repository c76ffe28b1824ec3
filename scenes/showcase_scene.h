// "Showcase": every screen of the game, the store and the chest room, opened with fixed sample
// values by the showcase driver (Canvases::GameManager) and a bar of buttons along the bottom edge,
// one per driver operation, so a person can move from screen to screen.
//
// Bindings made here, besides those of the screen set:
// - the bar's six buttons call MainMenu, StartGame, LevelComplete, GameOver, ChestRoom and Store;
//   each first hides the store and the chest room (but not the one it opens), and "Menu" also
//   hides the head-up display and the result screens;
// - the main menu's Start opens the head-up display and its Store button opens the store;
// - the store's close button hides the store and shows the main menu again;
// - the chest room's Continue and No thanks hide the chest room.
#pragma once

#include "platform/scene.h"

namespace scenes {

void BuildShowcase(platform::Scene& scene);

}  // namespace scenes
