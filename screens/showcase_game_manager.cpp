/*
 * Feeds fixed sample values to the game's screens. Start turns the three scene objects into typed
 * references, subscribes to the purchase and more-picks requests, hides the store and the chest
 * room and then brings up the main menu and the top panel. After that each screen operation stands
 * alone: it resolves its screen again at the moment of the call and does nothing when the
 * reference is empty.
 */
#include "screens/showcase_game_manager.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/json.h"
#include "screens/canvas.h"
#include "screens/canvas_picks.h"
#include "screens/game.h"
#include "screens/game_over.h"
#include "screens/level_complete.h"
#include "screens/main_menu.h"
#include "screens/options.h"
#include "screens/store.h"
#include "screens/store_item.h"
#include "screens/top_panel.h"

namespace Canvases {

namespace {

// The component of kind T on `holder`; a missing object or component is reported once.
template <class T>
T* Take(const GameManager& driver, const platform::Ref<platform::SceneObject>& holder,
        const char* field, const char* kind) {
  // The holder and the component are tested apart only for the message: an unset holder logs "is
  // not set", while a present one names its path and the missing kind. Both cases return null,
  // which is why each later use of canvas, store and chestRoom checks the reference first.
  platform::SceneObject* o = holder.get();
  T* found = o ? o->GetComponent<T>() : nullptr;
  if (!found)
    driver.engine().debug().Log(
        "Canvases::GameManager on \"" + driver.object().Path() + "\": " + field +
        (o ? " \"" + o->Path() + "\" has no " + kind : std::string(" is not set")));
  return found;
}

template <class T>
void Show(const platform::Ref<T>& screen) {
  if (T* s = screen.get()) s->object().SetActive(true);
}

void SetActive(const platform::Ref<platform::SceneObject>& object, bool active) {
  if (platform::SceneObject* o = object.get()) o->SetActive(active);
}

}  // namespace

void GameManager::Start() {
  // The class names carry their namespace because methods called Store, MainMenu, LevelComplete
  // and GameOver hide the classes of the same name inside GameManager; a bare Store here would
  // name the method.
  canvas = Take<Canvases::Canvas>(*this, canvasObject, "canvasObject", "Canvas");
  store = Take<Canvases::Store>(*this, storeObject, "storeObject", "Store");
  chestRoom = Take<Canvases::CanvasPicks>(*this, chestRoomObject, "chestRoomObject", "CanvasPicks");

  const platform::LifeHandle self = platform::LifeOf(*this);
  // Every purchase is granted at once: the showcase checks no price and no gems.
  if (Canvases::Store* s = store.get())
    s->OnItemBoughtRequest.AddListener(self, [](StoreItem& item) { item.Bought(); });
  // The listener looks the room up again when the request arrives instead of capturing the local
  // pointer, so a room that is gone by then is skipped.
  if (Canvases::CanvasPicks* room = chestRoom.get())
    room->OnMorePicksRequested.AddListener(self, [this] {
      if (Canvases::CanvasPicks* r = chestRoom.get()) r->GivePicks(3);
    });

  // The store comes back through Store(), whose Render call activates the object again.
  SetActive(storeObject, false);
  SetActive(chestRoomObject, false);
  // Without a canvas neither menu nor panel appears, but the two subscriptions above still stand
  // because the store and the chest room have holders of their own.
  if (Canvases::Canvas* c = canvas.get()) {
    Show(c->mainMenu);
    MainMenu();
    Show(c->topPanel);
    RenderTopPanel();
  }
}

// Values travel as text and the receiving screen parses them, so numbers and flags are written as
// strings here too.
void GameManager::MainMenu() {
  if (Canvases::Canvas* c = canvas.get())
    if (Canvases::MainMenu* menu = c->mainMenu.get())
      menu->Render({{"level", "5"}, {"showNotification", "true"}});
}

void GameManager::StartGame() {
  if (Canvases::Canvas* c = canvas.get())
    if (Canvases::Game* hud = c->game.get())
      hud->Render({{"Score", "5"}, {"progressLevel", "20"}, {"progressNextLevel", "21"}});
}

void GameManager::LevelComplete() {
  if (Canvases::Canvas* c = canvas.get())
    if (Canvases::LevelComplete* screen = c->levelComplete.get())
      screen->Render({{"CtaButtonTime", "5"},
                      {"Score", "9000"},
                      {"Gems", "2"},
                      {"progressStart", "0.5"},
                      {"progressEnd", "0.75"},
                      {"progressLevel", "20"},
                      {"progressNextLevel", "21"}});
}

void GameManager::GameOver() {
  if (Canvases::Canvas* c = canvas.get())
    if (Canvases::GameOver* screen = c->gameOver.get()) screen->Render({{"ReviveButtonTime", "5"}});
}

// Nine prizes: six of 20, two of 10 and one of 40, 180 in total.
void GameManager::ChestRoom() {
  // A fresh list every time: the room consumes the one it is given.
  std::vector<std::int32_t> prizes{20, 20, 20, 20, 20, 20, 10, 10, 40};
  if (Canvases::CanvasPicks* room = chestRoom.get()) room->Render(prizes, 3, true);
}

// Only the first map carries "isSelected", so rendering it raises the click and selection events
// that make the store show that item's model. Opening the store again also resets earlier
// purchases: an item bought from the fifth map is rendered as not bought, and it has already lost
// its selection by then, because the first item is rendered before it and takes the selection
// back.
void GameManager::Store() {
  if (Canvases::Canvas* c = canvas.get())
    if (Canvases::MainMenu* menu = c->mainMenu.get()) menu->object().SetActive(false);
  RenderTopPanel();
  // The three priced items are available: the driver grants every purchase without a gem check,
  // so a person can buy them with the buy button.
  if (Canvases::Store* s = store.get())
    s->Render({
        {{"isBought", "true"}, {"isSelected", "true"}},
        {{"isBought", "true"}},
        {{"isBought", "true"}},
        {{"isBought", "true"}},
        {{"isBought", "false"}, {"price", "100"}, {"isAvailable", "true"}},
        {{"isBought", "false"}, {"price", "100"}, {"isAvailable", "true"}},
        {{"isBought", "false"}, {"price", "100"}, {"isAvailable", "true"}},
        {{"isBought", "true"}, {"isUnlocked", "true"}},
        {{"isBought", "false"}, {"watchAd", "true"}},
        {{"isBought", "false"}, {"watchAd", "true"}},
    });
}

// Shared by Start and Store(). TopPanel::Render activates its own object, so the panel appears
// here even if it was hidden before.
void GameManager::RenderTopPanel() {
  if (Canvases::Canvas* c = canvas.get())
    if (Canvases::TopPanel* panel = c->topPanel.get())
      panel->Render({{"Gems", "5"}, {"HighScore", "205"}});
}

// Writes only whether each reference is set, so a failed lookup in Start shows up as false.
void GameManager::Describe(platform::JsonWriter& out) const {
  out.Field("canvas", static_cast<bool>(canvas));
  out.Field("store", static_cast<bool>(store));
  out.Field("chestRoom", static_cast<bool>(chestRoom));
}

}  // namespace Canvases
