// A fresh engine holding the game's screen set, built with the same scene data as the game, and
// the means to drive it the way a player does: clicks at the centre of a button, frames stepped
// by hand on the engine clock, and a log of the events raised.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/ui.h"
#include "scenes/screens_canvas.h"
#include "screens/canvas.h"
#include "screens/events.h"
#include "screens/game.h"
#include "screens/game_over.h"
#include "screens/level_complete.h"
#include "screens/main_menu.h"
#include "screens/top_panel.h"
#include "tests/platform/pointer_driver.h"
#include "tests/platform/quiet_config.h"

namespace screens_test {

inline constexpr float kFrame = 1.0f / 60;

using test_engine::QuietConfig;

struct ScreensFixture : ::testing::Test {
  platform::Engine engine{QuietConfig()};
  platform::SceneObject& set = scenes::BuildScreens(engine.scene());
  Canvases::Canvas& canvas = *set.GetComponent<Canvases::Canvas>();
  std::vector<std::string> events;

  Canvases::MainMenu& menu() { return *canvas.mainMenu.get(); }
  Canvases::Game& hud() { return *canvas.game.get(); }
  Canvases::TopPanel& top() { return *canvas.topPanel.get(); }
  Canvases::GameOver& over() { return *canvas.gameOver.get(); }
  Canvases::LevelComplete& complete() { return *canvas.levelComplete.get(); }

  // The object at `path` below a screen; fails the test when the scene data lacks it.
  platform::SceneObject& At(const platform::Component& screen, const std::string& path) {
    platform::SceneObject* o = screen.object().FindPath(path);
    if (!o) ADD_FAILURE() << "no " << path << " below " << screen.object().Path();
    return o ? *o : screen.object();
  }
  std::string TextAt(const platform::Component& screen, const std::string& path) {
    auto* text = At(screen, path).GetComponent<platform::Text>();
    return text ? text->text : "<no text>";
  }
  // Visible: the object and every parent up to the root are active.
  bool Visible(const platform::Component& screen, const std::string& path) {
    return At(screen, path).activeInHierarchy();
  }
  bool ShownSelf(const platform::Component& screen, const std::string& path) {
    return At(screen, path).activeSelf();
  }
  float FillAt(const platform::Component& screen, const std::string& path) {
    auto* image = At(screen, path).GetComponent<platform::Image>();
    return image ? image->fillAmount() : -1;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  // A tap (press and release in one frame) at the centre of the object's rectangle.
  void Click(platform::SceneObject& button) {
    pointer_driver::Tap(engine, pointer_driver::CentreOf(button), kFrame);
  }
  void Click(const platform::Component& screen, const std::string& path) {
    Click(At(screen, path));
  }

  void Record(platform::Event<>& event, std::string name) {
    event.AddListener([this, name] { events.push_back(name); });
  }
  void Record(IntEvent& event, std::string name) {
    event.AddListener(
        [this, name](int n) { events.push_back(name + "(" + std::to_string(n) + ")"); });
  }
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> out;
    out.swap(events);
    return out;
  }
  const std::vector<std::string>& Log() { return engine.debug().lines(); }
};

}  // namespace screens_test
