#include "scenes/showcase_store.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/life.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/common_widgets.h"
#include "scenes/showcase_theme.h"
#include "screens/spinner.h"
#include "screens/store.h"
#include "screens/store_item.h"

namespace scenes {

namespace {

using namespace platform;
namespace st = showcase_theme;

// A picture that lets presses through to the cell's button.
Image& AddPicture(SceneObject& o, Color color) {
  auto& image = o.AddComponent<Image>();
  image.color = color;
  image.raycastTarget = false;
  return image;
}

Color Dimmed(Color c) {
  return {c.r * 0.45f, c.g * 0.45f, c.b * 0.45f, c.a};
}

// Frames a cell while it is selected or focused. A view of the item's flags, read every frame, so
// the frame follows every way the flags change (clicks, renders, purchases).
class CellStateView : public Component {
 public:
  Ref<Canvases::StoreItem> item;
  Ref<SceneObject> selectedFrame, focusedFrame;
  std::string_view Kind() const override { return "CellStateView"; }

 protected:
  void Update() override {
    Canvases::StoreItem* it = item.get();
    if (!it) return;
    if (selectedFrame) selectedFrame->SetActive(it->isSelected);
    if (focusedFrame) focusedFrame->SetActive(it->isFocused && !it->isSelected);
  }
};

// Lays the store out for the screen it is shown on: the title row at the top, the action buttons
// at the bottom, and between them the preview of the chosen item as large as the height allows
// with the item cells under it; on a wide screen the preview stands at the left and the cells and
// buttons at the right. Runs again whenever the store's size changes.
class StoreFit : public Component {
 public:
  Ref<SceneObject> close, preview, items, buttons, inUse;
  float below = 0;  // reference pixels kept clear at the bottom
  std::string_view Kind() const override { return "StoreFit"; }

 protected:
  void Awake() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit() {
    if (!close || !preview || !items || !buttons) return;
    const auto changed = ChangedReferenceSize(object(), last_);
    if (!changed) return;
    const Vec2 size = *changed;

    UIRect& itemsRect = *items->GetComponent<UIRect>();
    const Vec2 grid{itemsRect.offsetMax.x - itemsRect.offsetMin.x,
                    itemsRect.offsetMax.y - itemsRect.offsetMin.y};
    // Reference pixels down from the store's top edge.
    const float top = st::kPreviewTop;
    const float bottom = size.y - below - st::kStoreBottom;
    const float room = bottom - top;
    const bool side = size.x >= st::kSideBySideWidth;
    float previewHeight, previewWidth, previewX = 0, columnX = 0;
    float previewTop = top, gridTop, buttonsTop;
    if (side) {
      // The preview fills the left column's height; the cells and buttons stand in the middle of
      // the right one.
      previewHeight = std::max(room, st::kPreviewSize.y);
      previewWidth =
          std::clamp(size.x - grid.x - 4 * st::kStoreGap, st::kPreviewSize.x, previewHeight);
      const float width = previewWidth + 2 * st::kStoreGap + grid.x;
      previewX = -width / 2 + previewWidth / 2;
      columnX = width / 2 - grid.x / 2;
      const float column = grid.y + st::kStoreGap + st::kButtonsHeight;
      gridTop = top + (room - column) / 2;
      buttonsTop = gridTop + grid.y + st::kStoreGap;
    } else {
      // The preview takes what the cells and buttons leave; beyond its largest size the rest
      // goes evenly around the parts.
      const float fixed = grid.y + st::kButtonsHeight + 2 * st::kStoreGap;
      previewHeight = std::clamp(room - fixed, st::kPreviewSize.y, st::kPreviewMax);
      previewWidth = std::clamp(previewHeight * 1.1f, st::kPreviewSize.x,
                                std::min(st::kPreviewMax, size.x - 2 * st::kStoreGap));
      const float spare = std::max(0.0f, room - fixed - previewHeight) / 4;
      previewTop = top + spare;
      gridTop = previewTop + previewHeight + st::kStoreGap + spare;
      buttonsTop = gridTop + grid.y + st::kStoreGap + spare;
    }
    Place(*preview, {previewX, previewTop}, {previewWidth, previewHeight});
    Place(*items, {columnX, gridTop}, grid);
    Place(*buttons, {columnX, buttonsTop}, {1000, st::kButtonsHeight});
    if (inUse) Place(*inUse, {columnX, buttonsTop}, {1000, st::kButtonsHeight});
    // The close button at the right end of the title row, beside the cells however wide the
    // screen is.
    const float closeX = side ? -previewX + previewWidth / 2 - 55 : st::kColumnWidth / 2 - 90;
    Place(*close, {std::min(closeX, size.x / 2 - 70), 5}, {110, 110});
  }

  // Places `o` by its top edge's middle, `at` reference pixels from the store's top middle.
  static void Place(SceneObject& o, Vec2 at, Vec2 size) {
    PlaceUI(o, {0.5f, 1}, {at.x, -at.y - size.y / 2}, size);
  }

  Vec2 last_{-1, -1};
};

// Names the item whose model the preview shows, and, while no action button is up because that
// item is owned and chosen, says so in the buttons' place. A view of the items' flags and the
// store's buttons: the rules stay in Canvases::Store.
class ChosenItemView : public Component {
 public:
  Ref<Text> name;
  Ref<SceneObject> inUse;
  std::vector<Ref<SceneObject>> actions;
  Ref<Canvases::StoreItem> shown;
  std::string_view Kind() const override { return "ChosenItemView"; }

 protected:
  void Update() override {
    const Canvases::StoreItem* item = shown.get();
    if (Text* label = name.get()) label->text = item ? item->itemName : std::string();
    if (!inUse) return;
    const bool asked = std::any_of(actions.begin(), actions.end(),
                                   [](const Ref<SceneObject>& a) { return a && a->activeSelf(); });
    inUse->SetActive(item && item->isBought && item->isSelected && !asked);
  }
};

// How the item is obtained, shown on the cell while it is not owned.
std::string OfferText(const StoreItemEntry& entry) {
  if (entry.watchAd) return "Watch ad";
  if (entry.completeChallenge) return "Challenge";
  return std::to_string(entry.price);
}

// The cell's picture of the skin: one square of its colour, or four small ones of a palette in
// the finish's outline (rounded blocks, plain boxes or balls).
void BuildSwatch(SceneObject& swatch, const StoreItemEntry& entry, bool dimmed) {
  PlaceUI(swatch, {0.5f, 1}, {0, -70}, {100, 100});
  if (entry.palette.empty()) {
    AddPicture(swatch, dimmed ? Dimmed(entry.skin) : entry.skin);
    return;
  }
  const ImageShape outline = entry.finish == MeshKind::Sphere ? ImageShape::Circle
                             : entry.finish == MeshKind::Box  ? ImageShape::Rect
                                                              : ImageShape::RoundedRect;
  for (std::size_t i = 0; i < 4; ++i) {
    const Color c = entry.palette[i % entry.palette.size()];
    SceneObject& square = swatch.AddChild("Square" + std::to_string(i));
    PlaceUI(square, {0.5f, 0.5f}, {i % 2 == 0 ? -25.f : 25.f, i < 2 ? 25.f : -25.f}, {46, 46});
    Image& picture = AddPicture(square, dimmed ? Dimmed(c) : c);
    picture.shape = outline;
    picture.cornerRadius = 10;
  }
}

void BuildCell(SceneObject& cell, const StoreItemEntry& entry, Vec2 centre) {
  PlaceUI(cell, {0.5f, 0.5f}, centre, st::kCellSize);
  auto& item = cell.AddComponent<Canvases::StoreItem>();
  item.itemName = entry.name;
  item.price = entry.price;
  item.watchAd = entry.watchAd;
  item.completeChallenge = entry.completeChallenge;
  item.challengeText = entry.challengeText;
  if (entry.model)
    item.item3D = entry.palette.empty() ? StoreItemModel(entry.name, entry.skin)
                                        : StoreItemModel(entry.name, entry.palette, entry.finish);

  SceneObject& selected = cell.AddChild("SelectedFrame");
  StretchUI(selected, -8);
  AddPicture(selected, st::kCellSelected);
  SceneObject& focused = cell.AddChild("FocusedFrame");
  StretchUI(focused, -8);
  AddPicture(focused, st::kCellFocused);

  SceneObject& unavailable = cell.AddChild("ImageUnavailable");
  StretchUI(unavailable);
  AddPicture(unavailable, st::kCellLocked);
  BuildSwatch(unavailable.AddChild("Swatch"), entry, true);
  SceneObject& offer = unavailable.AddChild("Offer");
  Text& offerText = AddText(offer, OfferText(entry), 34, theme::kGold);
  if (entry.watchAd || entry.completeChallenge) {
    PlaceUI(offer, {0.5f, 0}, {0, 30}, {170, 44});
  } else {
    // A price: a gem before the number, the pair centred on the cell for a three-digit price.
    PlaceUI(offer, {0.5f, 0}, {40, 30}, {96, 44});
    offerText.align = TextAlign::Left;
    AddIcon(offer, "Gem", "gem", {0, 0.5f}, {-22, 0}, 36, theme::kCyan);
  }

  SceneObject& owned = cell.AddChild("Image");
  StretchUI(owned);
  AddPicture(owned, st::kCellBackground);
  BuildSwatch(owned.AddChild("Swatch"), entry, false);

  SceneObject& name = cell.AddChild("Name");
  PlaceUI(name, {0.5f, 0}, {0, 74}, {170, 40});
  AddText(name, entry.name, 30);

  SceneObject& lock = cell.AddChild("LockIcon");
  PlaceUI(lock, {1, 1}, {-30, -30}, {48, 48});
  auto& lockImage = AddPicture(lock, theme::kGold);
  lockImage.shape = ImageShape::Icon;
  lockImage.icon = "lock";

  // Last, so it is the topmost target over the whole cell.
  SceneObject& button = cell.AddChild("Button");
  StretchUI(button);
  button.AddComponent<Image>().color = Color{0, 0, 0, 0};
  button.AddComponent<Button>();

  auto& view = cell.AddComponent<CellStateView>();
  view.item = &item;
  view.selectedFrame = &selected;
  view.focusedFrame = &focused;
  selected.SetActive(false);
  focused.SetActive(false);
}

// An action button below "Buttons": its own button, and its caption in the child "Text".
SceneObject& BuildActionButton(SceneObject& buttons, const char* name, Color color,
                               const char* icon, bool pressable = true) {
  SceneObject& o = buttons.AddChild(name);
  PlaceUI(o, {0.5f, 0.5f}, {0, 0}, st::kActionButtonSize);
  o.AddComponent<Image>().color = color;
  if (pressable) o.AddComponent<Button>();
  SceneObject& glyph = o.AddChild("Icon");
  PlaceUI(glyph, {0, 0.5f}, {80, 0}, {80, 80});
  auto& glyphImage = AddPicture(glyph, theme::kWhite);
  glyphImage.shape = ImageShape::Icon;
  glyphImage.icon = icon;
  // Right of the icon, so a long challenge text never runs over it.
  SceneObject& text = o.AddChild("Text");
  StretchUI(text);
  text.GetComponent<UIRect>()->offsetMin.x = 140;
  text.GetComponent<UIRect>()->offsetMax.x = -30;
  AddText(text, "", theme::kTextMedium);
  return o;
}

}  // namespace

std::vector<StoreItemEntry> ShowcaseStoreItems() {
  return {
      {"Classic", 0, false, false, "", theme::kBlue},
      {"Sunset", 0, false, false, "", theme::kOrange},
      {"Meadow", 0, false, false, "", theme::kGreen},
      {"Berry", 0, false, false, "", theme::kPink},
      {"Ember", 100, false, false, "", theme::kRed},
      {"Lagoon", 250, false, false, "", theme::kCyan},
      {"Royal", 500, false, false, "", theme::kPurple},
      {"Golden", 0, false, true, "Clear 50 lines", theme::kGold},
      {"Lime", 0, true, false, "", theme::kLime},
      {"Frost", 0, true, false, "", theme::kWhite},
  };
}

Template StoreItemModel(const std::string& name, Color skin) {
  // One material per item, shared by its blocks.
  MaterialPtr material = MakeMaterial("Skin " + name, skin);
  return [material](SceneObject& model) {
    model.SetLocalRotation(Quat::Euler(-20, 30, 0));
    model.AddComponent<Canvases::Spinner>();
    const Vec3 cells[] = {{-0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}};
    int i = 0;
    for (Vec3 at : cells) {
      SceneObject& block = model.AddChild("Block" + std::to_string(i++));
      block.SetLocalPosition(at);
      auto& mesh = block.AddComponent<MeshRenderer>();
      mesh.material = material;
      mesh.mesh = MeshKind::RoundedBox;
      mesh.size = {0.94f, 0.94f, 0.94f};
    }
  };
}

Template StoreItemModel(const std::string& name, const std::vector<Color>& palette,
                        MeshKind finish) {
  std::vector<MaterialPtr> materials;
  for (std::size_t i = 0; i < 4 && !palette.empty(); ++i)
    materials.push_back(
        MakeMaterial("Skin " + name + " " + std::to_string(i), palette[i % palette.size()]));
  return [materials, finish](SceneObject& model) {
    model.SetLocalRotation(Quat::Euler(-20, 30, 0));
    model.AddComponent<Canvases::Spinner>();
    const Vec3 cells[] = {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}};
    for (std::size_t i = 0; i < materials.size(); ++i) {
      SceneObject& block = model.AddChild("Block" + std::to_string(i));
      block.SetLocalPosition(cells[i]);
      auto& mesh = block.AddComponent<MeshRenderer>();
      mesh.material = materials[i];
      mesh.mesh = finish;
      mesh.size = {0.94f, 0.94f, 0.94f};
    }
  };
}

void BuildStore(SceneObject& store, const std::vector<StoreItemEntry>& items,
                ChallengeLook challenge, float below) {
  // Below the top panel's band, which stays up over the store.
  StretchUI(store).offsetMax.y = -st::kTopBand;
  store.AddComponent<Image>().color = st::kStoreBackground;
  store.AddComponent<Canvases::Store>();
  auto& fit = store.AddComponent<StoreFit>();
  fit.below = below;

  SceneObject& title = store.AddChild("Title");
  PlaceUI(title, {0.5f, 1}, {0, -60}, {700, 110});
  AddText(title, "Store", theme::kTextLarge);

  // Placed by the fit, as every part below.
  SceneObject& preview = store.AddChild("3DItem");
  PlaceUI(preview, {0.5f, 1}, {0, 0}, st::kPreviewSize);
  AddPicture(preview, theme::kPanel);
  SceneObject& placeholder = preview.AddChild("ItemPrefab");
  StretchUI(placeholder, 20).offsetMax.y = -st::kPreviewNameBand;
  SceneObject& chosen = preview.AddChild("Name");
  PlaceUI(chosen, {0.5f, 1}, {0, -st::kPreviewNameBand / 2 - 10}, {560, st::kPreviewNameBand});
  Text& chosenName = AddText(chosen, "", theme::kTextMedium);

  SceneObject& cells = store.AddChild("Items");
  const float stepX = st::kCellSize.x + st::kCellGap;
  const float stepY = st::kCellSize.y + st::kCellGap;
  const int rows = (static_cast<int>(items.size()) + st::kCellColumns - 1) / st::kCellColumns;
  PlaceUI(cells, {0.5f, 1}, {0, 0},
          {stepX * st::kCellColumns - st::kCellGap,
           stepY * static_cast<float>(rows > 0 ? rows : 1) - st::kCellGap});
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int col = static_cast<int>(i) % st::kCellColumns;
    const int row = static_cast<int>(i) / st::kCellColumns;
    const Vec2 centre{(static_cast<float>(col) - (st::kCellColumns - 1) / 2.0f) * stepX,
                      ((static_cast<float>(rows) - 1) / 2.0f - static_cast<float>(row)) * stepY};
    BuildCell(cells.AddChild("Item" + std::to_string(i)), items[i], centre);
  }

  SceneObject& buttons = store.AddChild("Buttons");
  PlaceUI(buttons, {0.5f, 1}, {0, 0}, {1000, st::kButtonsHeight});
  SceneObject& buy = BuildActionButton(buttons, "BuyButton", st::kBuyButton, "gem");
  buy.AddComponent<CanvasGroup>();
  BuildActionButton(buttons, "AdButton", st::kAdButton, "video")
      .FindChild("Text")
      ->GetComponent<Text>()
      ->text = "Watch ad";
  // As a plate there is nothing to press: it only says what earns the item.
  if (challenge == ChallengeLook::Plate)
    BuildActionButton(buttons, "ChallengeButton", st::kChallengePlate, "lock", false);
  else
    BuildActionButton(buttons, "ChallengeButton", st::kChallengeButton, "trophy");

  // In the buttons' place while the shown item is the owned one in use.
  SceneObject& inUse = store.AddChild("InUse");
  PlaceUI(inUse, {0.5f, 1}, {0, 0}, {1000, st::kButtonsHeight});
  SceneObject& plate = Centred(inUse, "Plate", {0, 0}, st::kActionButtonSize);
  AddImage(plate, st::kInUsePlate, ImageShape::RoundedRect, theme::kButtonRadius);
  AddIcon(plate, "Icon", "check", {0, 0.5f}, {80, 0}, 80, theme::kGreen);
  SceneObject& inUseText = Stretched(plate, "Text");
  inUseText.GetComponent<UIRect>()->offsetMin.x = 140;
  inUseText.GetComponent<UIRect>()->offsetMax.x = -30;
  AddText(inUseText, "In use", theme::kTextMedium);
  inUse.SetActive(false);

  SceneObject& close = store.AddChild("CloseButton");
  PlaceUI(close, {0.5f, 1}, {st::kColumnWidth / 2 - 90, -60}, {110, 110});
  auto& closeImage = close.AddComponent<Image>();
  closeImage.color = st::kCloseButton;
  closeImage.shape = ImageShape::Circle;
  close.AddComponent<Button>();
  SceneObject& cross = close.AddChild("Icon");
  StretchUI(cross, 22);
  auto& crossImage = AddPicture(cross, theme::kWhite);
  crossImage.shape = ImageShape::Icon;
  crossImage.icon = "close";

  fit.close = &close;
  fit.preview = &preview;
  fit.items = &cells;
  fit.buttons = &buttons;
  fit.inUse = &inUse;

  auto& view = store.AddComponent<ChosenItemView>();
  view.name = &chosenName;
  view.inUse = &inUse;
  for (const char* action : {"BuyButton", "AdButton", "ChallengeButton"})
    view.actions.emplace_back(buttons.FindChild(action));
  for (std::size_t i = 0; i < cells.childCount(); ++i)
    if (auto* item = cells.child(i).GetComponent<Canvases::StoreItem>())
      item->OnItemClick.AddListener(LifeOf(view), [&view, item] { view.shown = item; });
}

}  // namespace scenes
