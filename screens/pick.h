// One chest of the chest room: a button that asks to open it, a hidden prize, and the open look
// (the child "Open" with the prize label) that scene data reveals when the chest is opened.
#pragma once

#include <cstdint>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/life.h"
#include "platform/ui.h"

namespace Canvases {

class Pick : public platform::Component {
 public:
  std::int32_t prize = 0;
  // Asks the room to open this chest; raised only while the chest is closed.
  platform::Event<> OnItemPickedRequest;
  // The chest is being opened; raised before isOpened turns true.
  platform::Event<> OnItemPicked;
  platform::Ref<platform::Button> button;
  bool isOpened = false;
  platform::Ref<platform::Text> prizeText;
  platform::Ref<platform::SceneObject> opened;

  // Closes the chest and hides `prize` in it.
  void Render(std::int32_t prize);
  // Opens the chest: raises OnItemPicked, then marks it open.
  void Picked();
  std::int32_t GetPrize() const { return prize; }

  std::string_view Kind() const override { return "Pick"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Awake() override;
};

}  // namespace Canvases
