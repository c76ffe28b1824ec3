// The touch explosion: what a touch sets off, which bodies it moves, and what it logs.
#include "effects/grenade.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "tests/platform/quiet_config.h"

namespace {

using platform::Vec3;

constexpr float kFrame = 1.0f / 60;

// A grenade at the origin with radius 3, without gravity, among bodies and bare colliders.
struct GrenadeTest : ::testing::Test {
  platform::Engine engine{test_engine::QuietConfig()};
  platform::Camera* camera = nullptr;
  Grenade* grenade = nullptr;

  void SetUp() override {
    engine.physics().gravity = {0, 0, 0};
    platform::SceneObject& cam = engine.scene().CreateRoot("Main Camera");
    cam.SetLocalPosition({0, 0, -10});
    camera = &cam.AddComponent<platform::Camera>();
    camera->orthographicSize = 8;
    platform::SceneObject& g = engine.scene().CreateRoot("Grenade");
    g.SetLocalPosition({0, 0, 0});
    grenade = &g.AddComponent<Grenade>();
    grenade->delay = 0;
  }

  platform::SceneObject& Collider(const std::string& name, Vec3 at) {
    platform::SceneObject& o = engine.scene().CreateRoot(name);
    o.SetLocalPosition(at);
    o.AddComponent<platform::BoxCollider>();
    return o;
  }
  platform::RigidBody& Body(const std::string& name, Vec3 at, bool kinematic) {
    auto& body = Collider(name, at).AddComponent<platform::RigidBody>();
    body.SetKinematic(kinematic);
    return body;
  }

  // One frame with a finger resting on the world point `at`.
  void TouchFrame(Vec3 at) {
    Vec3 s = camera->WorldToScreenPoint(at);
    engine.input().TouchDown({s.x, s.y});
    engine.Step(kFrame);
  }
  void Release() {
    engine.input().TouchUp();
    engine.Step(kFrame);
  }
  const std::vector<std::string>& Log() { return engine.debug().lines(); }
};

TEST_F(GrenadeTest, TouchMovesExactlyTheBodiesWithinTheRadiusOfTheGrenade) {
  auto& inside = Body("Inside", {1.5f, 0, 0}, false);
  auto& hanging = Body("Hanging", {0, -2, 0}, true);
  auto& outside = Body("Outside", {4, 4, 0}, true);
  auto& farLoose = Body("Far loose", {-4, -4, 0}, false);
  auto& post = Collider("Post", {-1.5f, 0, 0});
  engine.Step(kFrame);  // start: the fuse is set from the delay

  // The touch rests on a body outside the sphere: the blast is still around the grenade.
  TouchFrame(outside.object().position());
  Release();
  for (int i = 0; i < 10; ++i) engine.Step(kFrame);

  EXPECT_GT(inside.object().position().x, 1.6f) << "pushed away from the grenade";
  EXPECT_FALSE(hanging.isKinematic());
  EXPECT_LT(hanging.object().position().y, -2.1f) << "freed and pushed down";
  EXPECT_TRUE(outside.isKinematic());
  EXPECT_EQ(outside.object().position(), (Vec3{4, 4, 0}));
  EXPECT_EQ(farLoose.object().position(), (Vec3{-4, -4, 0}));
  EXPECT_EQ(post.position(), (Vec3{-1.5f, 0, 0})) << "a collider without a body stays put";
  EXPECT_EQ(Log(), (std::vector<std::string>{"Outside", "Touched Outside"}));
  EXPECT_EQ(grenade->touched.get(), &outside.object());
}

TEST_F(GrenadeTest, TouchOnEmptySpaceLogsNothingAndMovesNothing) {
  auto& hanging = Body("Hanging", {1, 0, 0}, true);
  engine.Step(kFrame);
  TouchFrame({0, 5, 0});
  Release();
  EXPECT_TRUE(Log().empty());
  EXPECT_TRUE(hanging.isKinematic());
  EXPECT_EQ(grenade->touched.get(), nullptr);
  // The ray is drawn all the same, as a debug aid.
  EXPECT_EQ(engine.debug().Rays(engine.time().time()).size(), 1u);
}

TEST_F(GrenadeTest, EveryFrameOfARestingTouchSetsOffAnotherExplosion) {
  Body("Block", {2, 0, 0}, false);
  engine.Step(kFrame);
  TouchFrame({2, 0, 0});
  engine.Step(kFrame);  // still held, on the block that has barely moved
  EXPECT_EQ(Log(), (std::vector<std::string>{"Block", "Touched Block", "Block", "Touched Block"}));
}

TEST_F(GrenadeTest, AMousePressSetsItOffAsATouchDoesAndATouchThatIsAlsoAPressCountsOnce) {
  // Out of the blast's reach, so every frame's ray finds it where it was.
  Body("Block", {4, 4, 0}, true);
  engine.Step(kFrame);
  const Vec3 at = camera->WorldToScreenPoint({4, 4, 0});
  const platform::Vec2 s{at.x, at.y};
  std::size_t seen = 0;
  // The log lines written since the last call.
  auto fresh = [&] {
    std::vector<std::string> out(Log().begin() + static_cast<std::ptrdiff_t>(seen), Log().end());
    seen = Log().size();
    return out;
  };
  const std::vector<std::string> once{"Block", "Touched Block"};

  // A click: pressed and let go within one frame.
  engine.input().PointerDown(s);
  engine.input().PointerUp(s);
  engine.Step(kFrame);
  EXPECT_EQ(fresh(), once);
  // A mouse button held on the block sets it off every frame, as a resting touch does.
  engine.input().PointerDown(s);
  engine.Step(kFrame);
  engine.Step(kFrame);
  EXPECT_EQ(fresh(),
            (std::vector<std::string>{"Block", "Touched Block", "Block", "Touched Block"}));
  engine.input().PointerUp(s);
  engine.Step(kFrame);
  fresh();
  // A finger on a touch screen is reported as a touch and as a press: one explosion a frame.
  engine.input().TouchDown(s);
  engine.input().PointerDown(s);
  engine.Step(kFrame);
  EXPECT_EQ(fresh(), once);
  // Lifted, with the mouse pointer left resting over the block: nothing more.
  engine.input().TouchUp();
  engine.input().PointerUp(s);
  engine.Step(kFrame);
  fresh();
  engine.Step(kFrame);
  engine.Step(kFrame);
  EXPECT_TRUE(fresh().empty());
}

TEST_F(GrenadeTest, FuseBurnsInGameTimeBeforeTouchesCount) {
  grenade->delay = 0.5f;
  Body("Block", {2, 0, 0}, true);
  engine.Step(kFrame);  // start sets the fuse, and the first frame already burns it
  EXPECT_NEAR(grenade->countdown, 0.5f - kFrame, 1e-5f);
  Vec3 s = camera->WorldToScreenPoint({2, 0, 0});
  engine.input().TouchDown({s.x, s.y});
  for (int i = 0; i < 28; ++i) engine.Step(kFrame);
  EXPECT_TRUE(Log().empty()) << "not armed before half a second";
  engine.Step(kFrame);
  engine.Step(kFrame);
  EXPECT_FALSE(Log().empty());

  // The fuse burns in game time: with game time stopped it never burns down.
  grenade->countdown = 0.5f;
  engine.time().SetTimeScale(0);
  const std::size_t logged = Log().size();
  for (int i = 0; i < 60; ++i) engine.Step(kFrame);
  EXPECT_EQ(Log().size(), logged);
  EXPECT_FLOAT_EQ(grenade->countdown, 0.5f);
}

TEST_F(GrenadeTest, ExplodeNeedsNoTouchAndHandlesAnEmptyWorld) {
  grenade->Explode();  // nothing around: no effect, no fault
  auto& body = Body("Block", {0, 0, 0}, true);
  grenade->Explode();  // a body right at the centre is thrown straight up
  for (int i = 0; i < 5; ++i) engine.Step(kFrame);
  EXPECT_FALSE(body.isKinematic());
  EXPECT_GT(body.object().position().y, 0.05f);
  EXPECT_TRUE(Log().empty());
}

}  // namespace
