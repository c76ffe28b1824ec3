// A small CPU rasteriser for the painter's triangles, used to bake a look once into a picture that
// the renderer then copies. It composites every triangle over the ones before it exactly as the
// renderer's blending does, but onto a transparent start, and keeps the result premultiplied; the
// picture it hands out is straight alpha, so that copying it with ordinary blending gives the
// same pixels as drawing the triangles onto the destination one by one.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>
#include <vector>

namespace app {

// A colour channel in 0..1 as a byte: round(v * 255) after clamping, halves away from zero as
// std::lround rounds, NaN as 0. Inline and branch-light: pictures convert millions of channels.
inline std::uint8_t ChannelByte(float v) {
  const float x = (v > 0 ? (v < 1 ? v : 1.0f) : 0.0f) * 255.0f;
  const auto whole = static_cast<std::uint32_t>(x);
  // x minus its whole part is exact in float, so the half is decided exactly.
  return static_cast<std::uint8_t>(whole + (x - static_cast<float>(whole) >= 0.5f ? 1 : 0));
}

class Raster {
 public:
  // A transparent picture of w x h pixels.
  void Reset(int w, int h);
  // Triangles with positions in the picture's pixels (y down) and a colour per corner. A pixel is
  // covered when its centre is inside; a centre on an edge shared by two triangles belongs to
  // exactly one of them, so fans blend without seams.
  void Triangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices);
  // Restricts later triangles to a rectangle of the picture (x0, y0 inclusive, x1, y1 exclusive).
  void Clip(int x0, int y0, int x1, int y1);
  void Unclip() { Clip(0, 0, w_, h_); }
  // The picture as ARGB8888 with straight alpha; the caller frees it. `opaque` tells whether every
  // pixel is fully covered.
  SDL_Surface* ToSurface(bool* opaque) const;

 private:
  void Triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);

  int w_ = 0, h_ = 0;
  int cx0_ = 0, cy0_ = 0, cx1_ = 0, cy1_ = 0;
  std::vector<float> px_;  // premultiplied r, g, b, a in 0..1
};

}  // namespace app
