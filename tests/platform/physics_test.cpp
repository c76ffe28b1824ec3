#include "platform/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"

namespace platform {
namespace {

class PhysicsTest : public ::testing::Test {
 protected:
  SceneObject& Box(const std::string& name, Vec3 position, int layer = 0) {
    SceneObject& o = engine.scene().CreateRoot(name);
    o.SetPosition(position);
    o.SetLayer(layer);
    o.AddComponent<BoxCollider>();
    return o;
  }

  // A box with a body; the body is added first on purpose, so it finds its collider later.
  RigidBody& Body(const std::string& name, Vec3 position, bool kinematic) {
    SceneObject& o = engine.scene().CreateRoot(name);
    o.SetPosition(position);
    RigidBody& body = o.AddComponent<RigidBody>();
    body.SetKinematic(kinematic);
    o.AddComponent<BoxCollider>();
    return body;
  }

  std::string HitName(Vec3 origin, Vec3 direction, float maxDistance,
                      std::uint32_t mask = kDefaultRaycastLayers) {
    auto hit = engine.physics().Raycast({origin, direction}, maxDistance, mask);
    return hit ? hit->object->name() : "";
  }

  Engine engine;
};

TEST_F(PhysicsTest, RaycastHonoursLengthMaskAndTakingPart) {
  Box("A", {0, 0, 5});
  Box("B", {3, 0, 5}, 8);
  Box("C", {6, 0, 5}, 2);
  Box("D", {9, 0, 5}).GetComponent<BoxCollider>()->SetEnabled(false);
  Box("E", {12, 0, 5}).SetActive(false);
  Destroy(Box("F", {15, 0, 5}));
  Box("Near", {18, 0, 5});
  Box("Far", {18, 0, 8});

  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float x;
    float maxDistance;
    std::uint32_t mask;
    const char* expected;
  } cases[] = {
      {"hit within length", 0, 20, kDefaultRaycastLayers, "A"},
      {"no length limit", 0, inf, kDefaultRaycastLayers, "A"},
      {"surface beyond length", 0, 9.4f, kDefaultRaycastLayers, ""},
      {"layer 8 in mask", 3, 20, LayerMask(8), "B"},
      {"layer 8 masked out", 3, 20, LayerMask(0), ""},
      {"default layers skip layer 2", 6, 20, kDefaultRaycastLayers, ""},
      {"layer 2 in an explicit mask", 6, 20, ~0u, "C"},
      {"disabled collider", 9, 20, ~0u, ""},
      {"inactive object", 12, 20, ~0u, ""},
      {"destroyed object", 15, 20, ~0u, ""},
      {"nearest of two", 18, 20, ~0u, "Near"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(HitName({c.x, 0, -5}, {0, 0, 1}, c.maxDistance, c.mask), c.expected) << c.what;

  auto hit = engine.physics().Raycast({{0.25f, 0.1f, -5}, {0, 0, 1}}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, engine.scene().Find("A")->GetComponent<BoxCollider>());
  EXPECT_NEAR(hit->distance, 9.5f, 1e-4f);
  EXPECT_NEAR(hit->point.x, 0.25f, 1e-5f);
  EXPECT_NEAR(hit->point.z, 4.5f, 1e-4f);
  // From the other side the far box is the nearer one.
  EXPECT_EQ(HitName({18, 0, 20}, {0, 0, -1}, 20), "Far");

  // Once freed at the end of the frame the destroyed collider is gone for good.
  engine.Step(1.0f / 60);
  EXPECT_EQ(HitName({15, 0, -5}, {0, 0, 1}, 20, ~0u), "");
  EXPECT_EQ(HitName({0, 0, -5}, {0, 0, 1}, 20), "A");
}

TEST_F(PhysicsTest, MovedCollidersAreHitAtTheirNewPlaceAtOnce) {
  SceneObject& parent = engine.scene().CreateRoot("Parent");
  SceneObject& box = parent.AddChild("Box");
  BoxCollider& collider = box.AddComponent<BoxCollider>();
  EXPECT_EQ(HitName({0, 0, -10}, {0, 0, 1}, 100), "Box");

  box.SetPosition({4, 0, 0});
  EXPECT_EQ(HitName({0, 0, -10}, {0, 0, 1}, 100), "");
  EXPECT_EQ(HitName({4, 0, -10}, {0, 0, 1}, 100), "Box");

  // Moving the parent carries the child's collider; scaling the parent grows it.
  parent.SetPosition({0, 10, 0});
  EXPECT_EQ(HitName({4, 10, -10}, {0, 0, 1}, 100), "Box");
  parent.SetLocalScale({3, 3, 3});
  EXPECT_EQ(HitName({13.2f, 10, -10}, {0, 0, 1}, 100), "Box");
  EXPECT_EQ(HitName({14.6f, 10, -10}, {0, 0, 1}, 100), "");

  // Switching the collider off and on again, and changing its fields, count at once too.
  collider.SetEnabled(false);
  EXPECT_EQ(HitName({12, 10, -10}, {0, 0, 1}, 100), "");
  collider.SetEnabled(true);
  collider.SetCenter({0, 2, 0});  // six world units up at scale 3
  EXPECT_EQ(HitName({12, 10, -10}, {0, 0, 1}, 100), "");
  EXPECT_EQ(HitName({12, 16, -10}, {0, 0, 1}, 100), "Box");

  // A rotated box is hit on its rotated faces.
  SceneObject& tilted = Box("Tilted", {0, -20, 0});
  tilted.SetRotation(Quat::Euler(0, 0, 45));
  EXPECT_EQ(HitName({0.65f, -20, -10}, {0, 0, 1}, 100), "Tilted");
  EXPECT_EQ(HitName({0.45f, -19.55f, -10}, {0, 0, 1}, 100), "");
}

TEST_F(PhysicsTest, OverlapSphereFindsBoxesWithinRadiusInCreationOrder) {
  BoxCollider* side = Box("Side", {1.2f, 0, 0}).GetComponent<BoxCollider>();
  Box("Beyond", {5, 0, 0});
  // Its corner is 1.556 from the centre: the box's bounds reach the sphere, the box does not.
  Box("Corner", {1.6f, 1.6f, 0});
  BoxCollider* tilted = Box("Tilted", {0, 2.1f, 0}).GetComponent<BoxCollider>();
  tilted->object().SetRotation(Quat::Euler(0, 0, 45));  // its corner points at the centre
  BoxCollider* inside = Box("Inside", {0, 0, 0}).GetComponent<BoxCollider>();
  Box("Off", {-1, 0, 0}).GetComponent<BoxCollider>()->SetEnabled(false);
  BoxCollider* grid = Box("Grid", {0, -1, 0}, 8).GetComponent<BoxCollider>();

  std::vector<BoxCollider*> expected{side, tilted, inside, grid};
  EXPECT_EQ(engine.physics().OverlapSphere({0, 0, 0}, 1.5f), expected);
  std::vector<BoxCollider*> onlyGrid{grid};
  EXPECT_EQ(engine.physics().OverlapSphere({0, 0, 0}, 1.5f, LayerMask(8)), onlyGrid);
  EXPECT_TRUE(engine.physics().OverlapSphere({0, 0, 0}, -1).empty());
}

TEST_F(PhysicsTest, ExplosionPushesOnlyBodiesWithinRadius) {
  engine.physics().gravity = {0, 0, 0};
  engine.time().SetFixedDeltaTime(0.02f);
  RigidBody& near = Body("Near", {1, 0, 0}, true);
  RigidBody& edge = Body("Edge", {0, -2.5f, 0}, false);
  near.mass = 2;
  // Its box reaches into the sphere, but its centre lies beyond the radius.
  RigidBody& outside = Body("Outside", {3.2f, 0, 0}, true);
  SceneObject& plain = Box("Plain", {-1, 1, 0});

  // As the touch explosion does it: every body found becomes simulated and is pushed.
  auto found = engine.physics().OverlapSphere({0, 0, 0}, 3);
  ASSERT_EQ(found.size(), 4u);
  for (BoxCollider* c : found)
    if (auto* body = c->object().GetComponent<RigidBody>()) {
      body->SetKinematic(false);
      body->AddExplosionForce(500, {0, 0, 0}, 3);
    }
  engine.Step(0.02f);
  ASSERT_EQ(engine.physics().steps(), 1u);

  // One step of force F gives delta-v = F / m * step.
  EXPECT_NEAR(near.velocity().x, 500 * (1 - 1 / 3.0f) / 2 * 0.02f, 1e-3f);
  EXPECT_NEAR(near.velocity().y, 0, 1e-5f);
  EXPECT_NEAR(edge.velocity().y, -500 * (1 - 2.5f / 3) * 0.02f, 1e-3f);
  EXPECT_GT(near.object().position().x, 1.05f);
  EXPECT_LT(edge.object().position().y, -2.51f);
  EXPECT_EQ(outside.velocity(), (Vec3{0, 0, 0}));
  EXPECT_EQ(outside.object().position(), (Vec3{3.2f, 0, 0}));
  EXPECT_EQ(plain.position(), (Vec3{-1, 1, 0}));

  // The force lasted one step only.
  Vec3 v = near.velocity();
  engine.Step(0.02f);
  EXPECT_NEAR(near.velocity().x, v.x, 1e-4f);
}

TEST_F(PhysicsTest, KinematicBodiesStayUntilMadeSimulated) {
  engine.time().SetFixedDeltaTime(0.02f);
  RigidBody& body = Body("Body", {0, 10, 0}, true);
  for (int i = 0; i < 30; ++i) engine.Step(0.02f);
  EXPECT_EQ(body.object().position(), (Vec3{0, 10, 0}));

  // A kinematic body goes where its object is put.
  body.object().SetPosition({0, 5, 0});
  engine.Step(0.02f);
  EXPECT_EQ(body.object().position(), (Vec3{0, 5, 0}));
  EXPECT_EQ(HitName({0, 5, -10}, {0, 0, 1}, 100), "Body");

  body.SetKinematic(false);
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);
  EXPECT_NEAR(body.velocity().y, -9.81f * 0.2f, 1e-3f);
  EXPECT_LT(body.object().position().y, 4.9f);
  // Queries see the body where the simulation left it.
  float y = body.object().position().y;
  EXPECT_EQ(HitName({0, y, -10}, {0, 0, 1}, 100), "Body");
}

TEST_F(PhysicsTest, SimulatedBodyComesToRestOnAColliderBelow) {
  engine.time().SetFixedDeltaTime(0.01f);
  SceneObject& floor = Box("Floor", {0, 0, 0});
  floor.SetLocalScale({10, 1, 10});
  RigidBody& body = Body("Body", {0, 3, 0}, false);
  for (int i = 0; i < 300; ++i) engine.Step(0.01f);
  EXPECT_NEAR(body.object().position().y, 1, 0.05f);
  EXPECT_NEAR(body.velocity().y, 0, 0.05f);

  // Destroying the body frees it cleanly; the floor stays.
  Destroy(body.object());
  engine.Step(0.01f);
  EXPECT_EQ(HitName({0, 20, 0}, {0, -1, 0}, 100), "Floor");
}

TEST_F(PhysicsTest, FixedStepAccumulatorRunsWholeStepsOfScaledTime) {
  struct Case {
    const char* what;
    float timeScale;
    float fixedStep;
    int frames;
    float frameTime;
    std::uint64_t steps;
  } cases[] = {
      {"one second", 1, 0.02f, 60, 1.0f / 60, 50},
      {"a tenth of a second", 1, 0.02f, 6, 1.0f / 60, 5},
      {"half speed", 0.5f, 0.02f, 60, 1.0f / 60, 25},
      {"time stopped", 0, 0.02f, 60, 1.0f / 60, 0},
      {"slow motion at its own step", 0.03f, 0.0006f, 50, 0.02f, 50},
      {"a slow frame is capped", 1, 0.02f, 1, 2.0f, 20},
  };
  for (const Case& c : cases) {
    Engine e;
    e.time().SetTimeScale(c.timeScale);
    e.time().SetFixedDeltaTime(c.fixedStep);
    for (int i = 0; i < c.frames; ++i) e.Step(c.frameTime);
    EXPECT_EQ(e.physics().steps(), c.steps) << c.what;
  }

  // The time past the cap is dropped, not carried into the next frames.
  engine.time().SetFixedDeltaTime(0.02f);
  engine.Step(2.0f);
  engine.Step(0.02f);
  EXPECT_EQ(engine.physics().steps(), 21u);
}

TEST_F(PhysicsTest, DescribeWritesTheFieldsWorthSeeing) {
  RigidBody& body = Body("Body", {0, 0, 0}, true);
  JsonWriter out;
  out.BeginObject();
  body.object().GetComponent<BoxCollider>()->Describe(out);
  body.Describe(out);
  out.EndObject();
  for (const char* key : {"\"center\"", "\"size\"", "\"kinematic\"", "\"velocity\""})
    EXPECT_NE(out.str().find(key), std::string::npos) << key;
}

}  // namespace
}  // namespace platform
