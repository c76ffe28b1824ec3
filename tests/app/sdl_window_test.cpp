// The window's loop on SDL's dummy video and audio drivers (no display in CI): it opens, runs the
// frames it was asked for, and leaves a screenshot of the last one.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/game_config.h"
#include "app/sdl_frontend.h"
#include "tests/app/sdl_test_util.h"

namespace {

TEST(SdlWindow, RunsTheAskedFramesAndSavesTheLastOne) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  app::GameConfig config;
  config.scene = "Demo";
  config.frames = 5;
  config.width = 270;
  config.height = 480;
  config.screenshot = sdl_test::ShotPath("");
  config.dataDir = std::string(BP_BINARY_DIR) + "/test-data/sdl-window";
  ASSERT_EQ(app::RunWindowed(config), 0);
  sdl_test::Image shot(config.screenshot);
  ASSERT_TRUE(shot.ok());
  EXPECT_EQ(shot.w(), 270);
  EXPECT_EQ(shot.h(), 480);
}

// A still screen is drawn once and then not again; falling blocks are presented on every frame
// that moved them (the physics steps at its own fixed rate).
TEST(SdlWindow, PresentsOnlyFramesWhosePictureChanged) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Case {
    const char* scene;
    long most, least;  // presented frames out of 40
  };
  for (const Case& c : {Case{"Main", 2, 1}, Case{"Effects", 40, 15}}) {
    app::GameConfig config;
    config.scene = c.scene;
    config.frames = 40;
    config.width = 270;
    config.height = 480;
    config.seed = 3;
    config.dataDir = std::string(BP_BINARY_DIR) + "/test-data/sdl-window-idle";
    app::WindowStats stats;
    ASSERT_EQ(app::RunWindowed(config, &stats), 0);
    EXPECT_EQ(stats.frames, 40) << c.scene;
    EXPECT_LE(stats.presented, c.most) << c.scene;
    EXPECT_GE(stats.presented, c.least) << c.scene;
  }
}

TEST(SdlWindow, AnUnknownSceneIsAnError) {
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  app::GameConfig config;
  config.scene = "NoSuchScene";
  config.dataDir = std::string(BP_BINARY_DIR) + "/test-data/sdl-window";
  config.frames = 1;
  EXPECT_NE(app::RunWindowed(config), 0);
}

}  // namespace
