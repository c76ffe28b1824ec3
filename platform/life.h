// Lifetime tokens and weak references. Every scene object owns a token that is marked dead the
// moment the object is destroyed (before it is freed at the end of the frame); a Ref<T> reads as
// empty from then on, so nothing follows a pointer into a destroyed object.
#pragma once

#include <memory>

namespace platform {

struct LifeToken {
  bool alive = true;
};

// A shared view of one object's token; empty when not bound to any object.
class LifeHandle {
 public:
  LifeHandle() = default;
  explicit LifeHandle(std::shared_ptr<LifeToken> token) : token_(std::move(token)) {}
  bool bound() const { return token_ != nullptr; }
  bool alive() const { return token_ && token_->alive; }

 private:
  std::shared_ptr<LifeToken> token_;
};

class SceneObject;
class Component;
LifeHandle LifeOf(const SceneObject& object);
LifeHandle LifeOf(const Component& component);

// A weak reference to a scene object or component.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target), life_(target ? LifeOf(*target) : LifeHandle{}) {}
  T* get() const { return life_.alive() ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* target_ = nullptr;
  LifeHandle life_;
};

}  // namespace platform
