// Slow motion: the drop, the climb back in real time, and the fixed physics step.
#include <gtest/gtest.h>

#include <limits>

#include "effects/slow_motion_script.h"
#include "platform/engine.h"
#include "tests/platform/quiet_config.h"

namespace {

// Calls the script's SlowMotion directly, steps the engine in 1/60 s frames and reads the outcome
// from the engine's Time, which script and tests share. The tests cover a full climb, a restart
// halfway, scales set from outside and odd settings.
constexpr float kFrame = 1.0f / 60;

struct SlowMotionTest : ::testing::Test {
  platform::Engine engine{test_engine::QuietConfig()};
  // Must stay below engine: members are initialised in declaration order, and both this and time
  // are taken from it.
  slowMotionScript& slow = engine.scene().CreateRoot("Time").AddComponent<slowMotionScript>();
  platform::Time& time = engine.time();

  void SetUp() override { engine.Step(kFrame); }  // started
};

TEST_F(SlowMotionTest, TimeScaleClimbsBackInRealTimeAndTheStepFollowsIt) {
  slow.SlowMotion();
  EXPECT_FLOAT_EQ(time.timeScale(), 0.03f);
  EXPECT_FLOAT_EQ(time.fixedDeltaTime(), 0.0006f);

  // 1.94 s of real time at 1 / 2 per second: 116.4 frames of 1/60 s.
  for (int frame = 1; frame <= 116; ++frame) {
    engine.Step(kFrame);
    ASSERT_NEAR(time.timeScale(), 0.03f + frame * kFrame / 2, 1e-4f) << "frame " << frame;
    ASSERT_NEAR(time.fixedDeltaTime(), time.timeScale() * 0.02f, 1e-7f) << "frame " << frame;
  }
  // Frame 116 reaches 0.03 + 116/120 = 0.9967; frame 117 would give 1.005 and is capped at exactly
  // 1.
  EXPECT_LT(time.timeScale(), 1.0f);
  engine.Step(kFrame);
  EXPECT_EQ(time.timeScale(), 1.0f);
  EXPECT_EQ(time.fixedDeltaTime(), 0.02f) << "normal physics step once back at full speed";
  engine.Step(kFrame);
  EXPECT_EQ(time.timeScale(), 1.0f) << "held at 1";
}

TEST_F(SlowMotionTest, SecondSlowMotionStartsOverFromTheFactor) {
  slow.SlowMotion();
  for (int i = 0; i < 30; ++i) engine.Step(kFrame);
  ASSERT_GT(time.timeScale(), 0.2f);
  // The scale stands near 0.28 here. The factor replaces it; multiplying would give about 0.0084.
  slow.SlowMotion();
  EXPECT_FLOAT_EQ(time.timeScale(), 0.03f);
  EXPECT_FLOAT_EQ(time.fixedDeltaTime(), 0.0006f);
  slow.SlowMotion();
  EXPECT_FLOAT_EQ(time.timeScale(), 0.03f);
}

TEST_F(SlowMotionTest, ScalesSetElsewhereArePulledBackIntoRange) {
  time.SetTimeScale(0);
  for (int i = 0; i < 60; ++i) engine.Step(kFrame);
  EXPECT_NEAR(time.timeScale(), 0.5f, 1e-4f) << "a stop is lifted at 1/2 per real second";
  // The script lifts the scale even when SlowMotion was never called, but then leaves the physics
  // step alone.
  EXPECT_EQ(time.fixedDeltaTime(), 0.02f) << "the step is not touched without a slow motion";

  time.SetTimeScale(3);
  engine.Step(kFrame);
  EXPECT_EQ(time.timeScale(), 1.0f);
}

TEST_F(SlowMotionTest, DegenerateSettingsNeverLeaveABrokenTimeScale) {
  struct Case {
    float factor, length;
    float afterSlowMotion, afterFrame;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // A factor is held to 0..1, so -1 acts as 0 and 2 as 1, and NaN gives 1. From 0, one frame adds
  // 1/60 / 2. A length of 0, below 0 or NaN ends the slow motion on the next frame, while an
  // infinite one climbs by nothing and stays at 0.03.
  for (Case c : {Case{0, 2, 0, kFrame / 2}, Case{-1, 2, 0, kFrame / 2}, Case{2, 2, 1, 1},
                 Case{nan, 2, 1, 1}, Case{0.03f, 0, 0.03f, 1}, Case{0.03f, -1, 0.03f, 1},
                 Case{0.03f, nan, 0.03f, 1}, Case{0.03f, inf, 0.03f, 0.03f}}) {
    SCOPED_TRACE(testing::Message() << "factor " << c.factor << " length " << c.length);
    slow.slowdownFactor = c.factor;
    slow.slowdownLength = c.length;
    slow.SlowMotion();
    EXPECT_NEAR(time.timeScale(), c.afterSlowMotion, 1e-6f);
    // Scaling alone would give 0 * 0.02 = 0 for a factor of 0, yet the step must stay positive.
    EXPECT_GT(time.fixedDeltaTime(), 0.0f);
    engine.Step(kFrame);
    EXPECT_NEAR(time.timeScale(), c.afterFrame, 1e-6f);
  }
}

}  // namespace
