// Scene data of the store: the item cells under "Items", the 3D preview under
// "3DItem"/"ItemPrefab", the buy, watch-advertisement and challenge buttons under "Buttons" and the
// close button. Each item's 3D model is a small piece of blocks in the item's own skin, turning.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/render.h"
#include "platform/scene_object.h"

namespace scenes {

// What scene data gives one store item.
struct StoreItemEntry {
  std::string name;
  std::int32_t price = 0;
  bool watchAd = false;
  bool completeChallenge = false;
  std::string challengeText;
  platform::Color skin{1, 1, 1, 1};
  bool model = true;  // false: the item has no 3D template
  // A skin of several colours: the cell shows the first four, and the model is a 2 × 2 square
  // of blocks in them, drawn in `finish`. Empty: one colour, `skin`, on blocks.
  std::vector<platform::Color> palette = {};
  platform::MeshKind finish = platform::MeshKind::RoundedBox;
};

// How the store's challenge button is built.
enum class ChallengeLook {
  Button,  // a button, for scene data to bind
  Plate,   // a plate that only shows the challenge text; it is not pressed
};

// The showcase's ten items: four owned skins, three for a price, one for a challenge and two for
// watching an advertisement (in the order the showcase driver's sample maps expect).
std::vector<StoreItemEntry> ShowcaseStoreItems();

// The 3D template of one item: three blocks in the item's own skin material, turning slowly.
platform::Template StoreItemModel(const std::string& name, platform::Color skin);
// The same for a skin of several colours: a 2 × 2 square of pieces in the first four, drawn as
// `finish`.
platform::Template StoreItemModel(const std::string& name,
                                  const std::vector<platform::Color>& palette,
                                  platform::MeshKind finish);

// Fills `store` (a UI object below a UICanvas, being built) with the store screen, its
// Canvases::Store component and one cell per item, laid out for the screen it is shown on and
// keeping `below` reference pixels clear at the bottom (for a bar drawn over it there).
void BuildStore(platform::SceneObject& store, const std::vector<StoreItemEntry>& items,
                ChallengeLook challenge = ChallengeLook::Button, float below = 0);

}  // namespace scenes
