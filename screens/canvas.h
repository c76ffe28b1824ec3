// The screen set: finds the five game screens among its own object and that object's descendants
// when it is created, hides them, and from then on only refers to them. The game manager and the
// modes reach every screen through it. It does nothing per frame.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/life.h"

namespace Canvases {

class MainMenu;
class LevelComplete;
class GameOver;
class Game;
class TopPanel;

class Canvas : public platform::Component {
 public:
  platform::Ref<MainMenu> mainMenu;
  platform::Ref<LevelComplete> levelComplete;
  platform::Ref<GameOver> gameOver;
  platform::Ref<Game> game;
  platform::Ref<TopPanel> topPanel;

  std::string_view Kind() const override { return "Canvas"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  // The lookup sees active objects only: the screens must be active in the scene data.
  void Awake() override;
};

}  // namespace Canvases
