// Widget lookup by a path of child names for the store and the chest room. A missing child is a
// fault of the scene data: it is reported once on the debug log, naming the screen and the path,
// and the caller gets none and leaves that element alone.
#pragma once

#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/debug.h"
#include "platform/engine.h"
#include "platform/scene_object.h"

namespace Canvases::lookup {

// The object at `path` below `from` (one direct child per segment, inactive ones included). A
// `from` of none stands for a parent that was itself missing and already reported.
inline platform::SceneObject* Object(const platform::Component& owner,
                                     const platform::SceneObject* from, std::string_view path) {
  if (!from) return nullptr;
  platform::SceneObject* found = from->FindPath(path);
  if (!found)
    owner.engine().debug().Log(std::string(owner.Kind()) + " on \"" + owner.object().Path() +
                               "\": no child \"" + std::string(path) + "\" below \"" +
                               from->Path() + "\"");
  return found;
}

// The component of kind T on the object at `path` below `from`.
template <class T>
T* Widget(const platform::Component& owner, const platform::SceneObject* from,
          std::string_view path) {
  platform::SceneObject* at = Object(owner, from, path);
  if (!at) return nullptr;
  T* widget = at->GetComponent<T>();
  if (!widget)
    owner.engine().debug().Log(std::string(owner.Kind()) + " on \"" + owner.object().Path() +
                               "\": \"" + at->Path() + "\" has no " + std::string(T{}.Kind()));
  return widget;
}

}  // namespace Canvases::lookup
