/*
 * Finds one component of each screen type below the canvas, keeps it in a Ref and then switches it
 * off. A screen that is not found is logged and leaves an empty Ref, which hiding and describing
 * both accept. The lookups all come before the first Hide, because the search sees active objects
 * only and a screen hidden early could drop out of a later search.
 */
#include "screens/canvas.h"

#include <string>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"
#include "screens/game.h"
#include "screens/game_over.h"
#include "screens/level_complete.h"
#include "screens/main_menu.h"
#include "screens/top_panel.h"

namespace Canvases {

namespace {

template <class T>
T* FindScreen(const Canvas& canvas, std::string_view kind) {
  T* screen = canvas.object().GetComponentInChildren<T>();
  if (!screen)
    canvas.engine().debug().Log("Canvas on \"" + canvas.object().Path() + "\": no active " +
                                std::string(kind) + " below it");
  return screen;
}

template <class T>
void Hide(const platform::Ref<T>& screen) {
  if (T* s = screen.get()) s->object().SetActive(false);
}

// A screen that is absent is written as null instead of being skipped, so the output has the same
// five keys either way.
template <class T>
void DescribeScreen(platform::JsonWriter& out, std::string_view key,
                    const platform::Ref<T>& screen) {
  if (T* s = screen.get())
    out.Field(key, s->object().Path());
  else
    out.Key(key).Null();
}

}  // namespace

void Canvas::Awake() {
  mainMenu = FindScreen<MainMenu>(*this, "MainMenu");
  levelComplete = FindScreen<LevelComplete>(*this, "LevelComplete");
  gameOver = FindScreen<GameOver>(*this, "GameOver");
  game = FindScreen<Game>(*this, "Game");
  topPanel = FindScreen<TopPanel>(*this, "TopPanel");
  // Every screen stays hidden from now on until something renders it.
  Hide(mainMenu);
  Hide(levelComplete);
  Hide(gameOver);
  Hide(game);
  Hide(topPanel);
}

void Canvas::Describe(platform::JsonWriter& out) const {
  DescribeScreen(out, "mainMenu", mainMenu);
  DescribeScreen(out, "levelComplete", levelComplete);
  DescribeScreen(out, "gameOver", gameOver);
  DescribeScreen(out, "game", game);
  DescribeScreen(out, "topPanel", topPanel);
}

}  // namespace Canvases
