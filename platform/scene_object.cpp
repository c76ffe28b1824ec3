#include "platform/scene_object.h"

#include "platform/engine.h"

namespace platform {

LifeHandle LifeOf(const SceneObject& object) {
  return LifeHandle(object.life());
}
LifeHandle LifeOf(const Component& component) {
  return LifeHandle(component.object().life());
}

SceneObject::SceneObject(Engine& engine, std::string name, SceneObject* parent)
    : engine_(&engine), name_(std::move(name)), parent_(parent) {}

SceneObject::~SceneObject() {
  life_->alive = false;
  // Children first, then components, so a component's destructor still finds its object whole.
  children_.clear();
  components_.clear();
}

std::string SceneObject::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

SceneObject& SceneObject::AddChild(std::string name) {
  children_.push_back(std::make_unique<SceneObject>(*engine_, std::move(name), this));
  engine_->TouchTransforms();
  return *children_.back();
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

bool SceneObject::activeInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_ || o->destroyed()) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active || destroyed()) return;
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  engine_->TouchTransforms();
  if (active && !wasActive && activeInHierarchy()) {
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

Vec3 SceneObject::position() const {
  if (!parent_) return localPosition_;
  return parent_->TransformPoint(localPosition_);
}

Quat SceneObject::rotation() const {
  if (!parent_) return localRotation_;
  return parent_->rotation() * localRotation_;
}

Vec3 SceneObject::lossyScale() const {
  if (!parent_) return localScale_;
  return Vec3::Scale(parent_->lossyScale(), localScale_);
}

Vec3 SceneObject::TransformPoint(Vec3 local) const {
  return position() + rotation().Rotate(Vec3::Scale(lossyScale(), local));
}

Vec3 SceneObject::InverseTransformPoint(Vec3 world) const {
  Vec3 v = rotation().Inverse().Rotate(world - position());
  Vec3 s = lossyScale();
  auto div = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

void SceneObject::SetPosition(Vec3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void SceneObject::SetRotation(Quat world) {
  SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  components_.push_back(std::move(component));
  Component& c = *components_.back();
  if (!engine_->building() && activeInHierarchy()) {
    c.awoken_ = true;
    c.awokenFrame_ = engine_->frame();
    c.Awake();
  }
}

void SceneObject::MarkDestroyed() {
  if (destroyed()) return;
  engine_->StopRoutinesIn(*this);
  engine_->TouchTransforms();
  MarkSubtreeDead();
}

void SceneObject::MarkSubtreeDead() {
  life_->alive = false;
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
      children_[i]->FreeDestroyedChildren();
      ++i;
    }
  }
}

}  // namespace platform
