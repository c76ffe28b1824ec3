// Helpers for the front end's tests: a fresh engine with one scene, and screenshots read back as
// pixels addressed in screen coordinates (origin bottom-left).
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "app/sdl_frontend.h"
#include "app/sdl_input.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "tests/platform/quiet_config.h"

namespace sdl_test {

inline std::unique_ptr<platform::Engine> MakeEngine(const char* name,
                                                    const platform::SceneBuilder& build,
                                                    int w = 1080, int h = 1920) {
  platform::EngineConfig config = test_engine::QuietConfig();
  config.screenWidth = w;
  config.screenHeight = h;
  auto engine = std::make_unique<platform::Engine>(config);
  engine->scenes().Register(name, build);
  EXPECT_TRUE(engine->LoadSceneNow(name));
  return engine;
}

// A window whose play area is the whole w x h output, one pixel to a window point.
inline app::View WholeView(int w, int h) {
  app::View view;
  view.outW = w;
  view.outH = h;
  view.area = {0, 0, w, h};
  return view;
}

// A mouse event at window coordinates (origin top-left): a motion, or a press or release of
// `button`.
inline SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0,
                       Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}
// The same with the left button at a screen point (origin bottom-left) of a WholeView window
// `screenH` pixels tall.
inline SDL_Event MouseAtScreen(Uint32 type, platform::Vec2 screen, int screenH) {
  return Mouse(type, static_cast<int>(screen.x), screenH - static_cast<int>(screen.y));
}

struct Rgb {
  int r = 0, g = 0, b = 0;
};

inline Rgb ToRgb(platform::Color c) {
  auto ch = [](float v) {
    return static_cast<int>(std::lround(std::fmax(0, std::fmin(1, v)) * 255));
  };
  return {ch(c.r), ch(c.g), ch(c.b)};
}

inline int Distance(Rgb a, Rgb b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// A PNG read back into memory.
class Image {
 public:
  explicit Image(const std::string& path) {
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Image() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  bool ok() const { return surface_ != nullptr; }
  int w() const { return surface_ ? surface_->w : 0; }
  int h() const { return surface_ ? surface_->h : 0; }
  // The pixel at screen coordinates (origin bottom-left), clamped to the image.
  Rgb At(float x, float y) const {
    const int px = std::clamp(static_cast<int>(x), 0, w() - 1);
    const int py = std::clamp(h() - 1 - static_cast<int>(y), 0, h() - 1);
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + py * surface_->pitch;
    const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[px];
    return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255),
            static_cast<int>(v & 255)};
  }
  Rgb At(platform::Vec2 p) const { return At(p.x, p.y); }
  Rgb At(platform::Vec3 p) const { return At(p.x, p.y); }
  // How many pixels of a screen rectangle differ from `from` by more than `tolerance`.
  int CountDifferent(platform::Rect r, Rgb from, int tolerance) const {
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
        if (Distance(At(static_cast<float>(x), static_cast<float>(y)), from) > tolerance) ++n;
    return n;
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

// A fresh file name for this test's screenshot.
inline std::string ShotPath(const std::string& tag) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path dir = std::filesystem::path(BP_BINARY_DIR) / "test-shots";
  std::filesystem::create_directories(dir);
  // Parameterised tests have slashes in their names.
  std::string name = std::string(info->test_suite_name()) + "_" + info->name() + tag;
  std::replace(name.begin(), name.end(), '/', '_');
  return (dir / (name + ".png")).string();
}

// Screenshots the engine and reads the picture back.
inline std::unique_ptr<Image> Shoot(platform::Engine& engine, const std::string& tag = "") {
  const std::string path = ShotPath(tag);
  std::string error;
  EXPECT_TRUE(app::SaveScreenshot(engine, path, &error)) << error;
  auto image = std::make_unique<Image>(path);
  EXPECT_TRUE(image->ok()) << path;
  return image;
}

}  // namespace sdl_test
