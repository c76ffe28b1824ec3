#include "app/sdl_keys.h"

#include "platform/engine.h"
#include "platform/ui.h"

namespace app {

bool ClickButtonAt(platform::Engine& engine, std::string_view path) {
  platform::SceneObject* object = engine.scene().Find(path);
  if (!object || !object->activeInHierarchy()) return false;
  auto* button = object->GetComponent<platform::Button>();
  if (!button || !button->enabled() || !button->interactable) return false;
  button->onClick.Invoke();
  return true;
}

bool PressKeyButton(platform::Engine& engine, SDL_Keycode key) {
  bool known = false;
  for (const KeyButton& k : kKeyButtons) {
    if (k.key != key) continue;
    known = true;
    if (ClickButtonAt(engine, k.path)) break;
  }
  return known;
}

}  // namespace app
