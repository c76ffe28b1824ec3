#include "scenes/main_economy.h"

#include <algorithm>
#include <string>
#include <vector>

#include "effects/screen_entrance.h"
#include "flow/economy_manager.h"
#include "flow/level_rewards.h"
#include "flow/skin_shop.h"
#include "platform/engine.h"
#include "platform/life.h"
#include "platform/ui.h"
#include "scenes/board_templates.h"
#include "scenes/main_economy_theme.h"
#include "scenes/screens_main_menu.h"
#include "scenes/showcase_chest_room.h"
#include "scenes/showcase_store.h"
#include "screens/canvas_picks.h"
#include "screens/game_over.h"
#include "screens/level_complete.h"
#include "screens/main_menu.h"
#include "screens/store.h"
#include "screens/top_panel.h"

namespace scenes {

namespace {

using namespace platform;
namespace et = main_economy_theme;

// Fades the top panel in when it comes up over a result screen that has come in, over that
// screen's own entrance time, so the two arrive alike; elsewhere (the menu at start) it shows at
// once. On the panel's object, so it sees every showing, whoever renders the panel.
class PanelFadeIn : public Component {
 public:
  std::vector<Ref<SceneObject>> cards;
  PanelFadeIn() { WatchObject(); }
  std::string_view Kind() const override { return "PanelFadeIn"; }

 protected:
  void OnActivityChanged() override {
    duration_ = 0;
    if (object().activeInHierarchy() && !object().destroyed())
      for (const Ref<SceneObject>& card : cards)
        if (card && card->activeInHierarchy())
          if (const auto* entrance = card->GetComponent<ScreenEntrance>())
            duration_ = entrance->duration;
    elapsed_ = 0;
    Group().alpha = duration_ > 0 ? 0.0f : 1.0f;
  }

  void Update() override {
    if (duration_ <= 0) return;
    // Real time, like the screens' entrances.
    elapsed_ += engine().time().unscaledDeltaTime();
    const float share = std::min(elapsed_ / duration_, 1.0f);
    Group().alpha = share;
    if (share >= 1) duration_ = 0;
  }

 private:
  CanvasGroup& Group() {
    auto* group = object().GetComponent<CanvasGroup>();
    return group ? *group : object().AddComponent<CanvasGroup>();
  }
  float duration_ = 0;
  float elapsed_ = 0;
};

// Keeps the top panel up exactly while one of the screens it belongs to is: rendered with the
// best score and the balance each time it comes up. While up, the rewards and the shop keep its
// gems label current (the rewards by counting it up).
class TopPanelView : public Component {
 public:
  Ref<Canvases::TopPanel> panel;
  std::vector<Ref<SceneObject>> screens;
  std::string_view Kind() const override { return "TopPanelView"; }

  // `screen` is on its way out (Start on the menu, Continue on a result screen, each hiding its
  // screen a frame later): the panel goes at once, so it never lies over the head-up display.
  void Leave(SceneObject& screen) {
    leaving_.emplace_back(&screen);
    if (Canvases::TopPanel* p = panel.get()) p->object().SetActive(false);
  }

 protected:
  void Update() override {
    Canvases::TopPanel* p = panel.get();
    if (!p) return;
    std::erase_if(leaving_,
                  [](const Ref<SceneObject>& s) { return !s || !s->activeInHierarchy(); });
    bool wanted = false;
    for (const Ref<SceneObject>& screen : screens)
      wanted = wanted ||
               (screen && screen->activeInHierarchy() && !Leaving(*screen) && !Entering(*screen));
    // A screen still coming in leaves the head-up display uncovered meanwhile (the move that
    // decided the game is seen), unless something has shown the panel for it already.
    if (wanted == p->object().activeSelf() || (!wanted && AnyEntering())) return;
    if (!wanted) {
      p->object().SetActive(false);
      return;
    }
    const EconomyManager* economy = EconomyManager::instance;
    p->Render({{"HighScore", std::to_string(economy ? economy->GetHighScore() : 0)},
               {"Gems", std::to_string(economy ? economy->GetTotalGems() : 0)}});
  }

 private:
  static bool Entering(const SceneObject& screen) {
    const auto* entrance = screen.GetComponent<ScreenEntrance>();
    return entrance && entrance->entering();
  }
  bool AnyEntering() const {
    return std::any_of(screens.begin(), screens.end(), [](const Ref<SceneObject>& s) {
      return s && s->activeInHierarchy() && Entering(*s);
    });
  }
  bool Leaving(const SceneObject& screen) const {
    return std::any_of(leaving_.begin(), leaving_.end(),
                       [&screen](const Ref<SceneObject>& s) { return s.get() == &screen; });
  }
  std::vector<Ref<SceneObject>> leaving_;
};

std::vector<BlockSkin> Skins() {
  std::vector<BlockSkin> out;
  for (const et::SkinLook& look : et::Skins())
    out.push_back({look.name, look.price, look.unlockLevel, look.challengeText,
                   std::vector<Color>(std::begin(look.colors), std::end(look.colors)),
                   look.finish});
  return out;
}

std::vector<StoreItemEntry> StoreEntries(const std::vector<BlockSkin>& skins) {
  std::vector<StoreItemEntry> out;
  for (const BlockSkin& skin : skins) {
    StoreItemEntry entry;
    entry.name = skin.name;
    entry.price = skin.price;
    entry.completeChallenge = skin.unlockLevel > 0;
    entry.challengeText = skin.challengeText;
    entry.palette = skin.colors;
    entry.finish = skin.finish;
    out.push_back(entry);
  }
  return out;
}

// A root UI canvas drawn (and clicked) above the canvases of lower order.
SceneObject& CanvasRoot(Scene& scene, const char* name, int sortOrder) {
  SceneObject& root = scene.CreateRoot(name);
  root.AddComponent<UICanvas>().sortOrder = sortOrder;
  return root;
}

}  // namespace

PieceSkins BuildPieceSkins(Scene& scene) {
  auto& shop = scene.CreateRoot("SkinShop").AddComponent<SkinShop>();
  shop.skins = Skins();
  shop.pieceMaterials = PieceMaterials();
  PieceSkins out{&shop, {}};
  const Ref<SkinShop> ref(&shop);
  for (Template base : ShapeTemplates(shop.pieceMaterials))
    out.shapes.push_back([base, ref](SceneObject& piece) {
      base(piece);
      if (const SkinShop* s = ref.get()) s->Dress(piece);
    });
  return out;
}

void BuildGameEconomy(Scene& scene, SceneObject& canvas, SkinShop& shop,
                      const std::vector<Event<>*>& completions) {
  // The screens are all active while the scene is built (the screen set hides them on creation),
  // so they can be found for the bindings below.
  auto* menu = canvas.GetComponentInChildren<Canvases::MainMenu>();
  auto* levelComplete = canvas.GetComponentInChildren<Canvases::LevelComplete>();
  auto* gameOver = canvas.GetComponentInChildren<Canvases::GameOver>();
  auto* topPanel = canvas.GetComponentInChildren<Canvases::TopPanel>();

  SceneObject& storeObject = CanvasRoot(scene, "StoreCanvas", 1).AddChild("Store");
  BuildStore(storeObject, StoreEntries(shop.skins), ChallengeLook::Plate);
  auto& store = *storeObject.GetComponent<Canvases::Store>();
  shop.store = &store;
  shop.topPanel = topPanel;
  store.OnCloseButtonClicked.AddListener(LifeOf(store), [&store] { store.Deactivate(0); });

  SceneObject& roomObject = CanvasRoot(scene, "ChestRoomCanvas", 2).AddChild("ChestRoom");
  BuildChestRoom(roomObject, 9, MorePicks::NotOffered);

  auto& rewards = scene.CreateRoot("LevelRewards").AddComponent<LevelRewards>();
  rewards.levelComplete = levelComplete;
  rewards.topPanel = topPanel;
  rewards.chestRoom = roomObject.GetComponent<Canvases::CanvasPicks>();
  rewards.chestPrizes = et::kChestPrizes;
  rewards.chestPicks = et::kChestPicks;
  for (Event<>* completed : completions)
    if (completed)
      completed->AddListener(LifeOf(rewards), [&rewards] { rewards.OnLevelCompleted(); });

  if (menu) {
    menu->OnStoreClicked.AddListener(LifeOf(shop), [&shop] { shop.Open(); });
    // No advertisements, so nothing to take away.
    HideSettingsEntry(menu->object(), "NoAds");
  }

  auto& view = canvas.AddComponent<TopPanelView>();
  view.panel = topPanel;
  for (Component* screen : std::vector<Component*>{menu, levelComplete, gameOver})
    if (screen) view.screens.emplace_back(&screen->object());
  const LifeHandle viewLife = LifeOf(view);
  if (menu)
    menu->OnStartClicked.AddListener(viewLife, [&view, menu] { view.Leave(menu->object()); });
  if (levelComplete)
    levelComplete->OnContinueButtonClicked.AddListener(
        viewLife, [&view, levelComplete] { view.Leave(levelComplete->object()); });
  if (gameOver)
    gameOver->OnContinueButtonClicked.AddListener(
        viewLife, [&view, gameOver] { view.Leave(gameOver->object()); });
  view.screens.emplace_back(&storeObject);
  view.screens.emplace_back(&roomObject);
  if (Canvases::TopPanel* p = topPanel) {
    auto& fade = p->object().AddComponent<PanelFadeIn>();
    for (Component* card : std::vector<Component*>{levelComplete, gameOver})
      if (card) fade.cards.emplace_back(&card->object());
  }
}

}  // namespace scenes
