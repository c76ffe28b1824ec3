#include "scenes/showcase_chest_room.h"

#include <algorithm>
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
void MakeCaptionButton(SceneObject& o, Color color, const std::string& caption) {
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

// A picture over the part of `parent` between the fractions (x0, y0) and (x1, y1) of its box.
Image& Part(SceneObject& parent, const char* name, Vec2 from, Vec2 to, Color color,
            ImageShape shape = ImageShape::RoundedRect) {
  SceneObject& o = parent.AddChild(name);
  UIRect& rect = StretchUI(o);
  rect.anchorMin = from;
  rect.anchorMax = to;
  Image& image = AddImage(o, color, shape);
  return image;
}

Image& IconPart(SceneObject& parent, const char* name, const char* icon, Vec2 from, Vec2 to,
                Color color) {
  Image& image = Part(parent, name, from, to, color, ImageShape::Icon);
  image.icon = icon;
  return image;
}

void BuildChest(SceneObject& chest, Vec2 centre) {
  PlaceUI(chest, {0.5f, 0.5f}, centre, st::kChestSize);
  chest.AddComponent<Canvases::Pick>();

  SceneObject& closed = chest.AddChild("Closed");
  StretchUI(closed);
  AddImage(closed, st::kChestTile);
  IconPart(closed, "Chest", "chest_closed", {0.1f, 0.08f}, {0.9f, 0.88f}, st::kChestWood);

  // Drawn over the closed look once revealed: the chest thrown open in a glow, and the prize, a
  // gem and its number, over it.
  SceneObject& open = chest.AddChild("Open");
  StretchUI(open);
  AddImage(open, st::kChestTileOpen);
  Part(open, "Glow", {0.04f, 0.06f}, {0.96f, 0.98f}, st::kChestGlow, ImageShape::Circle);
  IconPart(open, "Chest", "chest_open", {0.14f, 0.02f}, {0.86f, 0.6f}, st::kChestWood);
  IconPart(open, "Gem", "gem", {0.08f, 0.56f}, {0.4f, 0.9f}, theme::kCyan);
  SceneObject& prize = open.AddChild("Text");
  UIRect& prizeRect = StretchUI(prize);
  prizeRect.anchorMin = {0.4f, 0.54f};
  prizeRect.anchorMax = {0.96f, 0.92f};
  AddText(prize, "0", theme::kTextLarge, st::kPrizeText);

  // Last, so it is the topmost target over the whole chest.
  SceneObject& button = chest.AddChild("Button");
  StretchUI(button);
  button.AddComponent<Image>().color = Color{0, 0, 0, 0};
  button.AddComponent<Button>();

  auto& pick = *chest.GetComponent<Canvases::Pick>();
  pick.OnItemPicked.AddListener(LifeOf(open), [&open] { open.SetActive(true); });
}

// Lays the room out for the screen it is shown on: the chests as large as the width and height
// allow, and the title, the best prize, the chests and the counter as one column centred in the
// height, with what room is left shared above, between and below them. Runs again whenever the
// room's size changes.
class ChestRoomFit : public Component {
 public:
  Ref<SceneObject> title, best, picks, buttons;
  float below = 0;  // reference pixels kept clear at the bottom
  std::string_view Kind() const override { return "ChestRoomFit"; }

 protected:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit() {
    if (!title || !best || !picks || !buttons) return;
    const auto changed = ChangedReferenceSize(object(), last_);
    if (!changed) return;
    const Vec2 size = *changed;

    constexpr float kMargin = 30, kTitleGap = 10, kGap = 40, kUnder = 10;
    const float room = size.y - below - 2 * kMargin;
    // No thanks hangs under the counter's slot, so the column is centred without it.
    const float under = kUnder + st::kNoThanksSize.y;
    const float fixed =
        st::kRoomTitleHeight + kTitleGap + st::kBestPrizeSize.y + 2 * kGap + st::kCounterSlot;
    const float chest = std::clamp(
        std::min((size.x - 2 * kMargin) / 3, (room - fixed - under) / 3) - st::kChestGap * 2 / 3,
        st::kChestMin, st::kChestMax);
    const float step = chest + st::kChestGap;
    const float grid = 3 * step - st::kChestGap;
    // What is left goes one and a half shares above and below the column and one share into each
    // of its two gaps, keeping room for No thanks below.
    const float free = std::max(0.0f, room - fixed - grid);
    float spare = free / 5;
    if (1.5f * spare < under) spare = std::max(0.0f, (free - under) / 3.5f);

    float y = kMargin + 1.5f * spare;
    Place(*title, y, {1000, st::kRoomTitleHeight});
    y += st::kRoomTitleHeight + kTitleGap;
    Place(*best, y, st::kBestPrizeSize);
    y += st::kBestPrizeSize.y + kGap + spare;
    Place(*picks, y, {grid, grid});
    for (std::size_t i = 0; i < picks->childCount(); ++i) {
      const int col = static_cast<int>(i) % 3, row = static_cast<int>(i) / 3;
      PlaceUI(picks->child(i), {0.5f, 1},
              {static_cast<float>(col - 1) * step, -(static_cast<float>(row) * step + chest / 2)},
              {chest, chest});
    }
    y += grid + kGap + spare;
    Place(*buttons, y, {1000, st::kCounterSlot + under});
  }

  // Places `o` centred across the room, its top edge `top` reference pixels under the room's.
  static void Place(SceneObject& o, float top, Vec2 size) {
    PlaceUI(o, {0.5f, 1}, {0, -top - size.y / 2}, size);
  }

  Vec2 last_{-1, -1};
};

}  // namespace

void BuildChestRoom(SceneObject& room, int chestCount, MorePicks more, float below) {
  // Below the top panel's band.
  StretchUI(room).offsetMax.y = -st::kTopBand;
  room.AddComponent<Image>().color = st::kChestRoomBackground;
  room.AddComponent<Canvases::CanvasPicks>();
  auto& fit = room.AddComponent<ChestRoomFit>();
  fit.below = below;

  // Placed by the fit, as every part below.
  SceneObject& panel = room.AddChild("Panel");
  StretchUI(panel);
  SceneObject& title = panel.AddChild("Title");
  PlaceUI(title, {0.5f, 1}, {0, 0}, {1000, st::kRoomTitleHeight});
  AddText(title, "Open the chests", theme::kTextLarge);
  // The best prize on a plate with a gem, so it reads as what the chests may hold.
  SceneObject& best = panel.AddChild("BestPrize");
  PlaceUI(best, {0.5f, 1}, {0, 0}, st::kBestPrizeSize);
  AddImage(best, st::kBestPrizePlate, ImageShape::RoundedRect, st::kBestPrizeSize.y / 2);
  AddText(best, "Best prize:0", theme::kTextMedium, theme::kGold);
  AddIcon(best, "Gem", "gem", {0, 0.5f}, {60, 0}, 64, theme::kCyan);

  SceneObject& chests = panel.AddChild("Picks");
  PlaceUI(chests, {0.5f, 1}, {0, 0}, {3 * st::kChestSize.x, 3 * st::kChestSize.y});
  for (int i = 0; i < chestCount; ++i)
    BuildChest(chests.AddChild("Chest" + std::to_string(i)), {0, 0});

  SceneObject& buttons = panel.AddChild("Buttons");
  PlaceUI(buttons, {0.5f, 1}, {0, 0}, {1000, 250});
  // The counter, the Double button and Continue share the slot under the chests: the room shows
  // one of them at a time.
  const float slot = st::kCounterSlot / 2;
  SceneObject& counter = buttons.AddChild("PicksLeft");
  PlaceUI(counter, {0.5f, 1}, {0, -slot}, st::kCounterSize);
  AddImage(counter, theme::kPanelLight, ImageShape::RoundedRect, st::kCounterSize.y / 2);
  AddText(counter, "0 Picks left", theme::kTextMedium);
  AddIcon(counter, "Icon", "chest", {0, 0.5f}, {70, 0}, 70, st::kChestWood);

  SceneObject& cont = buttons.AddChild("Continue");
  PlaceUI(cont, {0.5f, 1}, {0, -slot}, {560, st::kCounterSlot});
  SceneObject& contButton = cont.AddChild("Button");
  StretchUI(contButton);
  MakeCaptionButton(contButton, st::kContinueButton, "Continue");

  SceneObject& noThanks = buttons.AddChild("NoThanks");
  PlaceUI(noThanks, {0.5f, 0}, {0, st::kNoThanksSize.y / 2}, st::kNoThanksSize);
  SceneObject& noThanksButton = noThanks.AddChild("Button");
  StretchUI(noThanksButton);
  MakeCaptionButton(noThanksButton, st::kNoThanksButton, "No thanks");

  SceneObject& dbl = buttons.AddChild("Double");
  PlaceUI(dbl, {0.5f, 1}, {0, -slot}, {560, st::kCounterSlot});
  MakeCaptionButton(dbl, st::kDoubleButton, "More picks");

  fit.title = &title;
  fit.best = &best;
  fit.picks = &chests;
  fit.buttons = &buttons;

  if (more == MorePicks::NotOffered) return;
  auto& offer = room.AddComponent<DoubleOfferView>();
  offer.counter = &counter;
  offer.continueGroup = &cont;
  offer.doubleButton = &dbl;
}

}  // namespace scenes
