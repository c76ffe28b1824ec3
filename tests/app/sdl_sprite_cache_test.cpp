#include "app/sdl_sprite_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app/sdl_painter.h"
#include "app/sdl_software_target.h"

namespace app {
namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// A dragged piece drawn at a new place every frame: the pictures it leaves stay within the budget,
// and a picture dropped for the budget is baked again to the same pixels.
TEST(SpriteCacheTest, DraggedPicturesStayWithinTheBudgetAndRebakeTheSame) {
  SoftwareTarget target(kWidth, kHeight);
  SDL_Surface* surface = target.surface();
  SDL_Renderer* renderer = target.renderer();
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    Painter painter(renderer, kHeight);
    SpriteCache cache(renderer, painter);
    auto item = [](float x) {
      DrawItem d;
      d.look.kind = LookKind::RoundedRect;
      d.look.paint = Paint(Color{0.2f, 0.5f, 0.9f, 1});
      d.look.a = d.look.b = 0.2f;
      d.frame = Frame::Of({x, 600, 360, 360});
      return d;
    };
    auto pixels = [&] {
      const auto* p = static_cast<const Uint8*>(surface->pixels);
      return std::vector<Uint8>(p, p + static_cast<std::size_t>(surface->pitch) * kHeight);
    };
    SDL_RenderClear(renderer);
    ASSERT_TRUE(cache.Draw(item(100.25f), kWidth, kHeight));
    SDL_RenderFlush(renderer);
    const std::vector<Uint8> first = pixels();
    cache.EndFrame();
    for (int i = 1; i < 200; ++i) {
      ASSERT_TRUE(cache.Draw(item(100.25f + static_cast<float>(i) * 2.5f), kWidth, kHeight));
      cache.EndFrame();
      EXPECT_LE(cache.bytes(), SpriteCache::kBudget) << "after frame " << i;
    }
    EXPECT_LT(cache.size(), 200u);
    SDL_RenderClear(renderer);
    ASSERT_TRUE(cache.Draw(item(100.25f), kWidth, kHeight));
    SDL_RenderFlush(renderer);
    EXPECT_TRUE(pixels() == first);
  }
}

// A large look is drawn as it is the first time (a panel sliding in costs no picture a frame) and
// baked once it is drawn again unchanged; a look larger than the screen's width squared never is.
TEST(SpriteCacheTest, LargeLooksAreBakedWhenTheyStandStill) {
  SoftwareTarget target(kWidth, kHeight);
  SDL_Renderer* renderer = target.renderer();
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  Painter painter(renderer, kHeight);
  SpriteCache cache(renderer, painter);
  auto panel = [](float x, float w, float h) {
    DrawItem d;
    d.look.kind = LookKind::RoundedRect;
    d.look.paint = Paint(Color{0.1f, 0.2f, 0.4f, 1});
    d.look.a = d.look.b = 0.1f;
    d.frame = Frame::Of({x, 300, w, h});
    return d;
  };
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(
        cache.Draw(panel(20.5f + static_cast<float>(i) * 3.3f, 1000, 600), kWidth, kHeight))
        << "moving, frame " << i;
    cache.EndFrame();
  }
  EXPECT_EQ(cache.bytes(), 0u);
  EXPECT_TRUE(cache.Draw(panel(20.5f + 2 * 3.3f, 1000, 600), kWidth, kHeight));
  EXPECT_GT(cache.bytes(), 1000u * 600 * 4);
  for (int i = 0; i < 2; ++i)
    EXPECT_FALSE(cache.Draw(panel(10, 1060, 1200), kWidth, kHeight)) << "huge, frame " << i;
}

}  // namespace
}  // namespace app
