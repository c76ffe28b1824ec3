#include "scenes/showcase_chest_room.h"

#include <string>

#include "platform/life.h"
#include "platform/ui.h"
#include "scenes/common_widgets.h"
#include "scenes/showcase_theme.h"
#include "screens/canvas_picks.h"
#include "screens/pick.h"

namespace scenes {

namespace {

using namespace platform;
namespace st = showcase_theme;

// A button on `o` with its caption in the child "Text".
void MakeButton(SceneObject& o, Color color, const std::string& caption) {
  o.AddComponent<Image>().color = color;
  o.AddComponent<Button>();
  SceneObject& text = o.AddChild("Text");
  StretchUI(text);
  AddText(text, caption, theme::kTextMedium);
}

// Shows the Double button while the room waits for more picks (the counter is hidden and Continue
// is not shown); the room itself hides it again. A view of the room's own widgets: the rules stay
// in Canvases::CanvasPicks.
class DoubleOfferView : public Component {
 public:
  Ref<SceneObject> counter, continueGroup, doubleButton;
  std::string_view Kind() const override { return "DoubleOfferView"; }

 protected:
  void Update() override {
    if (!counter || !continueGroup || !doubleButton) return;
    const bool waiting = !counter->activeSelf() && !continueGroup->activeSelf();
    if (waiting && !doubleButton->activeSelf()) doubleButton->SetActive(true);
  }
};

void BuildChest(SceneObject& chest, Vec2 centre) {
  PlaceUI(chest, {0.5f, 0.5f}, centre, st::kChestSize);
  chest.AddComponent<Canvases::Pick>();

  SceneObject& closed = chest.AddChild("Closed");
  StretchUI(closed);
  auto& closedLook = closed.AddComponent<Image>();
  closedLook.color = st::kChestClosed;
  closedLook.raycastTarget = false;
  SceneObject& mark = closed.AddChild("Mark");
  StretchUI(mark);
  AddText(mark, "?", theme::kTextHuge, theme::kGold);

  // Drawn over the closed look once revealed.
  SceneObject& open = chest.AddChild("Open");
  StretchUI(open);
  auto& openLook = open.AddComponent<Image>();
  openLook.color = st::kChestOpen;
  openLook.raycastTarget = false;
  SceneObject& prize = open.AddChild("Text");
  StretchUI(prize);
  AddText(prize, "0", theme::kTextLarge, theme::kBackgroundDeep);

  // Last, so it is the topmost target over the whole chest.
  SceneObject& button = chest.AddChild("Button");
  StretchUI(button);
  button.AddComponent<Image>().color = Color{0, 0, 0, 0};
  button.AddComponent<Button>();

  auto& pick = *chest.GetComponent<Canvases::Pick>();
  pick.OnItemPicked.AddListener(LifeOf(open), [&open] { open.SetActive(true); });
}

}  // namespace

void BuildChestRoom(SceneObject& room, int chestCount, MorePicks more) {
  // Below the top panel's band.
  StretchUI(room).offsetMax.y = -st::kTopBand;
  room.AddComponent<Image>().color = st::kChestRoomBackground;
  room.AddComponent<Canvases::CanvasPicks>();

  // The room's widgets keep together around the middle, so a tall screen adds room above and
  // below them rather than between them.
  SceneObject& panel = room.AddChild("Panel");
  StretchUI(panel);
  SceneObject& title = panel.AddChild("Title");
  PlaceUI(title, {0.5f, 0.5f}, {0, st::kScreenHeight / 2 - 70}, {1000, 110});
  AddText(title, "Open the chests", theme::kTextLarge);
  SceneObject& best = panel.AddChild("BestPrize");
  PlaceUI(best, {0.5f, 0.5f}, {0, st::kScreenHeight / 2 - 180}, {1000, 90});
  AddText(best, "Best prize:0", theme::kTextMedium, theme::kGold);

  SceneObject& chests = panel.AddChild("Picks");
  const float step = st::kChestSize.x + st::kChestGap;
  PlaceUI(chests, {0.5f, 0.5f}, {0, 170}, {3 * step, 3 * step});
  for (int i = 0; i < chestCount; ++i) {
    const float x = static_cast<float>(i % 3 - 1) * step;
    const float y = static_cast<float>(1 - i / 3) * step;
    BuildChest(chests.AddChild("Chest" + std::to_string(i)), {x, y});
  }

  SceneObject& buttons = panel.AddChild("Buttons");
  PlaceUI(buttons, {0.5f, 0.5f}, {0, st::kBarHeight + 260 - st::kScreenHeight / 2}, {1000, 360});
  SceneObject& counter = buttons.AddChild("PicksLeft");
  PlaceUI(counter, {0.5f, 0.5f}, {0, 90}, {800, 100});
  AddText(counter, "0 Picks left", theme::kTextLarge);

  SceneObject& cont = buttons.AddChild("Continue");
  PlaceUI(cont, {0.5f, 0.5f}, {0, -60}, {560, 150});
  SceneObject& contButton = cont.AddChild("Button");
  StretchUI(contButton);
  MakeButton(contButton, st::kContinueButton, "Continue");

  SceneObject& noThanks = buttons.AddChild("NoThanks");
  PlaceUI(noThanks, {0.5f, 0.5f}, {0, -140}, {400, 90});
  SceneObject& noThanksButton = noThanks.AddChild("Button");
  StretchUI(noThanksButton);
  MakeButton(noThanksButton, st::kNoThanksButton, "No thanks");

  SceneObject& dbl = buttons.AddChild("Double");
  PlaceUI(dbl, {0.5f, 0.5f}, {0, 30}, {560, 150});
  MakeButton(dbl, st::kDoubleButton, "More picks");

  if (more == MorePicks::NotOffered) return;
  auto& offer = room.AddComponent<DoubleOfferView>();
  offer.counter = &counter;
  offer.continueGroup = &cont;
  offer.doubleButton = &dbl;
}

}  // namespace scenes
