/*
 * Holds the state of one store cell and reports its changes as events. A click on an unowned item
 * leads to focus and a click on an owned one to selection; Bought moves the item from the first
 * state to the second. Listeners run in the middle of these methods, so whether a flag is set
 * before or after an event decides what the store sees.
 */
#include "screens/store_item.h"

#include <optional>

#include "platform/json.h"
#include "screens/child_lookup.h"
#include "screens/option_parse.h"

namespace Canvases {

namespace {

void SetActive(const platform::Ref<platform::SceneObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void StoreItem::Awake() {
  itemButton = lookup::Widget<platform::Button>(*this, &object(), "Button");
  if (platform::Button* b = itemButton.get())
    b->onClick.AddListener(platform::LifeOf(*this), [this] { OnClick(); });
  lockIcon = lookup::Object(*this, &object(), "LockIcon");
  SetActive(lockIcon, false);
  imageUnavailable = lookup::Object(*this, &object(), "ImageUnavailable");
  image = lookup::Object(*this, &object(), "Image");
}

void StoreItem::Render(const Options& options) {
  if (std::optional<bool> v = ReadFlag(options, "isBought")) isBought = *v;
  if (std::optional<bool> v = ReadFlag(options, "isAvailable")) isAvailable = *v;
  if (std::optional<bool> v = ReadFlag(options, "isSelected")) {
    isSelected = *v;
    // Before "isUnlocked": the store's selection listener sees the lock state of before this call.
    if (isSelected) {
      // The same two events as a click on an owned item, so the store swaps the model and
      // deselects the previous item. Rendering "isSelected" as false changes the flag without any
      // event.
      OnItemClick.Invoke();
      OnItemSelected.Invoke();
    }
  }
  if (std::optional<bool> v = ReadFlag(options, "isUnlocked")) {
    isUnlocked = *v;
    SetActive(lockIcon, isUnlocked);
  }
  // Runs on every Render, even without an "isBought" key, so exactly one of the two pictures is
  // switched on to match the current ownership.
  SetActive(imageUnavailable, !isBought);
  SetActive(image, isBought);
}

// The flag is cleared first, so listeners already see the item as not selected; UnFocus keeps the
// same order.
void StoreItem::Deselect() {
  isSelected = false;
  OnItemDeselected.Invoke();
}

void StoreItem::UnFocus() {
  isFocused = false;
  OnItemUnFocused.Invoke();
}

// The store's selection handler runs while this item is still marked as focused. It skips the item
// it is given, so the flags are settled below, and OnItemUnFocused is not raised for a purchase.
void StoreItem::Bought() {
  isBought = true;
  OnItemSelected.Invoke();
  // "ImageUnavailable" stays until the next Render.
  SetActive(image, true);
  isFocused = false;
  isSelected = true;
}

void StoreItem::OnClick() {
  OnItemClick.Invoke();
  if (!isBought) {
    isFocused = true;
    OnItemFocused.Invoke();
    return;
  }
  OnItemSelected.Invoke();
  if (isUnlocked) OnItemUnlocked.Invoke();
  // Set last, so listeners of the events above can still see whether the item was selected before
  // this click.
  isSelected = true;
}

void StoreItem::Describe(platform::JsonWriter& out) const {
  out.Field("itemName", itemName);
  out.Field("isSelected", isSelected);
  out.Field("isBought", isBought);
  out.Field("isFocused", isFocused);
  out.Field("isAvailable", isAvailable);
  out.Field("isUnlocked", isUnlocked);
  out.Field("price", price);
  out.Field("watchAd", watchAd);
  out.Field("completeChallenge", completeChallenge);
  out.Field("has3D", static_cast<bool>(item3D));
}

}  // namespace Canvases
