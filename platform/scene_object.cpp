/*
 * Keeps the object tree and the two values cached on each node: its world transform and its
 * activity in the hierarchy. Changes push downwards: a moved node marks its subtree stale, and a
 * changed flag or parent recomputes activity below it, telling watching components on the way.
 * World transforms are pulled upwards instead, since reading one first brings its ancestors up to
 * date. Creation hooks are held back while the engine is building, and destroyed nodes stay in
 * memory until a separate sweep frees them.
 */
#include "platform/scene_object.h"

#include <algorithm>

#include "platform/engine.h"

namespace platform {

LifeHandle LifeOf(const SceneObject& object) {
  return LifeHandle(object.life());
}
LifeHandle LifeOf(const Component& component) {
  return LifeHandle(component.object().life());
}

SceneObject::SceneObject(Engine& engine, std::string name, SceneObject* parent)
    : engine_(&engine),
      name_(std::move(name)),
      parent_(parent),
      activeInHierarchy_(!parent || parent->activeInHierarchy_) {}

SceneObject::~SceneObject() {
  life_->alive = false;
  // Children first, then components, so a component's destructor still finds its object whole.
  children_.clear();
  // The explicit order matters: left to the language, members die in reverse order of declaration,
  // and the components would go before the children.
  components_.clear();
}

std::string SceneObject::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

SceneObject& SceneObject::AddChild(std::string name) {
  children_.push_back(std::make_unique<SceneObject>(*engine_, std::move(name), this));
  engine_->TouchTransforms();
  engine_->TouchStructure();
  return *children_.back();
}

bool SceneObject::SetParent(SceneObject& parent) {
  // A root is refused because no parent's child list owns it. The descendant test also covers the
  // object itself, so no cycle can form.
  if (!parent_ || destroyed() || parent.destroyed() || parent.IsDescendantOf(*this)) return false;
  if (&parent == parent_) return true;
  const bool wasActive = activeInHierarchy_;
  auto& siblings = parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [this](const std::unique_ptr<SceneObject>& c) { return c.get() == this; });
  // Ownership moves to a local first; erasing the entry while it still owned this object would
  // delete the object in the middle of its own method.
  std::unique_ptr<SceneObject> self = std::move(*it);
  siblings.erase(it);
  parent.children_.push_back(std::move(self));
  parent_ = &parent;
  engine_->TouchTransforms();
  engine_->TouchStructure();
  InvalidateWorld();
  RefreshActivity();
  if (!wasActive && activeInHierarchy_) {
    if (!engine_->building()) engine_->AwakeTree(*this);
  } else if (wasActive && !activeInHierarchy_) {
    engine_->StopRoutinesIn(*this);
  }
  return true;
}

SceneObject& SceneObject::Instantiate(const Template& tmpl, std::string name) {
  SceneObject& copy = AddChild(std::move(name));
  engine_->BeginBuild();
  if (tmpl) tmpl(copy);
  engine_->EndBuild(copy);
  return copy;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  for (auto& c : children_)
    if (!c->destroyed() && c->name_ == name) return c.get();
  return nullptr;
}

// An empty path gives this object, so "a/" finds the same child as "a". A missing segment ends the
// loop with null.
SceneObject* SceneObject::FindPath(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty() && at) {
    auto slash = path.find('/');
    std::string_view segment = path.substr(0, slash);
    at = at->FindChild(segment);
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (o == &ancestor) return true;
  return false;
}

void SceneObject::RefreshActivity() {
  const bool now = activeSelf_ && !destroyed() && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // the subtree below keeps its activity too
  // Set before descending, because each child works out its own activity from this flag.
  activeInHierarchy_ = now;
  if (watchers_ > 0) NotifyWatchers(false);
  for (auto& c : children_) c->RefreshActivity();
}

void SceneObject::NotifyWatchers(bool transform) {
  // By index: a watcher's hook never adds components, but stay safe if one does.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    if (!c.watches_) continue;
    if (transform)
      c.OnObjectMoved();
    else
      c.OnActivityChanged();
  }
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed()) return;
  const bool wasActive = activeInHierarchy_;
  activeSelf_ = active;
  engine_->TouchTransforms();
  engine_->TouchStructure();
  RefreshActivity();
  // Activating an object under an inactive ancestor changes only its own flag; no hook runs, as it
  // is still inactive in the hierarchy. During a build, waking is left until the build ends.
  if (active && !wasActive && activeInHierarchy_) {
    if (!engine_->building()) engine_->AwakeTree(*this);
  } else if (!active && wasActive) {
    engine_->StopRoutinesIn(*this);
  }
}

void SceneObject::SetLayer(int layer) {
  if (layer < 0) layer = 0;
  if (layer > 31) layer = 31;
  layer_ = layer;
  engine_->TouchTransforms();
}

void SceneObject::TransformChanged() {
  engine_->TouchTransforms();
  InvalidateWorld();
}

void SceneObject::InvalidateWorld() {
  // Several moves without a read in between cost one walk, and watchers hear only of the first. A
  // new object starts out stale, which keeps the rule that everything below a stale object is
  // stale.
  if (worldDirty_) return;
  worldDirty_ = true;
  if (watchers_ > 0) NotifyWatchers(true);
  for (auto& c : children_) c->InvalidateWorld();
}

// The same products, in the same order, as composing the local transforms from the root, so a
// kept world transform equals a freshly walked one bit for bit.
void SceneObject::UpdateWorld() const {
  if (!parent_) {
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  } else {
    // These reads refresh the parent first, and so on up to the root. With an unrotated parent at
    // x = 10 and scale 2, a local x of 1 gives a world x of 10 + 2 * 1 = 12.
    const Vec3 parentPosition = parent_->position();
    const Quat parentRotation = parent_->rotation();
    const Vec3 parentScale = parent_->lossyScale();
    worldPosition_ =
        parentPosition + parentRotation.Rotate(Vec3::Scale(parentScale, localPosition_));
    worldRotation_ = parentRotation * localRotation_;
    // Scales multiply axis by axis and ignore the rotation between parent and child, so the result
    // is only approximate for a rotated child under an uneven scale.
    worldScale_ = Vec3::Scale(parentScale, localScale_);
  }
  worldDirty_ = false;
}

void SceneObject::SetLocalPosition(Vec3 p) {
  localPosition_ = p;
  TransformChanged();
}
void SceneObject::SetLocalRotation(Quat q) {
  localRotation_ = q;
  TransformChanged();
}
void SceneObject::SetLocalScale(Vec3 s) {
  localScale_ = s;
  TransformChanged();
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
  return position() + rotation().Rotate(Vec3::Scale(lossyScale(), local));
}

// Undoes TransformPoint in reverse order: position, rotation, then scale. With position 10 and
// scale 2 on x, world 12 gives (12 - 10) / 2 = 1. An axis with zero scale cannot be undone and
// yields 0.
Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
  Vec3 v = rotation().Inverse().Rotate(world - position());
  Vec3 s = lossyScale();
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void SceneObject::SetPosition(Vec3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

// The world rotation is parent * local, so the parent's inverse has to be multiplied on the left.
void SceneObject::SetRotation(Quat world) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

// On an active object outside a build, Awake runs before AddComponent returns, so it cannot see
// fields the caller sets on the returned reference. Inside a build the hook waits, and such fields
// are already in place.
void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  // Counted at this moment, so a component must have its watch flag set by the time it is
  // attached.
  if (component->watches_) ++watchers_;
  components_.push_back(std::move(component));
  engine_->TouchStructure();
  // Refers to the component itself, not to its slot in the vector, so it stays valid if Awake adds
  // more components and the vector reallocates.
  Component& c = *components_.back();
  if (!engine_->building() && activeInHierarchy()) {
    c.awoken_ = true;
    c.awokenFrame_ = engine_->frame();
    c.Awake();
  }
}

void SceneObject::MarkDestroyed() {
  // Also covers a child whose ancestor was destroyed earlier, since marking reaches the whole
  // subtree.
  if (destroyed()) return;
  engine_->StopRoutinesIn(*this);
  engine_->TouchTransforms();
  engine_->TouchStructure();
  engine_->NoteDestroyed();
  MarkSubtreeDead();
}

void SceneObject::MarkSubtreeDead() {
  // Cleared first, so a watcher told of the lost activity already finds the object destroyed.
  // Objects that were inactive before send no notice.
  life_->alive = false;
  if (activeInHierarchy_) {
    activeInHierarchy_ = false;
    if (watchers_ > 0) NotifyWatchers(false);
  }
  for (auto& c : children_) c->MarkSubtreeDead();
}

void SceneObject::FreeDestroyedChildren() {
  for (std::size_t i = 0; i < children_.size();) {
    if (children_[i]->destroyed()) {
      // Move out first: freeing may run destructors that look at this object's children.
      auto doomed = std::move(children_[i]);
      children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
      doomed.reset();
    } else {
      // Only live children are searched further; a destroyed one takes its whole subtree with it
      // when freed.
      children_[i]->FreeDestroyedChildren();
      ++i;
    }
  }
}

}  // namespace platform
