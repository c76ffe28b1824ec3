// 3D physics on Bullet: box colliders on layers, ray casts with a maximum length against a layer
// mask, overlap spheres, and rigid bodies stepped at the fixed step with their transforms written
// back to their objects. A collider takes part only while it is enabled and its object is active
// in the hierarchy and not destroyed; queries never see the others.
//
// A collider hears of every change to its object's placement, activity and its own fields and is
// brought up to date before the next query or step; colliders that do not change cost nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

class Engine;
class SceneObject;
class RigidBody;

// Layer masks: bit n stands for layer n.
constexpr std::uint32_t LayerMask(int layer) {
  return 1u << layer;
}
// The layers ordinary ray casts see: every layer but 2 ("ignore ray casts").
constexpr std::uint32_t kDefaultRaycastLayers = ~LayerMask(2);

class BoxCollider : public Component {
 public:
  BoxCollider();
  ~BoxCollider() override;
  Vec3 center() const { return center_; }  // local units
  void SetCenter(Vec3 center);
  Vec3 size() const { return size_; }  // local units; scaled by the object's world scale
  void SetSize(Vec3 size);
  std::string_view Kind() const override { return "BoxCollider"; }
  void Describe(JsonWriter& out) const override;

 protected:
  void Awake() override;

 private:
  friend class Physics;
  friend class RigidBody;
  struct Impl;
  Impl& impl() const { return *impl_; }
  void OnObjectMoved() override;
  void OnActivityChanged() override;
  void OnEnabledChanged() override;
  void Changed();
  Vec3 center_{0, 0, 0};
  Vec3 size_{1, 1, 1};
  std::unique_ptr<Impl> impl_;
};

class RigidBody : public Component {
 public:
  RigidBody();
  ~RigidBody() override;
  float mass = 1;
  bool useGravity = true;
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  // Pushes the body away from `center` for the next physics step: strength `force` at the centre,
  // falling off linearly to 0 at `radius`; nothing beyond the radius.
  void AddExplosionForce(float force, Vec3 center, float radius);
  std::string_view Kind() const override { return "RigidBody"; }
  void Describe(JsonWriter& out) const override;

 protected:
  void Awake() override;

 private:
  friend class Physics;
  friend class BoxCollider;
  struct Impl;
  Impl& impl() const { return *impl_; }
  bool kinematic_ = false;
  std::unique_ptr<Impl> impl_;
};

struct RaycastHit {
  BoxCollider* collider = nullptr;
  SceneObject* object = nullptr;
  Vec3 point;
  float distance = 0;
};

class Physics {
 public:
  explicit Physics(Engine& engine);
  ~Physics();
  // The nearest collider on the ray within maxDistance, on a layer of layerMask.
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance,
                                    std::uint32_t layerMask = kDefaultRaycastLayers);
  // Every collider overlapping the sphere, in the order the colliders were created.
  std::vector<BoxCollider*> OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask = ~0u);
  Vec3 gravity{0, -9.81f, 0};

  // Called by the engine: steps the world at the fixed step over the scaled frame time.
  void Step(float scaledDeltaTime, float fixedDeltaTime);
  std::uint64_t steps() const { return steps_; }
  // Colliders brought up to date so far (placement, box or participation changed): a collider
  // that stays where it is is never counted again.
  std::uint64_t reposes() const;

 private:
  friend class BoxCollider;
  friend class RigidBody;
  struct Impl;
  Impl& impl() { return *impl_; }
  std::unique_ptr<Impl> impl_;
  std::uint64_t steps_ = 0;
};

}  // namespace platform
