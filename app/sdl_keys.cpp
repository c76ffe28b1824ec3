/*
 * Turns a key press into a click on a scene button, trying the key's table rows in order.
 */
#include "app/sdl_keys.h"

#include "platform/press.h"

namespace app {

bool ClickButtonAt(platform::Engine& engine, std::string_view path) {
  return platform::ClickButton(engine, path);
}

bool PressKeyButton(platform::Engine& engine, SDL_Keycode key) {
  bool known = false;
  for (const KeyButton& k : kKeyButtons) {
    if (k.key != key) continue;
    known = true;
    // One press clicks at most one button; a known key returns true even if none could be clicked.
    if (ClickButtonAt(engine, k.path)) break;
  }
  return known;
}

}  // namespace app
