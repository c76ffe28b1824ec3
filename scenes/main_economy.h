// The game's economy in the "Main" scene: the block skins and their shop, the store opened from
// the main menu, the gems each completed level hands out, the chest room after every fourth
// completed level, and the top panel with the best score and the gem balance.
//
// Bindings made here (scene data):
// - the main menu's Store button opens the store (SkinShop::Open), its close button hides it;
// - every mode's OnGameComplete tells LevelRewards that a level was completed;
// - the top panel is up, rendered with the best score and the balance, whenever the main menu, a
//   result screen, the store or the chest room is; during play it is hidden (the head-up display
//   takes its band);
// - the No-ads button of the main menu is hidden: the game shows no advertisements.
#pragma once

#include <vector>

#include "platform/event.h"
#include "platform/scene.h"
#include "platform/scene_object.h"

class SkinShop;

namespace scenes {

// The shop's root "SkinShop" and the pieces every board's tray draws from: drawn with the shop's
// shared materials and dressed in the selected skin's finish as they are made.
struct PieceSkins {
  SkinShop* shop = nullptr;
  std::vector<platform::Template> shapes;
};
PieceSkins BuildPieceSkins(platform::Scene& scene);

// The store, the chest room and the rewards around the screen set `canvas` (built, not yet
// created), with `completions` the OnGameComplete events of the modes.
void BuildGameEconomy(platform::Scene& scene, platform::SceneObject& canvas, SkinShop& shop,
                      const std::vector<platform::Event<>*>& completions);

}  // namespace scenes
