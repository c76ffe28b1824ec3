// Keys that press a button of the scene, for playing at a desk: the key clicks the button at a
// scene path, through the button's own click event, only where a press on it would reach it. The
// one table of such keys is here.
#pragma once

#include <SDL.h>

#include <string_view>

namespace platform {
class Engine;
}

namespace app {

struct KeyButton {
  SDL_Keycode key;
  const char* path;  // scene path of the button
  const char* what;  // what pressing it does, for the help text
};

// A key may stand for buttons in several scenes: the first that can be clicked is.
inline constexpr KeyButton kKeyButtons[] = {
    {SDLK_t, "Canvas/MainMenu/Theme", "next colour theme"},
    {SDLK_t, "Canvas/NextColor", "next colour theme (Effects scene)"},
};

// Clicks the button at `path` when a press could reach it (active, enabled, interactable and on
// top at its centre); false otherwise.
bool ClickButtonAt(platform::Engine& engine, std::string_view path);
// Clicks the first button the key stands for that can be clicked; false for a key that is not in
// the table.
bool PressKeyButton(platform::Engine& engine, SDL_Keycode key);

}  // namespace app
