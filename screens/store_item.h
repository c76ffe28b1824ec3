// One cell of the store: an item that is owned or offered (for a price, for watching an
// advertisement or for completing a challenge), with its pictures, lock icon and 3D model. The cell
// turns clicks into events; the store keeps focus and selection unique across its cells.
#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/life.h"
#include "platform/scene_object.h"
#include "platform/ui.h"
#include "screens/options.h"

namespace Canvases {
class StoreItem;
}

// An event whose listeners receive the store item concerned.
using StoreItemEvent = platform::Event<Canvases::StoreItem&>;

namespace Canvases {

class StoreItem : public platform::Component {
 public:
  // Raised first on every click of the cell, and by Render when the item is rendered selected.
  platform::Event<> OnItemClick;
  platform::Event<> OnItemSelected;
  platform::Event<> OnItemBought;  // declared for scene data; no operation raises it
  platform::Event<> OnItemFocused;
  platform::Event<> OnItemDeselected;
  platform::Event<> OnItemUnFocused;
  platform::Event<> OnItemUnlocked;
  platform::Event<> OnDeactivated;  // declared for scene data; no operation raises it

  bool isSelected = false;  // the owned item the player chose last
  bool isBought = false;
  bool isFocused = false;  // the item not owned that the player clicked last
  bool isAvailable = false;
  bool isUnlocked = false;  // shows the lock icon; a selected one offers the challenge button

  // Set by scene data only.
  std::string itemName;
  platform::Template item3D;
  std::int32_t price = 0;
  bool watchAd = false;
  bool completeChallenge = false;
  std::string challengeText;

  platform::Ref<platform::SceneObject> imageUnavailable;
  platform::Ref<platform::SceneObject> image;
  platform::Ref<platform::SceneObject> lockIcon;
  platform::Ref<platform::Button> itemButton;

  // Applies "isBought", "isAvailable", "isSelected" and "isUnlocked", then shows the picture that
  // fits ownership. A flag is true only for exactly "true"; an absent key leaves it as it is.
  void Render(const Options& options);
  void Deselect();
  void UnFocus();
  // Called by the store's owner when the item has been granted.
  void Bought();

  std::string_view Kind() const override { return "StoreItem"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Awake() override;

 private:
  void OnClick();
};

}  // namespace Canvases
