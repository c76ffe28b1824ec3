// The store's owner in the game: it sells block skins for gems. A skin is a colour for each kind of
// piece and a finish (the shape the squares are drawn with). The first skin is owned and selected
// from the start; the others cost gems, or are earned by reaching a level. The shop renders the
// store from what the player owns and can afford, takes the price of a purchase from the gem
// balance, and applies the selected skin at once to every piece: it recolours the pieces' shared
// materials and dresses each piece in the finish, pieces made later included (through Dress).
// Owned and selected skins are kept in the preferences store under "_ownedSkins" (one bit per
// skin) and "_selectedSkin" (its position).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/life.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/scene_object.h"

namespace Canvases {
class Store;
class StoreItem;
class TopPanel;
}  // namespace Canvases

struct BlockSkin {
  std::string name;
  // Gems to pay; 0 with unlockLevel 0 means free.
  std::int32_t price = 0;
  // Above 0: not sold, but owned once the player's level reaches it.
  std::int32_t unlockLevel = 0;
  std::string challengeText;
  // One colour per piece material, in the order of the shop's pieceMaterials.
  std::vector<platform::Color> colors;
  platform::MeshKind finish = platform::MeshKind::RoundedBox;
};

class SkinShop : public platform::Component {
 public:
  // The owned bits hold at most this many skins.
  static constexpr std::size_t kMaxSkins = 31;

  // Set by scene data. Store item i sells skins[i].
  std::vector<BlockSkin> skins;
  platform::Ref<Canvases::Store> store;
  // Shows the balance after a purchase, when it is up.
  platform::Ref<Canvases::TopPanel> topPanel;
  // The materials every piece is drawn with, one per kind, shared by all pieces.
  std::vector<platform::MaterialPtr> pieceMaterials;

  bool IsOwned(std::size_t skin) const;
  std::size_t Selected() const { return selected_; }

  // Renders the store: what is owned, what the balance covers, which skin is selected, and a lock
  // on challenge skins not yet earned. Grants the challenge skins whose level has been reached.
  void Open();
  // Makes an owned skin the selected one: saved, and applied to every piece at once. A skin not
  // owned is ignored.
  void Select(std::size_t skin);
  // Puts the selected finish on every mesh of `piece` drawn with a piece material.
  void Dress(platform::SceneObject& piece) const;

  std::string_view Kind() const override { return "SkinShop"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  // Reads the saved skins and applies the selected one before any piece is made.
  void Awake() override;
  // Hooks the store, whose items are found on its creation, and hides it.
  void Start() override;

 private:
  // A purchase: granted when the item sells a skin for gems and the balance covers its price.
  void OnBuyRequested(Canvases::StoreItem& item);
  void GrantReachedChallenges();
  void Apply();
  int IndexOf(const Canvases::StoreItem& item) const;
  std::uint32_t AllKnown() const;

  std::uint32_t owned_ = 1;
  std::size_t selected_ = 0;
};
