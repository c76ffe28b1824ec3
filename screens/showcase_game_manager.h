// The showcase driver: opens every screen of the game, the store and the chest room with fixed
// sample values, without a game being played. Each screen has a public operation of its own for
// scene data to bind to a button; at start the driver shows the main menu and the top panel. It
// grants every purchase request at once and answers every request for more picks with three. It
// reads no saved progress and has no link to the game's own game manager.
#pragma once

#include "platform/component.h"
#include "platform/life.h"
#include "platform/scene_object.h"

namespace Canvases {

class Canvas;
class Store;
class CanvasPicks;

class GameManager : public platform::Component {
 public:
  // Set by scene data.
  platform::Ref<platform::SceneObject> canvasObject;
  platform::Ref<platform::SceneObject> storeObject;
  platform::Ref<platform::SceneObject> chestRoomObject;
  // Taken from the three objects at start.
  platform::Ref<Canvases::Canvas> canvas;
  platform::Ref<Canvases::Store> store;
  platform::Ref<Canvases::CanvasPicks> chestRoom;

  void MainMenu();
  void StartGame();
  void LevelComplete();
  void GameOver();
  void ChestRoom();
  // Hides the main menu, renders the top panel and opens the store with its ten sample maps
  // (the three priced items available).
  void Store();

  std::string_view Kind() const override { return "Canvases::GameManager"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Start() override;

 private:
  void RenderTopPanel();
};

}  // namespace Canvases
