// "Main": the game. The camera, a glow behind the board, the economy, the four challenge modes
// with their board, firework and bomb templates and the challenge panel, the screen set, the game
// manager and the colour themes.
//
// Bindings made here (scene data; game code never hides a screen or calls Home):
// - music starts with the scene; "complete" sounds on a won game, "lose" on a lost one;
// - a firework or bomb is shown over the cell it takes (the modes put it at the cell's position
//   relative to the grid, which lies under the board at its own offset and scale);
// - Home on the head-up display and on both result screens reloads the scene;
// - the theme button on the main menu steps to the next colour theme;
// - with a game in progress kept, Start on the main menu reads CONTINUE and its hint says so;
// - the economy around the game (skins, store, rewards, chest room, top panel): main_economy.h.
// The screen set binds Start to hide the main menu and each result screen's Continue to hide it.
#pragma once

#include "platform/scene.h"

namespace scenes {

void BuildMainScene(platform::Scene& scene);

}  // namespace scenes
