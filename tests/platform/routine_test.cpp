// Timed routines: waits on the game clock, cancellation by deactivation, refused starts, errors.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/engine.h"
#include "tests/platform/quiet_config.h"

namespace {

using namespace platform;

class Waiter : public Component {
 public:
  // Repeat logs before its waits and WaitThenMark after, so an entry is not always a resume.
  std::vector<std::uint64_t> resumedFrames;
  int finished = 0;
  std::string_view Kind() const override { return "Waiter"; }

  Routine WaitThenMark(float seconds) {
    co_await WaitForSeconds(seconds);
    resumedFrames.push_back(engine().frame());
    ++finished;
  }
  // Logs before each wait, so the first entry falls on the start frame and `finished` rises only
  // once the last wait is over.
  Routine Repeat(int times, float seconds) {
    for (int i = 0; i < times; ++i) {
      resumedFrames.push_back(engine().frame());
      co_await WaitForSeconds(seconds);
    }
    ++finished;
  }
  Routine DeactivateSelf() {
    co_await WaitForSeconds(0);
    object().SetActive(false);
    ++finished;  // the frame is still alive until this resume returns
    co_await WaitForSeconds(0);
    ++finished;  // never reached
  }
  // The wait comes first so that the exception leaves during a later Step, not inside
  // StartRoutine.
  Routine Throw() {
    co_await WaitForSeconds(0);
    throw std::runtime_error("boom");
  }
};

// Members initialise in declaration order: `obj` needs `engine`, and `w` needs `obj`.
struct RoutineFixture : ::testing::Test {
  Engine engine{test_engine::QuietConfig()};
  SceneObject& obj = engine.scene().CreateRoot("Obj");
  Waiter& w = obj.AddComponent<Waiter>();
  void Step(int frames = 1, float dt = 1.0f / 60) {
    for (int i = 0; i < frames; ++i) engine.Step(dt);
  }
};

TEST_F(RoutineFixture, WaitEndsOnTheFrameAPersonExpects) {
  struct Case {
    float seconds, dt;
    std::uint64_t frames;  // frames after the start frame
  };
  // 0.1 s at 1/60 s a frame is 6 frames. Waits of 0 and 0.01 s are shorter than a frame and still
  // take a whole one.
  for (Case c : {Case{0.1f, 1.0f / 60, 6}, Case{0.0f, 1.0f / 60, 1}, Case{0.01f, 1.0f / 60, 1},
                 Case{1.0f, 1.0f / 60, 60}, Case{0.5f, 0.1f, 5}, Case{1.5f, 1.0f / 30, 45}}) {
    w.resumedFrames.clear();
    Step(1, c.dt);
    const std::uint64_t start = engine.frame();
    w.StartRoutine(w.WaitThenMark(c.seconds));
    // The two extra frames let a slightly late resume be logged, so the check below shows by how
    // much it missed.
    Step(static_cast<int>(c.frames) + 2, c.dt);
    ASSERT_EQ(w.resumedFrames.size(), 1u);
    EXPECT_EQ(w.resumedFrames[0] - start, c.frames) << c.seconds << " s at dt " << c.dt;
  }
}

TEST_F(RoutineFixture, RunsAtOnceUpToItsFirstWait) {
  Step();
  w.StartRoutine(w.Repeat(3, 0.5f));
  ASSERT_EQ(w.resumedFrames.size(), 1u);
  EXPECT_EQ(w.resumedFrames[0], engine.frame());
  // Three waits of 0.5 s take about 90 frames, so 100 leave some slack.
  Step(100);
  EXPECT_EQ(w.finished, 1);
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineFixture, TimeScaleStretchesWaits) {
  engine.time().SetTimeScale(0.5f);
  Step();
  const auto start = engine.frame();
  w.StartRoutine(w.WaitThenMark(0.1f));
  Step(20);
  ASSERT_EQ(w.resumedFrames.size(), 1u);
  // At half speed a frame adds 1/120 s of game time, so 0.1 s takes 12 frames instead of 6.
  EXPECT_EQ(w.resumedFrames[0] - start, 12u);
}

TEST_F(RoutineFixture, DeactivationEndsRoutinesForGood) {
  Step();
  w.StartRoutine(w.WaitThenMark(0.1f));
  Step(2);
  obj.SetActive(false);
  EXPECT_EQ(engine.routineCount(), 0u);
  obj.SetActive(true);
  // The wait had about four frames left, so 30 would show it if reactivation revived the routine.
  Step(30);
  EXPECT_TRUE(w.resumedFrames.empty());
}

TEST_F(RoutineFixture, StartOnInactiveObjectDoesNothing) {
  obj.SetActive(false);
  w.StartRoutine(w.Repeat(1, 0));
  EXPECT_TRUE(w.resumedFrames.empty()) << "not even the part before the first wait";
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineFixture, RoutineThatDeactivatesItsOwnObjectFinishesItsStepSafely) {
  Step();
  w.StartRoutine(w.DeactivateSelf());
  Step(3);
  EXPECT_EQ(w.finished, 1);
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineFixture, DestroyEndsRoutines) {
  Step();
  w.StartRoutine(w.WaitThenMark(0.05f));
  Destroy(obj);
  Step(10);
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineFixture, EscapingExceptionIsRethrownFromTheScheduler) {
  Step();
  w.StartRoutine(w.Throw());
  EXPECT_THROW(Step(), std::runtime_error);
  // A second Step without a throw shows that the failed routine was dropped, not resumed again.
  EXPECT_NO_THROW(Step());
  EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(RoutineFixture, SideBySideRoutinesKeepTheirOwnTimes) {
  Step();
  // Each 0.01 s wait lasts one frame, so both routines overlap after the three-frame offset and
  // log 10 entries each.
  w.StartRoutine(w.Repeat(10, 0.01f));
  Step(3);
  w.StartRoutine(w.Repeat(10, 0.01f));
  Step(30);
  EXPECT_EQ(w.finished, 2);
  EXPECT_EQ(w.resumedFrames.size(), 20u);
}

}  // namespace
