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
  BuildStore(storeObject, ShowcaseStoreItems());
  auto* store = storeObject.GetComponent<Canvases::Store>();

  SceneObject& roomObject = CanvasRoot(scene, "ChestRoomCanvas", 2).AddChild("ChestRoom");
  BuildChestRoom(roomObject);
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
  SceneObject& bar = CanvasRoot(scene, "ShowcaseBar", 3).AddChild("Bar");
  PlaceUI(bar, {0.5f, 0}, {0, st::kBarHeight / 2}, {1080, st::kBarHeight});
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
  constexpr float kSlot = 1080.0f / 6;
  for (int i = 0; i < 6; ++i) {
    const BarButton& b = buttons[i];
    SceneObject& o = bar.AddChild(b.name);
    PlaceUI(o, {0, 0.5f}, {kSlot * (static_cast<float>(i) + 0.5f), 0},
            {kSlot - 14, st::kBarHeight - 24});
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
  }
  if (room) {
    room->OnContinueButtonClicked.AddListener(On(room, &HideAtOnce<Canvases::CanvasPicks>));
    room->OnNoThanksButtonClicked.AddListener(On(room, &HideAtOnce<Canvases::CanvasPicks>));
  }
}

}  // namespace scenes
