// The store screen: item cells under "Items", a 3D model of the item last clicked, and one of three
// action buttons for the focused item (buy for a price, watch an advertisement, complete a
// challenge). It keeps at most one item focused and one selected, and reports the player's
// requests upward; its owner grants a purchase by calling Bought() on the item.
#pragma once

#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/life.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/ui.h"
#include "screens/options.h"
#include "screens/screen_deactivation.h"
#include "screens/store_item.h"

namespace Canvases {

class Store : public platform::Component {
 public:
  // Position i receives map i of Render.
  std::vector<platform::Ref<StoreItem>> storeItems;
  platform::Ref<platform::Button> closeButton;
  platform::Ref<platform::SceneObject> buyButton;
  platform::Ref<platform::SceneObject> watchAdButton;
  platform::Ref<platform::SceneObject> challengeButton;
  platform::Ref<platform::SceneObject> placeholder3D;
  platform::Ref<platform::SceneObject> curren3DtItem;
  platform::Event<> OnCloseButtonClicked;
  StoreItemEvent OnItemBoughtRequest;
  StoreItemEvent OnItemWatchAdRequest;
  StoreItemEvent OnItemUnlocked;
  platform::Event<> OnDeactivated;

  // Shows the store and renders item i with map i. Extra maps are ignored; items beyond the last
  // map keep their state.
  void Render(const std::vector<Options>& options);
  // Replaces the shown 3D copy with one of `item`'s model (none when the item has no model).
  void Show3dItem(StoreItem& item);
  void Deactivate(float delay);
  const std::vector<platform::Ref<StoreItem>>& GetItems() const { return storeItems; }

  std::string_view Kind() const override { return "Store"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Awake() override;

 private:
  void OnItemClicked(StoreItem& item);
  void OnItemFocused(StoreItem& item);
  void OnItemSelected(StoreItem& item);
  void OnBuyClicked();
  void OnWatchAdClicked();
  // The first item other than `except` whose flag is set, in item order.
  StoreItem* FirstFocused(const StoreItem* except) const;
  StoreItem* FirstSelected(const StoreItem* except) const;
  void ShowChallenge(const StoreItem& item);
  platform::Routine deactivate(float delay);

  ScreenDeactivation deactivation_;
};

}  // namespace Canvases
