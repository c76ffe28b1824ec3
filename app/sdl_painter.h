// Filled 2D shapes on an SDL renderer, built as coloured triangles (SDL_RenderGeometry) with a
// one-pixel feathered rim so edges look smooth on every renderer, the software one included.
//
// Shapes are described in a local square from -1 to 1 on both axes (y up) and placed on the screen
// by a Frame: a centre and the screen vectors of the local x and y half-axes. The same shape code
// so serves axis-aligned UI rectangles, rotated world objects and icons. Screen coordinates are the
// engine's: pixels with the origin at the bottom-left; the painter flips them for SDL.
//
// Triangles are batched and sent when something else must draw in between (a texture, a clip
// change) or at Flush(), to the renderer or, while baking a picture, to a CPU raster.
#pragma once

#include <SDL.h>

#include <span>
#include <vector>

#include "platform/math.h"

namespace app {

class Raster;

using platform::Color;
using platform::Vec2;

struct Frame {
  Vec2 c;         // centre on the screen
  Vec2 ax{1, 0};  // screen vector of local (1, 0)
  Vec2 ay{0, 1};  // screen vector of local (0, 1)
  Vec2 Map(Vec2 uv) const { return c + ax * uv.x + ay * uv.y; }
  // A frame for the local box [x0, x1] x [y0, y1] of this one, as its own [-1, 1] square.
  Frame Sub(float x0, float y0, float x1, float y1) const;
  // The frame of an axis-aligned screen rectangle.
  static Frame Of(platform::Rect r);
  // The largest square frame centred in a screen rectangle.
  static Frame SquareIn(platform::Rect r);
  // Screen length of one local unit along x and y.
  float ScaleX() const;
  float ScaleY() const;
};

// The colour of a shape at each local point: solid, a vertical ramp, or a radial ramp.
struct Paint {
  enum class Kind { Solid, Vertical, Radial };
  Kind kind = Kind::Solid;
  Color a;                // solid colour; the bottom of a vertical ramp; the centre of a radial one
  Color b;                // the top of a vertical ramp; the rim of a radial one
  Vec2 centre;            // radial: centre in local units
  float radius = 1;       // radial: distance at which `b` is reached
  float y0 = -1, y1 = 1;  // vertical: local heights of `a` and `b`

  Paint() = default;
  Paint(Color c) : a(c), b(c) {}  // NOLINT: a colour is a solid paint
  static Paint Vertical(Color bottom, Color top, float y0 = -1, float y1 = 1);
  static Paint Radial(Color inner, Color outer, Vec2 centre = {}, float radius = 1);
  Color At(Vec2 uv) const;
  bool solid() const { return kind == Kind::Solid; }
};

Color Mix(Color a, Color b, float t);
Color Scaled(Color c, float k);  // rgb times k, alpha kept
Color WithAlpha(Color c, float a);

class Painter {
 public:
  Painter(SDL_Renderer* renderer, int height) : renderer_(renderer), height_(height) {}
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  int height() const { return height_; }
  void SetHeight(int h) { height_ = h; }
  // Sends triangles to `raster` instead of the renderer, shifted so that the renderer's pixel
  // (x, y) (y down) is the raster's (0, 0); nullptr goes back to the renderer.
  void SetRaster(Raster* raster, int x, int y);

  // A polygon that is star-shaped around `centre` (local units): triangles fan out from it.
  void Fill(const Frame& f, std::span<const Vec2> rim, const Paint& paint, Vec2 centre);
  // As above, fanning from the average of the rim points.
  void Fill(const Frame& f, std::span<const Vec2> rim, const Paint& paint);
  // The whole local square with corners rounded by (rx, ry) local units.
  void RoundedRect(const Frame& f, float rx, float ry, const Paint& paint);
  void Rect(const Frame& f, const Paint& paint);
  void Ellipse(const Frame& f, const Paint& paint);
  void Circle(const Frame& f, Vec2 c, float r, const Paint& paint);
  // A disc sector from `start` turning by `sweep` (radians, counter-clockwise when positive).
  void Pie(const Frame& f, Vec2 c, float r, float start, float sweep, const Paint& paint);
  // A ring segment between radii r0 < r1.
  void Arc(const Frame& f, Vec2 c, float r0, float r1, float start, float sweep,
           const Paint& paint);
  // A thick segment `width` local units wide with round-free ends.
  void Line(const Frame& f, Vec2 a, Vec2 b, float width, const Paint& paint);
  // A segment given in screen pixels, `width` pixels wide.
  void ScreenLine(Vec2 a, Vec2 b, float width, Color c);
  // Triangles in screen pixels with a colour per corner (no feathering).
  void Triangle(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc);

  // A textured rectangle (screen pixels, bottom-left origin), drawn after the pending triangles.
  void Texture(SDL_Texture* texture, platform::Rect dst, Color modulate);
  // Restricts drawing to a screen rectangle; nullptr lifts the restriction. Inside a bound the
  // rectangle is cut to the bound and lifting it goes back to the bound.
  void Clip(const platform::Rect* r);
  // Restricts everything drawn on the renderer to `r` (renderer pixels, y down) until lifted by
  // nullptr: the drawer's way to draw only part of a frame again.
  void Bound(const SDL_Rect* r);
  void Flush();

  // Local rim of the rounded square, for shapes built on it.
  static void RoundedRim(std::vector<Vec2>& out, float rx, float ry, int segments);
  // Corner segments that keep a curve of this many screen pixels smooth.
  static int SegmentsFor(float pixels);

 private:
  int Vertex(Vec2 screen, Color c);
  // Triangles from the fan centre to the rim and a transparent one-pixel skirt around it; with
  // `skirtOnly` the interior is left to a dedicated fill.
  void FanWithSkirt(const Frame& f, std::span<const Vec2> rim, const Paint& paint, Vec2 centre,
                    bool skirtOnly = false);
  // Large axis-aligned ramps filled without triangles, which the renderer's triangle filler makes
  // slow: a vertical ramp row by row, a radial one that fades out by its rim pixel by pixel into a
  // texture. False when the shape does not qualify (nothing drawn then).
  bool FillVerticalRows(const Frame& f, const Paint& paint);
  bool FillRadialPixels(const Frame& f, const Paint& paint);
  // The batched triangles to the renderer.
  void SendTriangles();

  SDL_Renderer* renderer_;
  int height_;
  Raster* raster_ = nullptr;
  int rasterX_ = 0, rasterY_ = 0;
  bool bounded_ = false;
  SDL_Rect bound_{};
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
  std::vector<Vec2> scratch_;
  std::vector<Vec2> screen_;
};

}  // namespace app
