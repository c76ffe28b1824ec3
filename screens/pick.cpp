/*
 * Keeps one chest's prize and open state. A click only raises a request; the chest stays closed
 * until Picked is called from outside.
 */
#include "screens/pick.h"

#include <string>

#include "platform/json.h"
#include "platform/scene_object.h"
#include "screens/child_lookup.h"

namespace Canvases {

void Pick::Awake() {
  button = lookup::Widget<platform::Button>(*this, &object(), "Button");
  if (platform::Button* b = button.get())
    b->onClick.AddListener(platform::LifeOf(*this), [this] {
      // An open chest ignores clicks.
      if (!isOpened) OnItemPickedRequest.Invoke();
    });
  opened = lookup::Object(*this, &object(), "Open");
  prizeText = lookup::Widget<platform::Text>(*this, opened.get(), "Text");
  if (opened) opened->SetActive(false);
}

void Pick::Render(std::int32_t newPrize) {
  isOpened = false;
  // Render hides the open look itself, while Picked leaves showing it to OnItemPicked listeners,
  // who can already read the prize.
  if (opened) opened->SetActive(false);
  prize = newPrize;
  if (prizeText) prizeText->text = std::to_string(prize);
}

void Pick::Picked() {
  OnItemPicked.Invoke();
  isOpened = true;
}

void Pick::Describe(platform::JsonWriter& out) const {
  out.Field("isOpened", isOpened);
  out.Field("prize", prize);
}

}  // namespace Canvases
