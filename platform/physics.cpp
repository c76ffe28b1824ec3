#include "platform/physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"

namespace platform {

namespace {

// A slow frame never runs more physics steps than this; the rest of its time is dropped, so one
// hitch cannot make every following frame slower still.
constexpr int kMaxStepsPerFrame = 20;
// The accumulator compares sums of single-precision frame times; a step that is due up to this
// fraction of a step early still runs, so 0.1 s at 0.02 s steps is five steps, not four.
constexpr double kStepTolerance = 1e-4;
// Bullet needs a box of some size; a collider scaled to nothing keeps this half extent.
constexpr float kMinHalfExtent = 1e-4f;
constexpr float kMinMass = 1e-4f;

btVector3 ToBt(Vec3 v) {
  return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
Quat FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}

bool Finite(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A unit rotation; a zero or broken quaternion counts as no rotation.
btQuaternion ToBtRotation(Quat q) {
  float len2 = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
  if (!(len2 > 1e-12f) || !std::isfinite(len2)) return btQuaternion::getIdentity();
  float inv = 1.0f / std::sqrt(len2);
  return {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
}

bool TakesPart(const BoxCollider& c) {
  return c.enabled() && c.object().activeInHierarchy();
}

std::unique_ptr<btBoxShape> MakeBox(const btVector3& half) {
  auto shape = std::make_unique<btBoxShape>(half);
  // The margin lies inside the box's extents; keep it smaller than the thinnest side.
  shape->setMargin(std::min(shape->getMargin(), half.minAxis() * 0.5f));
  return shape;
}

// The exact entry distance of a ray into an oriented box, if it enters within [0, length].
// Bullet's convex cast finds the box but stops short of the surface by up to a centimetre.
std::optional<float> RayBoxEntry(const btTransform& pose, const btVector3& half,
                                 const btVector3& from, const btVector3& dir, float length) {
  btTransform inv = pose.inverse();
  btVector3 o = inv(from);
  btVector3 d = inv.getBasis() * dir;
  float tMin = 0, tMax = length;
  for (int axis = 0; axis < 3; ++axis) {
    float h = half[axis];
    if (std::fabs(d[axis]) < 1e-12f) {
      if (o[axis] < -h || o[axis] > h) return std::nullopt;
      continue;
    }
    float t1 = (-h - o[axis]) / d[axis];
    float t2 = (h - o[axis]) / d[axis];
    if (t1 > t2) std::swap(t1, t2);
    tMin = std::max(tMin, t1);
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return std::nullopt;
  }
  return tMin;
}

}  // namespace

struct BoxCollider::Impl {
  Physics::Impl* physics = nullptr;  // set while registered
  std::unique_ptr<btBoxShape> shape;
  btCollisionObject fixed;  // stands in the world while no rigid body is bound
  RigidBody* body = nullptr;
  btCollisionObject* added = nullptr;  // what is in the Bullet world now, if anything
  // The pose last taken from the object, and the fields it was computed from.
  bool posed = false;
  bool finite = false;
  Vec3 center, size;
  btVector3 half{0.5f, 0.5f, 0.5f};
  std::uint64_t shapeGeneration = 0;  // counts box rebuilds, so bodies know to redo their inertia
  btTransform pose = btTransform::getIdentity();
  std::uint64_t serial = 0;  // order of registration
  bool queued = false;       // waits in the list of colliders to bring up to date

  btCollisionObject& active();
};

struct RigidBody::Impl {
  Physics::Impl* physics = nullptr;  // set while registered
  BoxCollider* collider = nullptr;
  std::unique_ptr<btRigidBody> body;
  bool appliedKinematic = false;
  float appliedMass = 0;
  std::uint64_t inertiaShape = 0;  // the collider's shapeGeneration the inertia was computed for
  Vec3 velocity;                   // kept while no Bullet body exists
  btVector3 force{0, 0, 0};        // for the next physics step
};

btCollisionObject& BoxCollider::Impl::active() {
  if (body && body->impl().body) return *body->impl().body;
  return fixed;
}

namespace {

// Bullet's default pools hold 4096 contact manifolds and as many collision algorithms (about
// 4 MB, every element written when the world is made, at each start and scene load); the game's
// worlds touch a few dozen pairs. Past a pool Bullet takes what it needs from the heap.
btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

}  // namespace

struct Physics::Impl {
  Impl(Engine& e, const Vec3& g) : engine(e), gravity(g) {
    world.setGravity(btVector3(0, 0, 0));
    // Only awake objects (the bodies) have their boxes refreshed by a step.
    world.setForceUpdateAllAabbs(false);
  }
  ~Impl();

  Engine& engine;
  btDefaultCollisionConfiguration config{SmallPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  const Vec3& gravity;                  // Physics::gravity, read at every sync
  std::vector<BoxCollider*> colliders;  // in creation order
  std::vector<RigidBody*> bodies;
  // Colliders whose object moved, changed activity, or whose own fields changed since the last
  // sync; nothing else is looked at.
  std::vector<BoxCollider*> dirty;
  std::vector<BoxCollider*> syncing;
  std::uint64_t nextSerial = 0;
  std::uint64_t reposes = 0;
  double accumulator = 0;

  void Queue(BoxCollider& c);
  void Register(BoxCollider& c);
  void Unregister(BoxCollider& c);
  void Register(RigidBody& b);
  void Unregister(RigidBody& b);
  void Sync();
  void Pose(BoxCollider& c);
  void Place(BoxCollider::Impl& ci, bool part);
  void Remove(BoxCollider::Impl& ci);
  void Bind(RigidBody& b, BoxCollider& c);
  void Unbind(RigidBody& b);
  void Configure(RigidBody& b);
  void ApplyForces();
  void WriteBack();
  struct RayCandidates;
};

Physics::Impl::~Impl() {
  // Components normally go first; any still registered are detached so none points back here.
  for (RigidBody* b : bodies) {
    Unbind(*b);
    b->impl().physics = nullptr;
  }
  for (BoxCollider* c : colliders) {
    Remove(c->impl());
    c->impl().physics = nullptr;
  }
}

void Physics::Impl::Queue(BoxCollider& c) {
  auto& ci = c.impl();
  if (ci.queued) return;
  ci.queued = true;
  dirty.push_back(&c);
}

void Physics::Impl::Register(BoxCollider& c) {
  auto& ci = c.impl();
  ci.physics = this;
  ci.serial = nextSerial++;
  ci.fixed.setUserPointer(&c);
  // A collider without a body never moves by itself: asleep, the world leaves its box alone at
  // every step (it is updated here whenever its object moves), and a body still collides with it.
  ci.fixed.setActivationState(ISLAND_SLEEPING);
  colliders.push_back(&c);
  Pose(c);
  Place(ci, TakesPart(c));
}

void Physics::Impl::Unregister(BoxCollider& c) {
  auto& ci = c.impl();
  if (ci.body) Unbind(*ci.body);
  Remove(ci);
  colliders.erase(std::find(colliders.begin(), colliders.end(), &c));
  if (ci.queued) {
    dirty.erase(std::find(dirty.begin(), dirty.end(), &c));
    ci.queued = false;
  }
  ci.physics = nullptr;
}

void Physics::Impl::Register(RigidBody& b) {
  b.impl().physics = this;
  bodies.push_back(&b);
  if (auto* c = b.object().GetComponent<BoxCollider>(); c && c->impl().physics) Bind(b, *c);
}

void Physics::Impl::Unregister(RigidBody& b) {
  Unbind(b);
  bodies.erase(std::find(bodies.begin(), bodies.end(), &b));
  b.impl().physics = nullptr;
}

void Physics::Impl::Remove(BoxCollider::Impl& ci) {
  if (!ci.added) return;
  if (auto* rb = btRigidBody::upcast(ci.added))
    world.removeRigidBody(rb);
  else
    world.removeCollisionObject(ci.added);
  ci.added = nullptr;
}

// Puts the collider's current Bullet object into the world or takes it out.
void Physics::Impl::Place(BoxCollider::Impl& ci, bool part) {
  btCollisionObject* want = part && ci.finite ? &ci.active() : nullptr;
  if (ci.added == want) return;
  Remove(ci);
  if (!want) return;
  if (auto* rb = btRigidBody::upcast(want)) {
    world.addRigidBody(rb);  // picks the static filter group for kinematic bodies
  } else {
    // Colliders without bodies never need contacts among themselves.
    world.addCollisionObject(want, btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }
  ci.added = want;
}

// Takes the collider's box and pose from its object and hands any change to Bullet. A pose that is
// unchanged is not handed on, so a simulated body is only teleported when someone moved its object.
void Physics::Impl::Pose(BoxCollider& c) {
  auto& ci = c.impl();
  SceneObject& o = c.object();
  Vec3 s = Vec3::Scale(c.size_, o.lossyScale());
  btVector3 half(std::max(std::fabs(s.x) * 0.5f, kMinHalfExtent),
                 std::max(std::fabs(s.y) * 0.5f, kMinHalfExtent),
                 std::max(std::fabs(s.z) * 0.5f, kMinHalfExtent));
  Vec3 origin = o.TransformPoint(c.center_);
  btTransform pose(ToBtRotation(o.rotation()), ToBt(origin));
  ci.center = c.center_;
  ci.size = c.size_;
  ci.finite = Finite(origin) && std::isfinite(half.x()) && std::isfinite(half.y()) &&
              std::isfinite(half.z());
  if (!ci.finite) {
    Remove(ci);
    return;
  }

  const bool reshape = !ci.shape || half != ci.half;
  const bool moved = !ci.posed || !(pose == ci.pose);
  ci.posed = true;
  ci.half = half;
  ci.pose = pose;
  RigidBody* rb = ci.body;
  btRigidBody* body = rb ? rb->impl().body.get() : nullptr;

  if (reshape) {
    // Swapped out of the world, so no cached pair outlives the old shape.
    btCollisionObject* wasAdded = ci.added;
    Remove(ci);
    auto old = std::move(ci.shape);
    ci.shape = MakeBox(half);
    ++ci.shapeGeneration;
    ci.fixed.setCollisionShape(ci.shape.get());
    if (body) {
      body->setCollisionShape(ci.shape.get());
      Configure(*rb);
    }
    if (wasAdded) Place(ci, true);
  }
  if (moved) {
    ci.fixed.setWorldTransform(pose);
    if (body) {
      // Moving an object teleports its body: a kinematic one gains no velocity from the jump
      // (a tray piece put into place must not hit its neighbours at hundreds of units a second).
      body->setWorldTransform(pose);
      body->setInterpolationWorldTransform(pose);
    }
    if (ci.added) world.updateSingleAabb(ci.added);
  }
}

// Brings the Bullet world up to date: binds bodies to colliders, re-poses the colliders that
// changed, and adds or removes them as they start or stop taking part. Changed colliders are
// handled in the order of their creation, so Bullet sees the same calls in the same order as if
// every collider had been looked at.
void Physics::Impl::Sync() {
  for (RigidBody* b : bodies)
    if (!b->impl().collider)
      if (auto* c = b->object().GetComponent<BoxCollider>(); c && c->impl().physics) Bind(*b, *c);
  if (!dirty.empty()) {
    syncing.swap(dirty);
    std::sort(syncing.begin(), syncing.end(), [](const BoxCollider* a, const BoxCollider* b) {
      return a->impl().serial < b->impl().serial;
    });
    for (BoxCollider* c : syncing) {
      auto& ci = c->impl();
      ci.queued = false;
      Pose(*c);
      Place(ci, TakesPart(*c));
      ++reposes;
    }
    syncing.clear();
  }
  for (RigidBody* b : bodies)
    if (b->impl().body) Configure(*b);
}

void Physics::Impl::Bind(RigidBody& b, BoxCollider& c) {
  auto& bi = b.impl();
  auto& ci = c.impl();
  if (ci.body) return;  // a second body on one object has nothing to move
  if (!ci.shape) Pose(c);
  if (!ci.shape) return;  // not placed anywhere yet; bound once its object has a usable pose
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, ci.shape.get());
  bi.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *bi.body;
  body.setUserPointer(&c);
  body.setWorldTransform(ci.pose);
  body.setInterpolationWorldTransform(ci.pose);
  // Gravity is handed to each body by Configure, from Physics::gravity and the body's own switch.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Bodies never fall asleep: a body resting on a collider that goes away must fall.
  body.setActivationState(DISABLE_DEACTIVATION);
  bi.collider = &c;
  ci.body = &b;
  bi.appliedKinematic = !b.isKinematic();  // forces a first configuration
  Configure(b);
  body.setLinearVelocity(ToBt(bi.velocity));
  Place(ci, TakesPart(c));
}

void Physics::Impl::Unbind(RigidBody& b) {
  auto& bi = b.impl();
  if (!bi.collider) return;
  auto& ci = bi.collider->impl();
  if (ci.added == bi.body.get()) Remove(ci);
  bi.velocity = FromBt(bi.body->getLinearVelocity());
  ci.body = nullptr;
  bi.collider = nullptr;
  bi.body.reset();
  // The collider stands on its own again from the next query or step.
}

// Hands the body's kinematic flag, mass and gravity to Bullet where they changed.
void Physics::Impl::Configure(RigidBody& b) {
  auto& bi = b.impl();
  btRigidBody& body = *bi.body;
  auto& ci = bi.collider->impl();
  const bool kinematic = b.isKinematic();
  const float mass = std::max(b.mass, kMinMass);
  const bool changeKind = kinematic != bi.appliedKinematic;
  const bool changeMass =
      !kinematic && (changeKind || mass != bi.appliedMass || bi.inertiaShape != ci.shapeGeneration);
  if (changeKind || changeMass) {
    // Re-added so that Bullet files the body under the right filter group.
    btCollisionObject* wasAdded = ci.added;
    Remove(ci);
    if (kinematic) {
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
    } else {
      btVector3 inertia(0, 0, 0);
      ci.shape->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
      bi.inertiaShape = ci.shapeGeneration;
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      // Starts at rest from where the object stands now.
      body.setInterpolationWorldTransform(body.getWorldTransform());
      if (changeKind) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
      }
    }
    body.updateInertiaTensor();
    bi.appliedKinematic = kinematic;
    bi.appliedMass = mass;
    if (wasAdded) Place(ci, true);
    body.activate(true);
  }
  btVector3 g = !kinematic && b.useGravity ? ToBt(gravity) : btVector3(0, 0, 0);
  if (body.getGravity() != g) {
    body.setGravity(g);
    body.activate(true);
  }
}

void Physics::Impl::ApplyForces() {
  for (RigidBody* b : bodies) {
    auto& bi = b->impl();
    if (bi.body && !b->isKinematic() && !bi.force.fuzzyZero()) {
      bi.body->applyCentralForce(bi.force);
      bi.body->activate(true);
    }
    bi.force.setZero();
  }
}

// Writes the poses of simulated bodies back to their objects.
void Physics::Impl::WriteBack() {
  for (RigidBody* b : bodies) {
    auto& bi = b->impl();
    if (!bi.body || b->isKinematic() || !bi.collider || !bi.collider->impl().added) continue;
    BoxCollider& c = *bi.collider;
    SceneObject& o = b->object();
    const btTransform& t = bi.body->getWorldTransform();
    Quat rotation = FromBt(t.getRotation());
    o.SetRotation(rotation);
    Vec3 offset = o.rotation().Rotate(Vec3::Scale(o.lossyScale(), c.center_));
    o.SetPosition(FromBt(t.getOrigin()) - offset);
    // Remember the pose as the object now gives it, so that the next sync leaves the body be.
    auto& ci = c.impl();
    ci.pose = btTransform(ToBtRotation(o.rotation()), ToBt(o.TransformPoint(c.center_)));
  }
}

// --- BoxCollider ---------------------------------------------------------------------------------

BoxCollider::BoxCollider() : impl_(std::make_unique<Impl>()) {
  WatchObject();
}

BoxCollider::~BoxCollider() {
  if (impl_->physics) impl_->physics->Unregister(*this);
}

void BoxCollider::Awake() {
  engine().physics().impl().Register(*this);
}

void BoxCollider::SetCenter(Vec3 center) {
  center_ = center;
  Changed();
}

void BoxCollider::SetSize(Vec3 size) {
  size_ = size;
  Changed();
}

void BoxCollider::Changed() {
  if (impl_->physics) impl_->physics->Queue(*this);
}
void BoxCollider::OnObjectMoved() {
  Changed();
}
void BoxCollider::OnActivityChanged() {
  Changed();
}
void BoxCollider::OnEnabledChanged() {
  Changed();
}

void BoxCollider::Describe(JsonWriter& out) const {
  out.Field("center", center_);
  out.Field("size", size_);
}

// --- RigidBody -----------------------------------------------------------------------------------

RigidBody::RigidBody() : impl_(std::make_unique<Impl>()) {}

RigidBody::~RigidBody() {
  if (impl_->physics) impl_->physics->Unregister(*this);
}

void RigidBody::Awake() {
  engine().physics().impl().Register(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
  kinematic_ = kinematic;
  if (impl_->body) impl_->physics->Configure(*this);
}

Vec3 RigidBody::velocity() const {
  return impl_->body ? FromBt(impl_->body->getLinearVelocity()) : impl_->velocity;
}

void RigidBody::SetVelocity(Vec3 v) {
  if (!Finite(v)) return;
  impl_->velocity = v;
  if (impl_->body && !kinematic_) {
    impl_->body->setLinearVelocity(ToBt(v));
    impl_->body->activate(true);
  }
}

void RigidBody::AddExplosionForce(float force, Vec3 center, float radius) {
  if (kinematic_ || !impl_->physics || !(radius > 0) || !std::isfinite(force) || !Finite(center))
    return;
  impl_->physics->Sync();
  if (!impl_->collider) return;  // no box, nothing for the force to push
  Vec3 bodyCenter = FromBt(impl_->collider->impl().pose.getOrigin());
  Vec3 away = bodyCenter - center;
  float distance = away.Length();
  if (!(distance <= radius)) return;
  // A body exactly at the centre has no direction away from it; it is thrown upwards.
  Vec3 direction = distance > 0 ? away * (1.0f / distance) : Vec3{0, 1, 0};
  impl_->force += ToBt(direction * (force * (1 - distance / radius)));
}

void RigidBody::Describe(JsonWriter& out) const {
  out.Field("kinematic", kinematic_);
  out.Field("velocity", velocity());
}

// --- Physics -------------------------------------------------------------------------------------

Physics::Physics(Engine& engine) : impl_(std::make_unique<Impl>(engine, gravity)) {}

Physics::~Physics() = default;

// The nearest taking-part collider on the mask's layers. Bullet's broadphase walks its tree of
// bounding boxes along the ray and hands over each collider whose box the ray crosses; that
// candidate's own box is then measured exactly, once. Of equally near boxes the first one handed
// over is kept.
struct Physics::Impl::RayCandidates : btBroadphaseRayCallback {
  RayCandidates(const btVector3& from, const btVector3& dir, float length, std::uint32_t mask)
      : from(from), dir(dir), length(length), mask(mask) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = length;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* c = static_cast<BoxCollider*>(object->getUserPointer());
    if (!c || !TakesPart(*c) || (LayerMask(c->object().layer()) & mask) == 0) return true;
    auto& ci = c->impl();
    std::optional<float> entry = RayBoxEntry(ci.pose, ci.half, from, dir, length);
    if (entry && (!hit || *entry < best)) {
      best = *entry;
      hit = c;
    }
    return true;
  }

  btVector3 from, dir;
  float length;
  std::uint32_t mask;
  BoxCollider* hit = nullptr;
  float best = 0;
};

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance,
                                           std::uint32_t layerMask) {
  float dirLength = ray.direction.Length();
  if (!Finite(ray.origin) || !Finite(ray.direction) || !(dirLength > 0) || !(maxDistance > 0))
    return std::nullopt;
  Vec3 dir = ray.direction * (1.0f / dirLength);
  impl_->Sync();
  // Bullet measures hits as a fraction of the whole ray in single precision, so an unlimited ray
  // is cut where it leaves the box around everything in the world.
  btVector3 lo, hi;
  impl_->broadphase.getBroadphaseAabb(lo, hi);
  float reach = 1;
  for (int i = 0; i < 8; ++i) {
    btVector3 corner(i & 1 ? hi.x() : lo.x(), i & 2 ? hi.y() : lo.y(), i & 4 ? hi.z() : lo.z());
    reach = std::max(reach, (corner - ToBt(ray.origin)).length() + 1);
  }
  float length = std::min(maxDistance, reach);
  btVector3 from = ToBt(ray.origin);
  btVector3 to = from + ToBt(dir) * length;
  Impl::RayCandidates callback(from, ToBt(dir), length, layerMask);
  impl_->broadphase.rayTest(from, to, callback);
  if (!callback.hit || callback.best > maxDistance) return std::nullopt;
  RaycastHit hit;
  hit.collider = callback.hit;
  hit.object = &callback.hit->object();
  hit.distance = callback.best;
  hit.point = ray.origin + dir * callback.best;
  return hit;
}

std::vector<BoxCollider*> Physics::OverlapSphere(Vec3 center, float radius,
                                                 std::uint32_t layerMask) {
  std::vector<BoxCollider*> found;
  if (!Finite(center) || !(radius >= 0) || !std::isfinite(radius)) return found;
  impl_->Sync();
  const btVector3 p = ToBt(center);
  for (BoxCollider* c : impl_->colliders) {
    auto& ci = c->impl();
    if (!ci.added || !TakesPart(*c) || (LayerMask(c->object().layer()) & layerMask) == 0) continue;
    // The closest point of the box to the centre, in the box's own frame.
    btVector3 local = ci.pose.invXform(p);
    btVector3 nearest(std::clamp(local.x(), -ci.half.x(), ci.half.x()),
                      std::clamp(local.y(), -ci.half.y(), ci.half.y()),
                      std::clamp(local.z(), -ci.half.z(), ci.half.z()));
    if ((local - nearest).length2() <= radius * radius) found.push_back(c);
  }
  return found;
}

std::uint64_t Physics::reposes() const {
  return impl_->reposes;
}

void Physics::Step(float scaledDeltaTime, float fixedDeltaTime) {
  if (!(fixedDeltaTime > 0) || !std::isfinite(fixedDeltaTime)) return;
  if (!(scaledDeltaTime > 0) || !std::isfinite(scaledDeltaTime)) return;
  impl_->accumulator += scaledDeltaTime;
  const double fixed = fixedDeltaTime;
  if (impl_->accumulator + fixed * kStepTolerance < fixed) return;

  impl_->Sync();
  impl_->ApplyForces();
  int n = 0;
  // Without a body nothing moves, and Bullet's step would only walk every static collider.
  const bool simulate = !impl_->bodies.empty();
  while (impl_->accumulator + fixed * kStepTolerance >= fixed && n < kMaxStepsPerFrame) {
    if (simulate) impl_->world.stepSimulation(fixedDeltaTime, 0);
    impl_->accumulator -= fixed;
    ++n;
    ++steps_;
  }
  // Whole steps past the cap are dropped; the partial step carries over.
  if (impl_->accumulator >= fixed) impl_->accumulator = std::fmod(impl_->accumulator, fixed);
  if (impl_->accumulator < 0) impl_->accumulator = 0;
  impl_->WriteBack();
}

}  // namespace platform
