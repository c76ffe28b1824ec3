// The loaded scene (its root objects) and the registry of scenes by name. A scene is built by a
// plain C++ function; loading is requested and happens at the end of the frame.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene_object.h"

namespace platform {

class Engine;

class Scene {
 public:
  explicit Scene(Engine& engine) : engine_(engine) {}
  SceneObject& CreateRoot(std::string name);
  // Copies a template as a new root object.
  SceneObject& InstantiateRoot(const Template& tmpl, std::string name = {});
  std::size_t rootCount() const { return roots_.size(); }
  SceneObject& root(std::size_t i) const { return *roots_[i]; }
  // A live root by name, or the object at a slash-separated path from a root.
  SceneObject* Find(std::string_view path) const;
  // Every live object, depth first (inactive included).
  std::vector<SceneObject*> AllObjects() const;
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    for (auto& r : roots_) {
      if (r->destroyed() || (!includeInactive && !r->activeSelf())) continue;
      auto v = r->GetComponentsInChildren<T>(includeInactive);
      if (!v.empty()) return v.front();
    }
    return nullptr;
  }

 private:
  friend class Engine;
  void FreeDestroyed();
  void Clear();
  Engine& engine_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
 public:
  void Register(std::string name, SceneBuilder builder);
  bool Has(std::string_view name) const { return builders_.count(std::string(name)) != 0; }
  std::vector<std::string> Names() const;
  // Requests a load at the end of the frame; false for an unknown name.
  bool LoadScene(std::string_view name);
  const std::string& activeSceneName() const { return active_; }

 private:
  friend class Engine;
  std::map<std::string, SceneBuilder> builders_;
  std::string active_;
  std::string pending_;
};

}  // namespace platform
