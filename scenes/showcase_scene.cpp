#include "scenes/showcase_scene.h"

#include <functional>
#include <string>

#include "platform/camera.h"
#include "platform/life.h"
#include "platform/ui.h"
#include "scenes/screens_canvas.h"
#include "scenes/showcase_chest_room.h"
#include "scenes/showcase_store.h"
#include "scenes/showcase_theme.h"
#include "screens/canvas_picks.h"
#include "screens/game.h"
#include "screens/game_over.h"
#include "screens/level_complete.h"
#include "screens/main_menu.h"
#include "screens/showcase_game_manager.h"
#include "screens/store.h"
#include "screens/store_item.h"

namespace scenes {

namespace {

using namespace platform;
namespace st = showcase_theme;

// A root UI canvas drawn (and clicked) above the canvases of lower order.
SceneObject& CanvasRoot(Scene& scene, const char* name, int sortOrder) {
  SceneObject& root = scene.CreateRoot(name);
  root.AddComponent<UICanvas>().sortOrder = sortOrder;
  return root;
}

// Calls `what` on the screen of kind T, if it still exists, from a listener.
template <class T>
std::function<void()> On(T* screen, void (*what)(T&)) {
  Ref<T> ref(screen);
  return [ref, what] {
    if (T* s = ref.get()) what(*s);
  };
}

template <class T>
void HideAtOnce(T& screen) {
  screen.Deactivate(0);
}

// The timed buttons' fill images run empty and a render does not refill them: each Win and Lose
// refills them first, so every showing counts down again.
void RefillGameOverTimers(Canvases::GameOver& screen) {
  if (Image* fill = screen.ctaButtonFill.get()) fill->SetFillAmount(1);
  if (Image* fill = screen.reviveButtonFill.get()) fill->SetFillAmount(1);
}
void RefillLevelCompleteTimers(Canvases::LevelComplete& screen) {
  if (Image* fill = screen.ctaButtonFill.get()) fill->SetFillAmount(1);
}

// The CTA offers to double the gems.
template <class T>
void DoubleGems(T& screen) {
  screen.SetGems(screen.gems * 2);
}

// The challenge button of the showcase counts the challenge as met: the focused item shown with
// it is granted, or the selected item's lock comes off.
void MeetChallenge(Canvases::Store& store) {
  Canvases::StoreItem* focused = nullptr;
  Canvases::StoreItem* selected = nullptr;
  for (const Ref<Canvases::StoreItem>& ref : store.GetItems()) {
    Canvases::StoreItem* item = ref.get();
    if (!item) continue;
    if (item->isFocused && !focused) focused = item;
    if (item->isSelected && !selected) selected = item;
  }
  if (focused)
    focused->Bought();
  else if (selected)
    selected->Render({{"isUnlocked", "false"}});
  if (SceneObject* button = store.challengeButton.get()) button->SetActive(false);
}

// The No-ads button shows a check mark once pressed (the showcase has no advertisements to take
// away); a second press clears it.
void BindNoAdsMark(Canvases::MainMenu& menu) {
  SceneObject* noAds = menu.object().FindPath("Settings/SettingsOpen/NoAds");
  if (!noAds) return;
  SceneObject& mark = noAds->AddChild("Done");
  PlaceUI(mark, {1, 1}, {-18, -18}, {64, 64});
  auto& badge = mark.AddComponent<Image>();
  badge.color = theme::kGreen;
  badge.shape = ImageShape::Circle;
  badge.raycastTarget = false;
  SceneObject& check = mark.AddChild("Icon");
  StretchUI(check, 10);
  auto& icon = check.AddComponent<Image>();
  icon.shape = ImageShape::Icon;
  icon.icon = "check";
  icon.raycastTarget = false;
  mark.SetActive(false);
  menu.NoAdsClicked.AddListener(LifeOf(mark), [&mark] { mark.SetActive(!mark.activeSelf()); });
}

struct BarButton {
  const char* name;
  const char* caption;
  void (Canvases::GameManager::*operation)();
};

}  // namespace

void BuildShowcase(Scene& scene) {
  SceneObject& cameraObject = scene.CreateRoot("Main Camera");
  cameraObject.SetLocalPosition({0, 0, -10});
  cameraObject.AddComponent<Camera>().backgroundColor = theme::kBackground;

  SceneObject& screens = BuildScreens(scene);
  // The screens are all active while the scene is built (the screen set hides them on creation),
  // so they can be found for the bindings below.
  auto* mainMenu = screens.GetComponentInChildren<Canvases::MainMenu>();
  auto* hud = screens.GetComponentInChildren<Canvases::Game>();
  auto* gameOver = screens.GetComponentInChildren<Canvases::GameOver>();
  auto* levelComplete = screens.GetComponentInChildren<Canvases::LevelComplete>();

  SceneObject& storeObject = CanvasRoot(scene, "StoreCanvas", 1).AddChild("Store");
  BuildStore(storeObject, ShowcaseStoreItems(), ChallengeLook::Button, st::kBarHeight);
  auto* store = storeObject.GetComponent<Canvases::Store>();

  SceneObject& roomObject = CanvasRoot(scene, "ChestRoomCanvas", 2).AddChild("ChestRoom");
  BuildChestRoom(roomObject, 9, MorePicks::Offered, st::kBarHeight);
  auto* room = roomObject.GetComponent<Canvases::CanvasPicks>();

  SceneObject& driverObject = scene.CreateRoot("Showcase");
  auto& driver = driverObject.AddComponent<Canvases::GameManager>();
  driver.canvasObject = &screens;
  driver.storeObject = &storeObject;
  driver.chestRoomObject = &roomObject;
  const LifeHandle driverLife = LifeOf(driver);
  auto call = [&driver, driverLife](void (Canvases::GameManager::*operation)()) {
    return [&driver, driverLife, operation] {
      if (driverLife.alive()) (driver.*operation)();
    };
  };

  // The bar of driver operations.
  // Along the whole bottom edge, its buttons sharing the width, so a wide screen widens them.
  SceneObject& bar = CanvasRoot(scene, "ShowcaseBar", 3).AddChild("Bar");
  UIRect& barRect = PlaceUI(bar, {0.5f, 0}, {0, st::kBarHeight / 2}, {0, st::kBarHeight});
  barRect.anchorMin.x = 0;
  barRect.anchorMax.x = 1;
  auto& barBackground = bar.AddComponent<Image>();
  barBackground.color = st::kBarBackground;
  barBackground.shape = ImageShape::Rect;
  barBackground.raycastTarget = false;
  const BarButton buttons[] = {
      {"MainMenu", "Menu", &Canvases::GameManager::MainMenu},
      {"StartGame", "Play", &Canvases::GameManager::StartGame},
      {"LevelComplete", "Win", &Canvases::GameManager::LevelComplete},
      {"GameOver", "Lose", &Canvases::GameManager::GameOver},
      {"ChestRoom", "Chests", &Canvases::GameManager::ChestRoom},
      {"Store", "Store", &Canvases::GameManager::Store},
  };
  constexpr int kSlots = 6;
  for (int i = 0; i < kSlots; ++i) {
    const BarButton& b = buttons[i];
    SceneObject& o = bar.AddChild(b.name);
    UIRect& slot = PlaceUI(o, {0, 0.5f}, {0, 0}, {0, st::kBarHeight - 24});
    slot.anchorMin.x = static_cast<float>(i) / kSlots;
    slot.anchorMax.x = static_cast<float>(i + 1) / kSlots;
    slot.offsetMin.x = st::kBarButtonGap / 2;
    slot.offsetMax.x = -st::kBarButtonGap / 2;
    o.AddComponent<Image>().color = st::kBarButton;
    auto& button = o.AddComponent<Button>();
    SceneObject& caption = o.AddChild("Text");
    StretchUI(caption);
    auto& text = caption.AddComponent<Text>();
    text.text = b.caption;
    text.fontSize = theme::kTextSmall;
    text.bold = true;
    // The store and the chest room lie over the five screens: every button but their own puts
    // them away first, so the screen it opens is seen.
    if (b.operation != &Canvases::GameManager::Store)
      button.onClick.AddListener(On(store, &HideAtOnce<Canvases::Store>));
    if (b.operation != &Canvases::GameManager::ChestRoom)
      button.onClick.AddListener(On(room, &HideAtOnce<Canvases::CanvasPicks>));
    if (b.operation == &Canvases::GameManager::GameOver)
      button.onClick.AddListener(On(gameOver, &RefillGameOverTimers));
    if (b.operation == &Canvases::GameManager::LevelComplete)
      button.onClick.AddListener(On(levelComplete, &RefillLevelCompleteTimers));
    if (b.operation == &Canvases::GameManager::MainMenu) {
      // Back to the menu from wherever the person is.
      button.onClick.AddListener(On(hud, &HideAtOnce<Canvases::Game>));
      button.onClick.AddListener(On(gameOver, &HideAtOnce<Canvases::GameOver>));
      button.onClick.AddListener(On(levelComplete, &HideAtOnce<Canvases::LevelComplete>));
    }
    button.onClick.AddListener(call(b.operation));
  }

  // Moving between the screens.
  if (mainMenu) {
    mainMenu->OnStartClicked.AddListener(call(&Canvases::GameManager::StartGame));
    mainMenu->OnStoreClicked.AddListener(call(&Canvases::GameManager::Store));
  }
  if (store) {
    store->OnCloseButtonClicked.AddListener(On(store, &HideAtOnce<Canvases::Store>));
    store->OnCloseButtonClicked.AddListener(call(&Canvases::GameManager::MainMenu));
    // Watching is taken as done: the item is granted, as a purchase is.
    store->OnItemWatchAdRequest.AddListener(LifeOf(*store),
                                            [](Canvases::StoreItem& item) { item.Bought(); });
    if (SceneObject* challenge = storeObject.FindPath("Buttons/ChallengeButton"))
      if (auto* b = challenge->GetComponent<Button>())
        b->onClick.AddListener(On(store, &MeetChallenge));
  }
  // What the buttons of the result screens do beyond Continue.
  if (gameOver) {
    gameOver->OnNoThanksButtonClicked.AddListener(On(gameOver, &HideAtOnce<Canvases::GameOver>));
    gameOver->OnCtaButtonClicked.AddListener(On(gameOver, &DoubleGems<Canvases::GameOver>));
  }
  if (levelComplete) {
    levelComplete->OnNoThanksButtonClicked.AddListener(
        On(levelComplete, &HideAtOnce<Canvases::LevelComplete>));
    levelComplete->OnCtaButtonClicked.AddListener(
        On(levelComplete, &DoubleGems<Canvases::LevelComplete>));
  }
  if (mainMenu) BindNoAdsMark(*mainMenu);
  if (room) {
    room->OnContinueButtonClicked.AddListener(On(room, &HideAtOnce<Canvases::CanvasPicks>));
    room->OnNoThanksButtonClicked.AddListener(On(room, &HideAtOnce<Canvases::CanvasPicks>));
  }
}

}  // namespace scenes
