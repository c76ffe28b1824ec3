/*
 * Coordinates the item cells, the 3D preview and the action buttons. Awake collects the children
 * and subscribes to them; from then on the cells' events drive everything. A click arrives first
 * as OnItemClicked, which swaps the model and hides the buttons, and then as OnItemFocused or
 * OnItemSelected, which may show one button again. The buy and advertisement buttons store no
 * item: they look up the focused one when pressed and pass it to the owner.
 */
#include "screens/store.h"

#include <algorithm>
#include <string>

#include "platform/engine.h"
#include "platform/json.h"
#include "screens/child_lookup.h"

namespace Canvases {

namespace {

void SetActive(const platform::Ref<platform::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

// The label on the child "Text" of an action button.
platform::Text* Caption(const platform::Component& owner,
                        const platform::Ref<platform::SceneObject>& button) {
  return lookup::Widget<platform::Text>(owner, button.get(), "Text");
}

}  // namespace

void Store::Awake() {
  const platform::LifeHandle self = platform::LifeOf(*this);

  placeholder3D = lookup::Object(*this, &object(), "3DItem/ItemPrefab");
  // The list is rebuilt from the children, and its order decides which option map each item gets
  // in Render.
  storeItems.clear();
  if (platform::SceneObject* items = lookup::Object(*this, &object(), "Items"))
    for (StoreItem* item : items->GetComponentsInChildren<StoreItem>())
      storeItems.emplace_back(item);

  platform::SceneObject* buttons = lookup::Object(*this, &object(), "Buttons");
  buyButton = lookup::Object(*this, buttons, "BuyButton");
  watchAdButton = lookup::Object(*this, buttons, "AdButton");
  challengeButton = lookup::Object(*this, buttons, "ChallengeButton");
  SetActive(buyButton, false);
  SetActive(watchAdButton, false);
  SetActive(challengeButton, false);

  if (auto* b = lookup::Widget<platform::Button>(*this, buyButton.get(), ""))
    b->onClick.AddListener(self, [this] { OnBuyClicked(); });
  if (auto* b = lookup::Widget<platform::Button>(*this, watchAdButton.get(), ""))
    b->onClick.AddListener(self, [this] { OnWatchAdClicked(); });

  closeButton = lookup::Widget<platform::Button>(*this, &object(), "CloseButton");
  if (platform::Button* b = closeButton.get())
    b->onClick.AddListener(self, [this] { OnCloseButtonClicked.Invoke(); });

  // Each listener holds its own copy of the reference and resolves it when the event arrives, so
  // an item that no longer exists is skipped.
  for (const platform::Ref<StoreItem>& ref : storeItems) {
    StoreItem& item = *ref;
    item.OnItemClick.AddListener(self, [this, ref] {
      if (StoreItem* x = ref.get()) OnItemClicked(*x);
    });
    item.OnItemSelected.AddListener(self, [this, ref] {
      if (StoreItem* x = ref.get()) OnItemSelected(*x);
    });
    item.OnItemFocused.AddListener(self, [this, ref] {
      if (StoreItem* x = ref.get()) OnItemFocused(*x);
    });
    item.OnItemUnlocked.AddListener(self, [this, ref] {
      if (StoreItem* x = ref.get()) OnItemUnlocked.Invoke(*x);
    });
  }
}

void Store::Render(const std::vector<Options>& options) {
  object().SetActive(true);
  const std::size_t n = std::min(options.size(), storeItems.size());
  // Items are rendered in index order and their events run at once, so the last map with
  // "isSelected" true wins: with maps 0 and 3 selected, rendering item 3 deselects item 0.
  for (std::size_t i = 0; i < n; ++i)
    if (StoreItem* item = storeItems[i].get()) item->Render(options[i]);
}

void Store::Show3dItem(StoreItem& item) {
  // The old copy goes before the checks below, so it disappears even when nothing replaces it.
  if (platform::SceneObject* old = curren3DtItem.get()) platform::Destroy(*old);
  curren3DtItem = nullptr;
  // An item without a model shows none rather than keeping the previous item's.
  if (!item.item3D || !placeholder3D) return;
  curren3DtItem = &placeholder3D->Instantiate(item.item3D, item.itemName);
}

// Relies on the cell raising OnItemClick before its focus or selection event. Were the order
// reversed, this would hide the button that the other handler had just shown.
void Store::OnItemClicked(StoreItem& item) {
  Show3dItem(item);
  SetActive(buyButton, false);
  SetActive(challengeButton, false);
  SetActive(watchAdButton, false);
}

// The cell sets its own focus flag before raising the event, so it must be left out of the search
// or it would unfocus itself. The kind of offer is read from the item's fields in a fixed order:
// watchAd wins over completeChallenge, and the price is used only when both are false.
void Store::OnItemFocused(StoreItem& item) {
  if (StoreItem* other = FirstFocused(&item)) other->UnFocus();
  if (item.watchAd) {
    SetActive(watchAdButton, true);
  } else if (item.completeChallenge) {
    ShowChallenge(item);
  } else if (buyButton) {
    if (platform::Text* label = Caption(*this, buyButton)) label->text = std::to_string(item.price);
    // An item that cannot be bought now shows its price dimmed and does not respond.
    if (auto* group = buyButton->GetComponent<platform::CanvasGroup>())
      group->alpha = item.isAvailable ? 1.0f : 0.75f;
    // Alpha and interactable are written for available items too, because all priced items share
    // this one button and it would otherwise keep the state of the item shown before.
    if (auto* button = buyButton->GetComponent<platform::Button>())
      button->interactable = item.isAvailable;
    buyButton->SetActive(true);
  }
}

// Selecting also ends another item's focus, whereas focusing leaves the selection alone. Clicking
// an unowned item A and then an owned item B unfocuses A and selects B. The item itself is
// excluded because Render sets its flag before this event, while a click or a purchase sets it
// afterwards.
void Store::OnItemSelected(StoreItem& item) {
  if (StoreItem* other = FirstSelected(&item)) other->Deselect();
  if (StoreItem* other = FirstFocused(&item)) other->UnFocus();
  if (item.isUnlocked) ShowChallenge(item);
}

void Store::ShowChallenge(const StoreItem& item) {
  if (!challengeButton) return;
  if (platform::Text* label = Caption(*this, challengeButton)) label->text = item.challengeText;
  challengeButton->SetActive(true);
}

// The owner's listener runs inside Invoke, so a granted item is already owned and selected when
// the button is hidden. If the owner grants nothing, the item stays focused and another click on
// it brings the button back.
void Store::OnBuyClicked() {
  if (StoreItem* item = FirstFocused(nullptr)) OnItemBoughtRequest.Invoke(*item);
  SetActive(buyButton, false);
}

void Store::OnWatchAdClicked() {
  if (StoreItem* item = FirstFocused(nullptr)) OnItemWatchAdRequest.Invoke(*item);
  SetActive(watchAdButton, false);
}

StoreItem* Store::FirstFocused(const StoreItem* except) const {
  for (const platform::Ref<StoreItem>& ref : storeItems)
    if (StoreItem* item = ref.get(); item && item != except && item->isFocused) return item;
  return nullptr;
}

StoreItem* Store::FirstSelected(const StoreItem* except) const {
  for (const platform::Ref<StoreItem>& ref : storeItems)
    if (StoreItem* item = ref.get(); item && item != except && item->isSelected) return item;
  return nullptr;
}

void Store::Deactivate(float delay) {
  StartRoutine(deactivate(delay));
}

// All calls go through the one deactivation_ member, which is how they find each other: two equal
// delays started on the same frame both raise OnDeactivated before the store is hidden.
platform::Routine Store::deactivate(float delay) {
  return deactivation_.Run(*this, OnDeactivated, delay);
}

void Store::Describe(platform::JsonWriter& out) const {
  out.Field("items", static_cast<int>(storeItems.size()));
  if (platform::SceneObject* shown = curren3DtItem.get())
    out.Field("curren3DtItem", shown->name());
  else
    out.Key("curren3DtItem").Null();
}

}  // namespace Canvases
