// The screen sizes of the tests that lay the game out or look at it, written once: the shapes
// every layout must serve, and the two phone screens the screenshots are looked at on.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace screen_sizes {

struct ScreenSize {
  int w, h;
};

inline void PrintTo(const ScreenSize& s, std::ostream* out) {
  *out << s.w << "x" << s.h;
}

// "1080x1920": a parameterised test's name for its size.
inline std::string Name(const ::testing::TestParamInfo<ScreenSize>& info) {
  return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
}

// Phones small, common, long and large, tablets both ways, a landscape desktop window, the
// window's default, a short wide window and a square one.
inline constexpr ScreenSize kEveryShape[] = {{720, 1280},  {1080, 1920}, {1080, 2340}, {1080, 2400},
                                             {1440, 3200}, {1536, 2048}, {2048, 1536}, {1920, 1080},
                                             {540, 960},   {1200, 700},  {1000, 1000}};

// A tall phone screen and the common one.
inline constexpr ScreenSize kPhones[] = {{1080, 2400}, {1080, 1920}};

}  // namespace screen_sizes
