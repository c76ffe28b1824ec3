// The "Effects" playground: a touch on a block blows the bodies around the grenade apart, and its
// buttons drive slow motion and the colour themes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/color_manager.h"
#include "effects/grenade.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "scenes/effects_playground.h"
#include "tests/platform/pointer_driver.h"
#include "tests/platform/quiet_config.h"

namespace {

using platform::Vec3;

// Plays the effects scene through simulated touches and clicks, one 1/60 s frame at a time, and
// checks positions, log lines, time scale and colours. The fixture loads the scene and steps once
// before each test body runs. Tap aims at a world point through the main camera, while Click aims
// at the centre of an object found by its path. The tests feed input, step the engine, then read
// the results back from the scene.
constexpr float kFrame = 1.0f / 60;

struct EffectsSceneTest : ::testing::Test {
  platform::Engine engine{test_engine::QuietConfig()};

  void SetUp() override {
    engine.scenes().Register("Effects", effects_scene::BuildEffects);
    ASSERT_TRUE(engine.LoadSceneNow("Effects"));
    engine.Step(kFrame);
  }
  platform::SceneObject& Find(const std::string& path) {
    platform::SceneObject* o = engine.scene().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  Vec3 Screen(Vec3 world) { return engine.mainCamera()->WorldToScreenPoint(world); }
  // The finger is down for exactly one step, since a resting touch sets off an explosion every
  // frame. The second step takes in the release before the caller goes on.
  void Tap(Vec3 world) {
    Vec3 s = Screen(world);
    engine.input().TouchDown({s.x, s.y});
    engine.Step(kFrame);
    engine.input().TouchUp();
    engine.Step(kFrame);
  }
  void Click(const std::string& path) {
    pointer_driver::Tap(engine, pointer_driver::CentreOf(Find(path)), kFrame);
  }
};

TEST_F(EffectsSceneTest, StackSettlesUntilATouchBlowsTheBlocksAroundTheGrenadeApart) {
  std::vector<platform::SceneObject*> near, farAway, fixed;
  for (const char* n : {"Blocks/Left 1", "Blocks/Right 1", "Blocks/Hanging Left"})
    near.push_back(&Find(n));
  for (const char* n : {"Blocks/Far Left", "Blocks/Far Right"}) farAway.push_back(&Find(n));
  for (const char* n : {"Arena/Post Left", "Arena/Post Right", "Arena/Floor", "Grenade"})
    fixed.push_back(&Find(n));

  // Left alone, nothing is thrown about: the towers stand and the hanging blocks hang.
  for (int i = 0; i < 60; ++i) engine.Step(kFrame);
  // Start positions in one list, in the order near, farAway, fixed: indices 0 to 2, 3 to 4 and 5
  // to 8. The offsets in the loops below rely on this order.
  std::vector<Vec3> before;
  for (auto* o : near) before.push_back(o->position());
  for (auto* o : farAway) before.push_back(o->position());
  for (auto* o : fixed) before.push_back(o->position());
  EXPECT_NEAR(before[0].y, 0.5f, 0.05f);
  // Compared exactly, as a hanging block is kinematic until a blast frees it, so gravity leaves it
  // in place.
  EXPECT_EQ(before[2], (Vec3{-0.5f, 2.6f, 0}));
  EXPECT_TRUE(engine.debug().lines().empty());

  Tap(Find("Blocks/Right 4").position());  // a block near the top of a tower
  EXPECT_EQ(engine.debug().lines(), (std::vector<std::string>{"Right 4", "Touched Right 4"}));
  for (int i = 0; i < 20; ++i) engine.Step(kFrame);

  for (std::size_t i = 0; i < near.size(); ++i)
    EXPECT_GT((near[i]->position() - before[i]).Length(), 0.3f) << near[i]->name();
  EXPECT_FALSE(Find("Blocks/Hanging Left").GetComponent<platform::RigidBody>()->isKinematic());
  for (std::size_t i = 0; i < farAway.size(); ++i)
    EXPECT_LT((farAway[i]->position() - before[near.size() + i]).Length(), 0.05f)
        << farAway[i]->name();
  EXPECT_TRUE(Find("Blocks/Far Right").GetComponent<platform::RigidBody>()->isKinematic());
  // No tolerance here: these must not move at all, whereas a far block may shift by less than
  // 0.05.
  for (std::size_t i = 0; i < fixed.size(); ++i)
    EXPECT_EQ(fixed[i]->position(), before[near.size() + farAway.size() + i]) << fixed[i]->name();
}

TEST_F(EffectsSceneTest, TouchesOnTheBackdropAndTheButtonsSetNothingOff) {
  for (const char* button : {"Canvas/SlowMotion", "Canvas/NextColor"}) {
    platform::Vec2 c = Find(button).GetComponent<platform::UIRect>()->ScreenRect().Center();
    engine.input().TouchDown(c);
    engine.Step(kFrame);
    engine.input().TouchUp();
  }
  Tap({0, 8, 0});  // open sky above the towers
  EXPECT_TRUE(engine.debug().lines().empty());
  // Checked besides the log, because a blast that reached this block would have cleared its
  // kinematic flag.
  EXPECT_TRUE(Find("Blocks/Hanging Left").GetComponent<platform::RigidBody>()->isKinematic());
}

TEST_F(EffectsSceneTest, ButtonsDriveSlowMotionAndTheThemes) {
  Click("Canvas/SlowMotion");
  // A bound instead of the exact factor, as the scale may already climb during the click's own
  // frames.
  EXPECT_LT(engine.time().timeScale(), 0.05f);
  EXPECT_LT(engine.time().fixedDeltaTime(), 0.002f);
  // 120 frames are 2 s of real time, just over the 1.94 s that a climb from 0.03 to 1 takes at 1/2
  // per second.
  for (int i = 0; i < 120; ++i) engine.Step(kFrame);
  EXPECT_EQ(engine.time().timeScale(), 1.0f);
  EXPECT_EQ(engine.time().fixedDeltaTime(), 0.02f);

  // Expected colours are read from the manager's own lists, so the checks hold for a changed
  // palette too.
  auto* colors = engine.scene().FindComponent<ColorManager>();
  ASSERT_NE(colors, nullptr);
  platform::Camera* camera = engine.mainCamera();
  EXPECT_EQ(camera->backgroundColor, colors->BackgroundColors[0]);
  Click("Canvas/NextColor");
  EXPECT_EQ(colors->colorIndex, 1);
  EXPECT_EQ(camera->backgroundColor, colors->BackgroundColors[1]);
  EXPECT_EQ(engine.renderSettings().fogColor, colors->BackgroundColors[1]);
  auto* block = Find("Blocks/Left 1").GetComponent<platform::MeshRenderer>();
  EXPECT_EQ(block->material->color, colors->SphereColor[1]);
  EXPECT_EQ(Find("Backdrop").GetComponent<platform::SpriteRenderer>()->color,
            colors->SphereColor[1]);
  EXPECT_EQ(Find("Arena/Floor").GetComponent<platform::MeshRenderer>()->material->color,
            colors->ObstacleColor[1]);
}

}  // namespace
