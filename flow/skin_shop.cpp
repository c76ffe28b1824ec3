/*
 * Keeps which skins the player owns and which one is selected, saves both, and puts the selected
 * one on the scene's pieces. One index ties everything together: skin i is skins[i], store item i
 * and bit i of owned_. Awake restores the state before Start hooks the store's events; from then
 * on a purchase marks the skin as owned and the item's selection leads to Select, which saves and
 * applies it.
 */
#include "flow/skin_shop.h"

#include <algorithm>
#include <string>

#include "flow/economy_manager.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/preferences.h"
#include "screens/options.h"
#include "screens/store.h"
#include "screens/store_item.h"
#include "screens/top_panel.h"

namespace {

constexpr save_keys::Key kOwned = save_keys::kOwnedSkins;
constexpr save_keys::Key kSelected = save_keys::kSelectedSkin;

// Skin 0 is 1 and skin 3 is 8. The index must stay below 32, since a shift by the full width or
// more is undefined.
std::uint32_t Bit(std::size_t skin) {
  return std::uint32_t{1} << skin;
}

int TotalGems() {
  return EconomyManager::instance ? EconomyManager::instance->GetTotalGems() : 0;
}

int Level() {
  return EconomyManager::instance ? EconomyManager::instance->GetLevel() : 1;
}

const char* Flag(bool value) {
  return value ? "true" : "false";
}

}  // namespace

// A mask with one bit per skin: four skins give 15. The lower clamp keeps the first skin known
// even with an empty list; the upper one keeps the mask within a positive int, the type it is
// saved as.
std::uint32_t SkinShop::AllKnown() const {
  const std::size_t n = std::clamp<std::size_t>(skins.size(), 1, kMaxSkins);
  return static_cast<std::uint32_t>((std::uint64_t{1} << n) - 1);
}

bool SkinShop::IsOwned(std::size_t skin) const {
  return skin < kMaxSkins && (owned_ & Bit(skin)) != 0;
}

void SkinShop::Awake() {
  platform::Preferences& prefs = engine().prefs();
  // A damaged value is reported and read as its default, as the economy's keys are; nothing is
  // written until the player changes something.
  const int ownedValue = prefs.GetInt(kOwned.name, kOwned.absent);
  const auto ownedBits = static_cast<std::uint32_t>(ownedValue);
  // With four skins, 5 (the first and third) is accepted, 4 lacks the first skin, and 17 has a bit
  // that belongs to no skin.
  if (ownedValue >= 0 && (ownedBits & 1) != 0 && (ownedBits & ~AllKnown()) == 0) {
    owned_ = ownedBits;
  } else {
    engine().debug().Log("SkinShop: \"" + std::string(kOwned.name) +
                         "\" = " + std::to_string(ownedValue) + " is not a set of the " +
                         std::to_string(skins.size()) + " skins (the first one included); read " +
                         "as " + std::to_string(kOwned.absent));
    owned_ = 1;
  }
  const int selectedValue = prefs.GetInt(kSelected.name, kSelected.absent);
  // Needs owned_ settled above, because IsOwned reads it. The sign is tested before the cast,
  // which would turn -1 into a huge index. The max lets index 0 pass without a log entry when
  // there are no skins.
  if (selectedValue >= 0 && IsOwned(static_cast<std::size_t>(selectedValue)) &&
      static_cast<std::size_t>(selectedValue) < std::max<std::size_t>(skins.size(), 1)) {
    selected_ = static_cast<std::size_t>(selectedValue);
  } else {
    engine().debug().Log("SkinShop: \"" + std::string(kSelected.name) +
                         "\" = " + std::to_string(selectedValue) +
                         " is not an owned skin; read as " + std::to_string(kSelected.absent));
    selected_ = 0;
  }
  Apply();
}

void SkinShop::Start() {
  Canvases::Store* s = store.get();
  if (!s) return;
  const platform::LifeHandle self = platform::LifeOf(*this);
  s->OnItemBoughtRequest.AddListener(self,
                                     [this](Canvases::StoreItem& item) { OnBuyRequested(item); });
  // Each listener keeps the Ref and asks it for the item again when called, and drops an item that
  // has no skin.
  for (const platform::Ref<Canvases::StoreItem>& ref : s->GetItems())
    if (Canvases::StoreItem* item = ref.get())
      item->OnItemSelected.AddListener(self, [this, ref] {
        if (Canvases::StoreItem* x = ref.get())
          if (const int i = IndexOf(*x); i >= 0) Select(static_cast<std::size_t>(i));
      });
  // Found its items on its creation; hidden until Open.
  s->object().SetActive(false);
}

// Finds the item by its address. The search stops at the shorter of the two lists, so a result
// other than -1 is a valid index into skins.
int SkinShop::IndexOf(const Canvases::StoreItem& item) const {
  const Canvases::Store* s = store.get();
  if (!s) return -1;
  const auto& items = s->GetItems();
  for (std::size_t i = 0; i < items.size() && i < skins.size(); ++i)
    if (items[i].get() == &item) return static_cast<int>(i);
  return -1;
}

// Bits are only added here, so a skin once earned stays owned whatever the level does later.
// Preferences are written only when something new was earned.
void SkinShop::GrantReachedChallenges() {
  std::uint32_t owned = owned_;
  for (std::size_t i = 0; i < skins.size() && i < kMaxSkins; ++i)
    if (skins[i].unlockLevel > 0 && Level() >= skins[i].unlockLevel) owned |= Bit(i);
  if (owned == owned_) return;
  owned_ = owned;
  engine().prefs().SetInt(kOwned.name, static_cast<int>(owned_));
}

void SkinShop::Open() {
  GrantReachedChallenges();
  Canvases::Store* s = store.get();
  if (!s) return;
  // A focus left from an earlier visit would point the buy button at a cell no longer shown as
  // chosen.
  for (const platform::Ref<Canvases::StoreItem>& ref : s->GetItems())
    if (Canvases::StoreItem* item = ref.get(); item && item->isFocused) item->UnFocus();
  std::vector<Canvases::Options> maps;
  // The options must stand in skin order, one per skin, to match the store's items. A challenge
  // skin not yet earned is never offered for gems, whatever its price; a gem skin at 50 is
  // available from a balance of exactly 50.
  for (std::size_t i = 0; i < skins.size(); ++i) {
    const BlockSkin& skin = skins[i];
    const bool owned = IsOwned(i);
    const bool locked = skin.unlockLevel > 0 && !owned;
    maps.push_back({{"isBought", Flag(owned)},
                    {"isAvailable", Flag(!owned && !locked && TotalGems() >= skin.price)},
                    {"isSelected", Flag(i == selected_)},
                    {"isUnlocked", Flag(locked)}});
  }
  s->Render(maps);
}

void SkinShop::OnBuyRequested(Canvases::StoreItem& item) {
  const int index = IndexOf(item);
  if (index < 0) return;
  const auto i = static_cast<std::size_t>(index);
  const BlockSkin& skin = skins[i];
  // Only gem skins are sold, once, and only while the balance covers the price.
  if (IsOwned(i) || skin.unlockLevel > 0 || !EconomyManager::instance || TotalGems() < skin.price)
    return;
  EconomyManager::instance->RemoveFromtotalGems(skin.price);
  // The bit must be set before item.Bought() below: the selection that follows reaches Select,
  // which ignores a skin that isn't owned.
  owned_ |= Bit(i);
  engine().prefs().SetInt(kOwned.name, static_cast<int>(owned_));
  if (Canvases::TopPanel* panel = topPanel.get(); panel && panel->object().activeInHierarchy())
    panel->SetGems(TotalGems());
  // The item becomes the selected, owned one; its selection reaches Select.
  item.Bought();
  // The lower balance may no longer cover the other prices.
  Open();
}

// Choosing the current skin again returns early, so it costs no save and no walk through the
// scene.
void SkinShop::Select(std::size_t skin) {
  if (!IsOwned(skin) || skin >= skins.size() || skin == selected_) return;
  selected_ = skin;
  engine().prefs().SetInt(kSelected.name, static_cast<int>(selected_));
  Apply();
}

// Colours need one assignment per material because the pieces share them; the finish belongs to
// each mesh, so every root of the scene is walked. If a skin has fewer colours than there are
// materials, the remaining materials keep theirs.
void SkinShop::Apply() {
  if (selected_ >= skins.size()) return;
  const BlockSkin& skin = skins[selected_];
  for (std::size_t k = 0; k < pieceMaterials.size() && k < skin.colors.size(); ++k)
    if (pieceMaterials[k]) pieceMaterials[k]->color = skin.colors[k];
  platform::Scene& scene = engine().scene();
  for (std::size_t r = 0; r < scene.rootCount(); ++r) Dress(scene.root(r));
}

// Picks meshes by the material object they use, not by its colour, so a mesh with some other
// material keeps its shape.
void SkinShop::Dress(platform::SceneObject& piece) const {
  if (selected_ >= skins.size()) return;
  const platform::MeshKind finish = skins[selected_].finish;
  for (platform::MeshRenderer* mesh : piece.GetComponentsInChildren<platform::MeshRenderer>(true))
    if (std::find(pieceMaterials.begin(), pieceMaterials.end(), mesh->material) !=
        pieceMaterials.end())
      mesh->mesh = finish;
}

void SkinShop::Describe(platform::JsonWriter& out) const {
  out.Field("ownedSkins", static_cast<int>(owned_));
  out.Field("selectedSkin", static_cast<int>(selected_));
  if (selected_ < skins.size()) out.Field("skin", skins[selected_].name);
}
