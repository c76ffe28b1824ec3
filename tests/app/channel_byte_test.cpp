// The drawing code's channel rounding must give exactly the bytes std::lround gives, or baked
// pictures and fills would shift by one step here and there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "app/sdl_raster.h"

namespace {

std::uint8_t Reference(float v) {
  if (std::isnan(v)) return 0;
  return static_cast<std::uint8_t>(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255.0f));
}

TEST(ChannelByte, RoundsAsLroundDoesEvenAtTheHalves) {
  // Around every half step, where rounding turns, a few floats either side.
  for (int k = 0; k <= 255; ++k) {
    float v = (static_cast<float>(k) + 0.5f) / 255.0f;
    for (int i = 0; i < 8; ++i) v = std::nextafter(v, 0.0f);
    for (int i = 0; i < 16; ++i, v = std::nextafter(v, 2.0f))
      ASSERT_EQ(app::ChannelByte(v), Reference(v)) << v;
  }
  std::mt19937 random(3);
  std::uniform_real_distribution<float> any(-0.5f, 1.5f);
  for (int i = 0; i < 200000; ++i) {
    const float v = any(random);
    ASSERT_EQ(app::ChannelByte(v), Reference(v)) << v;
  }
  for (float v : {0.0f, -0.0f, 1.0f, std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(), std::nanf("")})
    EXPECT_EQ(app::ChannelByte(v), Reference(v)) << v;
}

}  // namespace
