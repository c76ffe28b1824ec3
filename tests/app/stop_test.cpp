// Ending a run from outside: a stop signal ends it cleanly at the end of a frame, with everything
// written that a normal end writes; and a window without a display is refused.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/run_game.h"

namespace {

using testrun::ScratchDir;

// Waits until the run has written its first save values: it is past its start and playing.
void WaitUntilPlaying(const ScratchDir& dir) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(dir.path() / "data" / "prefs") &&
         std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // a good many frames more
}

TEST(StopSignals, EachEndsTheRunCleanlyAndItsRecordingReplays) {
  const struct {
    const char* name;
    int signal;
    bool window;
  } cases[] = {
      {"Ctrl-C, headless", SIGINT, false},
      {"SIGTERM, headless", SIGTERM, false},
      {"SIGHUP, headless", SIGHUP, false},
      {"SIGHUP, window", SIGHUP, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    std::vector<std::string> args = {"--autoplay", "--seed", "5",        "--data-dir", "data",
                                     "--record",   "r.rec",  "--frames", "100000000"};
    std::vector<std::string> env;
    if (c.window) {
      args.insert(args.end(), {"--screenshot", "end.png"});
      env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    } else {
      args.insert(args.end(), {"--headless", "--dump", "end.json"});
    }
    const pid_t pid = testrun::StartGame(dir, args, env);
    ASSERT_GT(pid, 0);
    WaitUntilPlaying(dir);
    ASSERT_EQ(::kill(pid, c.signal), 0);
    const testrun::RunResult run = testrun::WaitGame(dir, pid);
    EXPECT_EQ(run.code, 128 + c.signal) << run.err;
    // The autoplay's summary line, as at any end.
    EXPECT_EQ(run.out.rfind("autoplay: ", 0), 0u) << run.out;

    // The recording is whole and replays to the very state the run ended in.
    const std::string replayShot = c.window ? "replay.png" : "replay.json";
    const auto replay = testrun::RunGame(
        dir, {"--headless", "--replay", "r.rec", c.window ? "--screenshot" : "--dump", replayShot},
        false);
    ASSERT_EQ(replay.code, 0) << replay.err;
    const std::string ended = testrun::ReadFile(dir.path() / (c.window ? "end.png" : "end.json"));
    ASSERT_FALSE(ended.empty());
    EXPECT_EQ(testrun::ReadFile(dir.path() / replayShot), ended);
  }
}

TEST(StopSignals, AWindowWithoutADisplayIsRefused) {
  ScratchDir dir;
  const auto r = testrun::RunGame(dir, {"--frames", "5"}, true,
                                  "unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER; ");
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, "blockpuzzle: no display; run with --headless for a run without a window\n");
}

}  // namespace
