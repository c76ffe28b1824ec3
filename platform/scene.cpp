/*
 * Holds the root objects of the loaded scene and a map of scene builders by name. Objects go in
 * two steps: they are first marked destroyed, and a later sweep over the roots and their subtrees
 * frees them. Loading a scene here only records the wanted name; no builder runs in this code.
 */
#include "platform/scene.h"

#include "platform/engine.h"

namespace platform {

SceneObject& Scene::CreateRoot(std::string name) {
  roots_.push_back(std::make_unique<SceneObject>(engine_, std::move(name), nullptr));
  engine_.TouchTransforms();
  return *roots_.back();
}

SceneObject& Scene::InstantiateRoot(const Template& tmpl, std::string name) {
  SceneObject& copy = CreateRoot(std::move(name));
  engine_.BeginBuild();
  if (tmpl) tmpl(copy);
  engine_.EndBuild(copy);
  return copy;
}

// "Canvas/MainMenu/Start" splits into the root name "Canvas" and the rest, "MainMenu/Start". The
// first live root of that name decides the result, even if a later root of the same name has the
// path.
SceneObject* Scene::Find(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->destroyed() || r->name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    return r->FindPath(path.substr(slash + 1));
  }
  return nullptr;
}

std::vector<SceneObject*> Scene::AllObjects() const {
  std::vector<SceneObject*> out;
  for (auto& r : roots_)
    r->Walk(false, [&](const SceneObject& o) {
      out.push_back(const_cast<SceneObject*>(&o));
      return true;
    });
  return out;
}

void Scene::FreeDestroyed() {
  for (std::size_t i = 0; i < roots_.size();) {
    if (roots_[i]->destroyed()) {
      // Taken out of the list before it is freed, so its destructors see a list without it. The
      // index then stays put, because the next root has moved into this slot.
      auto doomed = std::move(roots_[i]);
      roots_.erase(roots_.begin() + static_cast<std::ptrdiff_t>(i));
      doomed.reset();
    } else {
      roots_[i]->FreeDestroyedChildren();
      ++i;
    }
  }
}

void Scene::Clear() {
  // All roots are marked before the first is freed, so a destructor that looks at another root
  // already finds it destroyed.
  for (auto& r : roots_) r->MarkDestroyed();
  FreeDestroyed();
}

void SceneManager::Register(std::string name, SceneBuilder builder) {
  builders_[std::move(name)] = std::move(builder);
}

std::vector<std::string> SceneManager::Names() const {
  std::vector<std::string> out;
  for (auto& [name, b] : builders_) out.push_back(name);
  return out;
}

bool SceneManager::LoadScene(std::string_view name) {
  if (!Has(name)) return false;
  // A second request replaces one still pending, while an unknown name leaves it standing.
  pending_ = std::string(name);
  return true;
}

}  // namespace platform
