// A node of the scene: name, parent, owned children, local transform, own active flag, physics
// layer and owned components. Destruction is deferred: Destroy() marks the subtree at once (no more
// hooks, routines or lookups reach it, weak references read empty) and the engine frees it at the
// end of the frame.
//
// The world transform and the activity in the hierarchy are kept, not walked for: the world
// transform is computed on first use after a change to the object or an ancestor, and the activity
// is brought up to date over the subtree whenever an active flag or the parent changes. Components
// that watch their object (colliders) hear of both changes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/life.h"
#include "platform/math.h"

namespace platform {

class Engine;
class SceneObject;

// A template is a builder: copying it as a child creates the child and calls the builder on it,
// which adds components and children and sets the local placement. Creation hooks run afterwards.
using Template = std::function<void(SceneObject&)>;

class SceneObject {
 public:
  SceneObject(Engine& engine, std::string name, SceneObject* parent);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;
  ~SceneObject();

  Engine& engine() const { return *engine_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  SceneObject* parent() const { return parent_; }
  // Slash-separated names from the root, e.g. "Canvas/MainMenu/Start".
  std::string Path() const;

  // --- hierarchy ---------------------------------------------------------------------------------
  SceneObject& AddChild(std::string name);
  // Copies a template as a child of this object, keeping the local placement the builder sets.
  SceneObject& Instantiate(const Template& tmpl, std::string name = {});
  // Direct child by name, inactive children included; destroyed children are invisible.
  SceneObject* FindChild(std::string_view name) const;
  // Follows slash-separated child names, one direct child per segment.
  SceneObject* FindPath(std::string_view path) const;
  std::size_t childCount() const { return children_.size(); }
  SceneObject& child(std::size_t i) const { return *children_[i]; }
  bool IsDescendantOf(const SceneObject& ancestor) const;  // true for the object itself too
  // Moves this object, keeping its local placement, to the end of `parent`'s children. False (and
  // nothing changes) for a root, a destroyed object or parent, or a parent inside this subtree.
  // Entering an active hierarchy wakes it like an activation; leaving one ends its routines.
  bool SetParent(SceneObject& parent);

  // --- activity ----------------------------------------------------------------------------------
  bool activeSelf() const { return activeSelf_; }
  // Active itself, under active ancestors, and not destroyed.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Activating runs the creation hooks of components that have not had theirs yet; deactivating
  // ends every timed routine in the subtree for good.
  void SetActive(bool active);
  bool destroyed() const { return !life_->alive; }

  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0 to 31

  // --- transform ---------------------------------------------------------------------------------
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  Vec3 position() const {  // world
    if (worldDirty_) UpdateWorld();
    return worldPosition_;
  }
  Quat rotation() const {  // world
    if (worldDirty_) UpdateWorld();
    return worldRotation_;
  }
  Vec3 lossyScale() const {
    if (worldDirty_) UpdateWorld();
    return worldScale_;
  }
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // --- components --------------------------------------------------------------------------------
  template <class T, class... A>
  T& AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  // On this object.
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  // On this object or its active descendants, depth first; this object need not be active.
  template <class T>
  T* GetComponentInChildren() const {
    T* found = nullptr;
    Walk(true, [&](const SceneObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    Walk(!includeInactive, [&](const SceneObject& o) {
      for (auto& c : o.components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
      return true;
    });
    return out;
  }
  // On this object or its nearest ancestor that has one.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (!o->destroyed())
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  std::size_t componentCount() const { return components_.size(); }
  Component& component(std::size_t i) const { return *components_[i]; }

  const std::shared_ptr<LifeToken>& life() const { return life_; }

 private:
  friend class Engine;
  friend class Scene;
  friend void Destroy(SceneObject& object);
  void Attach(std::unique_ptr<Component> component);
  // Depth-first walk of the live subtree; `activeOnly` skips inactive objects and their children.
  // The visitor returns false to stop.
  template <class F>
  bool Walk(bool activeOnly, F&& visit) const {
    if (destroyed()) return true;
    if (!visit(*this)) return false;
    for (std::size_t i = 0; i < children_.size(); ++i) {
      const SceneObject& c = *children_[i];
      if (c.destroyed() || (activeOnly && !c.activeSelf_)) continue;
      if (!c.Walk(activeOnly, visit)) return false;
    }
    return true;
  }
  void MarkDestroyed();
  void MarkSubtreeDead();
  void FreeDestroyedChildren();
  void TransformChanged();
  // Marks the world transform of this subtree stale. A stale object's descendants are all stale
  // (computing a world transform computes its ancestors' first), so the walk stops at one.
  void InvalidateWorld();
  void UpdateWorld() const;
  // Recomputes the activity of this subtree from the parent's; tells watchers whose changed.
  void RefreshActivity();
  void NotifyWatchers(bool transform);

  Engine* engine_;
  std::string name_;
  SceneObject* parent_;
  std::vector<std::unique_ptr<SceneObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  int layer_ = 0;
  int watchers_ = 0;  // components that hear of transform and activity changes
  mutable bool worldDirty_ = true;
  mutable Vec3 worldPosition_{};
  mutable Quat worldRotation_{};
  mutable Vec3 worldScale_{1, 1, 1};
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

}  // namespace platform
