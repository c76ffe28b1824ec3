#include "effects/grenade.h"

#include <limits>
#include <string>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/physics.h"

namespace {

constexpr platform::Color kRayColor{1, 0.92f, 0.016f, 1};  // yellow
constexpr float kRayLength = 100;
constexpr float kRaySeconds = 100;

}  // namespace

void Grenade::Start() {
  countdown = delay;
}

void Grenade::Update() {
  platform::Engine& e = engine();
  // The fuse burns in game time, so slow motion stretches it too.
  if (countdown > 0) {
    countdown -= e.time().deltaTime();
    if (countdown > 0) return;
  }

  // The first touch, or on a desktop the mouse button held (or clicked within this frame). A
  // finger is reported both as a touch and as the pointer: the touch alone counts then.
  platform::Input& input = e.input();
  platform::Vec2 p;
  if (input.touchCount() > 0) {
    p = input.GetTouch(0).position;
  } else if (input.GetMouseButton(0) || input.GetMouseButtonDown(0)) {
    const platform::Vec3 m = input.mousePosition();
    p = {m.x, m.y};
  } else {
    return;
  }
  platform::Camera* camera = e.mainCamera();
  if (!camera) return;
  const platform::Ray ray = camera->ScreenPointToRay({p.x, p.y, 0});
  e.debug().DrawRay(ray.origin, ray.direction * kRayLength, kRayColor, kRaySeconds,
                    e.time().time());

  auto hit = e.physics().Raycast(ray, std::numeric_limits<float>::infinity());
  if (!hit || !hit->object) return;
  const std::string name = hit->object->name();
  e.debug().Log(name);
  if (!hit->collider) return;
  touched = hit->object;
  Explode();
  e.debug().Log("Touched " + name);
}

void Grenade::Explode() {
  const platform::Vec3 centre = object().position();
  for (platform::BoxCollider* collider : engine().physics().OverlapSphere(centre, radius)) {
    platform::RigidBody* body = collider->object().GetComponent<platform::RigidBody>();
    if (!body) continue;
    // A kinematic body ignores forces, so it is handed to the simulation first.
    body->SetKinematic(false);
    body->AddExplosionForce(force, centre, radius);
  }
}

void Grenade::Describe(platform::JsonWriter& out) const {
  out.Field("delay", delay);
  out.Field("radius", radius);
  out.Field("force", force);
  out.Field("countdown", countdown);
  if (platform::SceneObject* t = touched.get()) out.Field("touched", t->Path());
}
