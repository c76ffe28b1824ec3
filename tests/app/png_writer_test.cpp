// The screenshot's PNG writer, read back by an independent decoder (SDL_image's libpng): every
// pixel must come back as it was, whatever the picture's size, rows and pitch, and however many
// bands it was deflated in.
#include "app/png_writer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// A w x h ARGB8888 picture kept in `pixels` with `pitch` bytes per row.
struct Picture {
  int w, h, pitch;
  std::vector<std::uint32_t> pixels;
  std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y * pitch / 4 + x)]; }
};

// The RGB of every pixel of a decoded PNG, or a failure when it does not decode.
::testing::AssertionResult DecodesTo(const std::string& png, Picture& expected) {
  SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())),
                                    /*freesrc=*/1);
  if (!loaded) return ::testing::AssertionFailure() << "does not decode: " << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!s) return ::testing::AssertionFailure() << "cannot convert";
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  if (s->w != expected.w || s->h != expected.h) {
    result = ::testing::AssertionFailure() << "size " << s->w << "x" << s->h;
  } else {
    for (int y = 0; y < s->h && result; ++y)
      for (int x = 0; x < s->w; ++x) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
        // The writer keeps colour only: the screen is opaque.
        const std::uint32_t got = row[x] & 0xFFFFFF, want = expected.At(x, y) & 0xFFFFFF;
        if (got != want) {
          result = ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is " << std::hex << got << ", not " << want;
          break;
        }
      }
  }
  SDL_FreeSurface(s);
  return result;
}

TEST(PngWriter, EveryPixelRoundTrips) {
  struct Case {
    const char* name;
    int w, h, pitchPad;  // pitchPad: extra pixels at the end of each row, not part of the picture
    bool noise;          // random pixels (little to compress) or smooth bands with sharp steps
  };
  const Case cases[] = {
      {"one pixel", 1, 1, 0, true},
      {"one row", 257, 1, 0, true},
      {"one column", 1, 300, 0, false},
      {"rows not a multiple of the batch", 37, 45, 0, true},
      {"row padding left out", 50, 33, 3, true},
      {"bands of unequal rows", 300, 517, 1, true},
      {"large and smooth", 1080, 1920, 0, false},
  };
  std::mt19937 random(7);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture p{c.w, c.h, (c.w + c.pitchPad) * 4, {}};
    p.pixels.assign(static_cast<std::size_t>((c.w + c.pitchPad) * c.h), 0xDEADBEEF);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        // Smooth: colours falling and rising row to row, so the differences to the row above
        // wrap below 0 and above 255.
        const auto band = static_cast<std::uint32_t>((y * 7 + x / 64 * 91) & 255);
        p.At(x, y) = c.noise
                         ? static_cast<std::uint32_t>(random())
                         : 0xFF000000u | (band << 16) | ((255 - band) << 8) | ((band * 3) & 255);
      }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(p.pixels.data(), c.w, c.h, 32, p.pitch,
                                                        SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    std::string png, why;
    const bool ok = app::EncodePng(*s, png, &why);
    SDL_FreeSurface(s);
    ASSERT_TRUE(ok) << why;
    EXPECT_TRUE(DecodesTo(png, p));
  }
}

}  // namespace
