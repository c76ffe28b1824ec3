#include "app/sdl_painter.h"

#include <algorithm>
#include <cmath>

#include "app/sdl_raster.h"

namespace app {

namespace {

constexpr float kPi = 3.14159265358979f;
// Width of the transparent skirt around every filled shape, in screen pixels.
constexpr float kFeather = 1.0f;
// Rows of a radial glow filled at a time.
constexpr int kRadialRows = 32;

float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

Uint8 Channel(float v) {
  return ChannelByte(v);
}

float Length(Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

Frame Frame::Sub(float x0, float y0, float x1, float y1) const {
  return {Map({(x0 + x1) / 2, (y0 + y1) / 2}), ax * ((x1 - x0) / 2), ay * ((y1 - y0) / 2)};
}

Frame Frame::Of(platform::Rect r) {
  return {r.Center(), {r.w / 2, 0}, {0, r.h / 2}};
}

Frame Frame::SquareIn(platform::Rect r) {
  const float s = std::min(r.w, r.h) / 2;
  return {r.Center(), {s, 0}, {0, s}};
}

float Frame::ScaleX() const {
  return Length(ax);
}
float Frame::ScaleY() const {
  return Length(ay);
}

Paint Paint::Vertical(Color bottom, Color top, float y0, float y1) {
  Paint p;
  p.kind = Kind::Vertical;
  p.a = bottom;
  p.b = top;
  p.y0 = y0;
  p.y1 = y1;
  return p;
}

Paint Paint::Radial(Color inner, Color outer, Vec2 centre, float radius) {
  Paint p;
  p.kind = Kind::Radial;
  p.a = inner;
  p.b = outer;
  p.centre = centre;
  p.radius = radius > 1e-6f ? radius : 1e-6f;
  return p;
}

Color Paint::At(Vec2 uv) const {
  switch (kind) {
    case Kind::Solid:
      return a;
    case Kind::Vertical: {
      const float span = y1 - y0;
      const float t = std::fabs(span) < 1e-6f ? 1.0f : (uv.y - y0) / span;
      return Mix(a, b, Clamp01(t));
    }
    case Kind::Radial:
      return Mix(a, b, Clamp01(Length(uv - centre) / radius));
  }
  return a;
}

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Color Scaled(Color c, float k) {
  return {c.r * k, c.g * k, c.b * k, c.a};
}

Color WithAlpha(Color c, float a) {
  return {c.r, c.g, c.b, a};
}

int Painter::SegmentsFor(float pixels) {
  const int n = static_cast<int>(std::sqrt(std::max(pixels, 0.0f)) * 1.6f) + 2;
  return std::clamp(n, 2, 28);
}

void Painter::RoundedRim(std::vector<Vec2>& out, float rx, float ry, int segments) {
  out.clear();
  rx = std::clamp(rx, 0.0f, 1.0f);
  ry = std::clamp(ry, 0.0f, 1.0f);
  if (rx <= 1e-4f || ry <= 1e-4f || segments < 1) {
    out.insert(out.end(), {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}});
    return;
  }
  const Vec2 corners[4] = {
      {1 - rx, -1 + ry}, {1 - rx, 1 - ry}, {-1 + rx, 1 - ry}, {-1 + rx, -1 + ry}};
  for (int k = 0; k < 4; ++k) {
    const float a0 = -kPi / 2 + static_cast<float>(k) * kPi / 2;
    for (int i = 0; i <= segments; ++i) {
      const float a = a0 + (kPi / 2) * static_cast<float>(i) / static_cast<float>(segments);
      out.push_back({corners[k].x + rx * std::cos(a), corners[k].y + ry * std::sin(a)});
    }
  }
}

int Painter::Vertex(Vec2 screen, Color c) {
  SDL_Vertex v;
  v.position = {screen.x, static_cast<float>(height_) - screen.y};
  v.color = {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
  v.tex_coord = {0, 0};
  vertices_.push_back(v);
  return static_cast<int>(vertices_.size()) - 1;
}

void Painter::FanWithSkirt(const Frame& f, std::span<const Vec2> rim, const Paint& paint,
                           Vec2 centre, bool skirtOnly) {
  const std::size_t n = rim.size();
  if (n < 3) return;
  screen_.resize(n);
  for (std::size_t i = 0; i < n; ++i) screen_[i] = f.Map(rim[i]);
  // Orientation decides which side of each edge is outside.
  float area = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 p = screen_[i], q = screen_[(i + 1) % n];
    area += p.x * q.y - q.x * p.y;
  }
  if (std::fabs(area) < 1e-3f) return;  // nothing visible
  const float side = area > 0 ? 1.0f : -1.0f;

  // Rings from the centre outwards: one for a solid paint, more where the colour varies so the
  // ramp follows the paint rather than a straight blend between centre and rim.
  const int rings = paint.kind == Paint::Kind::Radial ? 4 : 1;
  int prevRing = -1;
  if (skirtOnly) {
    // The interior is filled already: only the rim's vertices are needed for the skirt.
    prevRing = static_cast<int>(vertices_.size());
    for (std::size_t i = 0; i < n; ++i) Vertex(screen_[i], paint.At(rim[i]));
  }
  const int c = skirtOnly ? -1 : Vertex(f.Map(centre), paint.At(centre));
  for (int r = 1; r <= rings && !skirtOnly; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(rings);
    const int first = static_cast<int>(vertices_.size());
    for (std::size_t i = 0; i < n; ++i) {
      const Vec2 uv = centre + (rim[i] - centre) * t;
      Vertex(f.Map(uv), paint.At(uv));
    }
    for (std::size_t i = 0; i < n; ++i) {
      const int a = first + static_cast<int>(i);
      const int b = first + static_cast<int>((i + 1) % n);
      if (prevRing < 0) {
        indices_.insert(indices_.end(), {c, a, b});
      } else {
        const int pa = prevRing + static_cast<int>(i);
        const int pb = prevRing + static_cast<int>((i + 1) % n);
        indices_.insert(indices_.end(), {pa, a, b, pa, b, pb});
      }
    }
    prevRing = first;
  }

  // The skirt: each rim point pushed out along its averaged edge normal, fully transparent.
  const int outer = static_cast<int>(vertices_.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 prev = screen_[(i + n - 1) % n], here = screen_[i], next = screen_[(i + 1) % n];
    Vec2 normal{0, 0};
    for (Vec2 edge : {here - prev, next - here}) {
      const float len = Length(edge);
      if (len > 1e-5f) normal = normal + Vec2{edge.y * side, -edge.x * side} * (1.0f / len);
    }
    const float len = Length(normal);
    normal = len > 1e-5f ? normal * (kFeather / len) : Vec2{0, 0};
    Color col = paint.At(rim[i]);
    col.a = 0;
    Vertex(here + normal, col);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const int a = prevRing + static_cast<int>(i);
    const int b = prevRing + static_cast<int>((i + 1) % n);
    const int oa = outer + static_cast<int>(i);
    const int ob = outer + static_cast<int>((i + 1) % n);
    indices_.insert(indices_.end(), {a, b, ob, a, ob, oa});
  }
  if (vertices_.size() > 60000) Flush();
}

void Painter::Fill(const Frame& f, std::span<const Vec2> rim, const Paint& paint, Vec2 centre) {
  FanWithSkirt(f, rim, paint, centre);
}

void Painter::Fill(const Frame& f, std::span<const Vec2> rim, const Paint& paint) {
  if (rim.empty()) return;
  Vec2 sum{0, 0};
  for (Vec2 p : rim) sum = sum + p;
  FanWithSkirt(f, rim, paint, sum * (1.0f / static_cast<float>(rim.size())));
}

void Painter::RoundedRect(const Frame& f, float rx, float ry, const Paint& paint) {
  const float px = std::max(rx * f.ScaleX(), ry * f.ScaleY());
  RoundedRim(scratch_, rx, ry, SegmentsFor(px));
  std::vector<Vec2> rim;
  rim.swap(scratch_);
  FanWithSkirt(f, rim, paint, {0, 0});
  rim.swap(scratch_);
}

namespace {

// Renderer pixels (y down) whose centres lie inside an axis-aligned frame, or false when the frame
// is turned or too small for a dedicated fill to pay.
bool AxisBox(const Frame& f, int height, SDL_Rect& box) {
  if (std::fabs(f.ax.y) > 1e-4f || std::fabs(f.ay.x) > 1e-4f) return false;
  const float hw = std::fabs(f.ax.x), hh = std::fabs(f.ay.y);
  if (hw < 32 || hh < 32) return false;
  const float top = static_cast<float>(height) - (f.c.y + hh);
  const int x0 = static_cast<int>(std::ceil(f.c.x - hw - 0.5f));
  const int x1 = static_cast<int>(std::ceil(f.c.x + hw - 0.5f));
  const int y0 = static_cast<int>(std::ceil(top - 0.5f));
  const int y1 = static_cast<int>(std::ceil(top + 2 * hh - 0.5f));
  box = {x0, y0, x1 - x0, y1 - y0};
  return box.w > 0 && box.h > 0;
}

// The local point under the centre of renderer pixel (x, y) of an axis-aligned frame.
Vec2 LocalAt(const Frame& f, int height, int x, int y) {
  const float sx = static_cast<float>(x) + 0.5f;
  const float sy = static_cast<float>(height) - (static_cast<float>(y) + 0.5f);
  return {(sx - f.c.x) / f.ax.x, (sy - f.c.y) / f.ay.y};
}

}  // namespace

bool Painter::FillVerticalRows(const Frame& f, const Paint& paint) {
  SDL_Rect box;
  if (raster_ || paint.kind != Paint::Kind::Vertical || !AxisBox(f, height_, box)) return false;
  Flush();
  // One colour per row, neighbouring rows of the same colour in one band.
  Uint8 r0, g0, b0, a0;
  SDL_GetRenderDrawColor(renderer_, &r0, &g0, &b0, &a0);
  SDL_BlendMode blend0 = SDL_BLENDMODE_BLEND;
  SDL_GetRenderDrawBlendMode(renderer_, &blend0);
  SDL_Color band{};
  int bandTop = box.y;
  const int end = box.y + box.h;
  for (int y = box.y; y <= end; ++y) {
    SDL_Color c{};
    if (y < end) {
      const Color col = paint.At(LocalAt(f, height_, box.x, y));
      c = {Channel(col.r), Channel(col.g), Channel(col.b), Channel(col.a)};
    }
    const bool same =
        y > box.y && y < end && c.r == band.r && c.g == band.g && c.b == band.b && c.a == band.a;
    if (same) continue;
    if (y > box.y && band.a > 0) {
      // An opaque band replaces what is below it: blending it gives the same pixels, slower.
      SDL_SetRenderDrawBlendMode(renderer_, band.a == 255 ? SDL_BLENDMODE_NONE : blend0);
      SDL_SetRenderDrawColor(renderer_, band.r, band.g, band.b, band.a);
      const SDL_Rect rows{box.x, bandTop, box.w, y - bandTop};
      SDL_RenderFillRect(renderer_, &rows);
    }
    band = c;
    bandTop = y;
  }
  SDL_SetRenderDrawColor(renderer_, r0, g0, b0, a0);
  SDL_SetRenderDrawBlendMode(renderer_, blend0);
  return true;
}

bool Painter::FillRadialPixels(const Frame& f, const Paint& paint) {
  // Only a ramp that has faded out by the rim: the ellipse's edge is then invisible and needs no
  // feathering.
  SDL_Rect box;
  if (raster_ || paint.kind != Paint::Kind::Radial || paint.b.a > 0 || paint.radius > 1 ||
      !AxisBox(f, height_, box))
    return false;
  // Only the part that can show: a glow often reaches far past the screen's edges.
  SDL_Rect view;
  SDL_RenderGetViewport(renderer_, &view);
  view.x = view.y = 0;
  if (SDL_RenderIsClipEnabled(renderer_)) {
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    if (!SDL_IntersectRect(&view, &clip, &view)) return true;
  }
  if (!SDL_IntersectRect(&box, &view, &box)) return true;
  Flush();
  // Filled and copied a few rows at a time through one small texture: the same pixels as one
  // texture of the whole box, without a picture of that size to clear and fill.
  const int strip = std::min(box.h, kRadialRows);
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, box.w, strip);
  if (!texture) return false;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // The ramp's colours in a table by distance from the centre, so a pixel costs one square root.
  constexpr int kSteps = 1024;
  std::vector<Uint32> ramp(kSteps + 1);
  for (int i = 0; i <= kSteps; ++i) {
    const Color c = Mix(paint.a, paint.b, static_cast<float>(i) / kSteps);
    ramp[static_cast<std::size_t>(i)] = static_cast<Uint32>(Channel(c.a)) << 24 |
                                        static_cast<Uint32>(Channel(c.r)) << 16 |
                                        static_cast<Uint32>(Channel(c.g)) << 8 | Channel(c.b);
  }
  const float scale = kSteps / paint.radius;
  // Each column's squared local distance from the centre, found once.
  std::vector<float> uu(static_cast<std::size_t>(box.w));
  for (int x = 0; x < box.w; ++x) {
    const float u = LocalAt(f, height_, box.x + x, box.y).x - paint.centre.x;
    uu[static_cast<std::size_t>(x)] = u * u;
  }
  std::vector<float> t(static_cast<std::size_t>(box.w));
  bool drawn = true;
  for (int top = 0; top < box.h && drawn; top += strip) {
    const int rows = std::min(strip, box.h - top);
    const SDL_Rect part{0, 0, box.w, rows};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, &part, &pixels, &pitch) != 0) {
      drawn = top > 0;  // nothing drawn yet: the caller draws the shape another way
      break;
    }
    for (int y = 0; y < rows; ++y) {
      auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + y * pitch);
      const float v = LocalAt(f, height_, box.x, box.y + top + y).y - paint.centre.y;
      const float vv = v * v;
      for (std::size_t x = 0; x < t.size(); ++x) t[x] = std::sqrt(uu[x] + vv) * scale;
      for (std::size_t x = 0; x < t.size(); ++x)
        row[x] = t[x] >= kSteps ? ramp[kSteps] : ramp[static_cast<std::size_t>(t[x] + 0.5f)];
    }
    SDL_UnlockTexture(texture);
    const SDL_Rect dst{box.x, box.y + top, box.w, rows};
    SDL_RenderCopy(renderer_, texture, &part, &dst);
  }
  SDL_DestroyTexture(texture);
  return drawn;
}

void Painter::Rect(const Frame& f, const Paint& paint) {
  const Vec2 rim[4] = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
  FanWithSkirt(f, rim, paint, {0, 0}, FillVerticalRows(f, paint));
}

void Painter::Ellipse(const Frame& f, const Paint& paint) {
  if (FillRadialPixels(f, paint)) return;
  Circle(f, {0, 0}, 1, paint);
}

void Painter::Circle(const Frame& f, Vec2 c, float r, const Paint& paint) {
  const float px = r * std::max(f.ScaleX(), f.ScaleY());
  const int n = SegmentsFor(px) * 4;
  std::vector<Vec2> rim(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    rim[static_cast<std::size_t>(i)] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
  }
  FanWithSkirt(f, rim, paint, c);
}

void Painter::Pie(const Frame& f, Vec2 c, float r, float start, float sweep, const Paint& paint) {
  if (std::fabs(sweep) >= 2 * kPi - 1e-4f) {
    Circle(f, c, r, paint);
    return;
  }
  if (std::fabs(sweep) < 1e-4f) return;
  const float px = r * std::max(f.ScaleX(), f.ScaleY());
  const int n = std::max(2, static_cast<int>(SegmentsFor(px) * 4 * std::fabs(sweep) / (2 * kPi)));
  std::vector<Vec2> rim;
  rim.push_back(c);
  for (int i = 0; i <= n; ++i) {
    const float a = start + sweep * static_cast<float>(i) / static_cast<float>(n);
    rim.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  // Fan from a point inside the sector so that the skirt sees a proper polygon.
  const float mid = start + sweep / 2;
  const float inset = std::fabs(sweep) > kPi ? 0.0f : 0.35f * r;
  FanWithSkirt(f, rim, paint, {c.x + inset * std::cos(mid), c.y + inset * std::sin(mid)});
}

void Painter::Arc(const Frame& f, Vec2 c, float r0, float r1, float start, float sweep,
                  const Paint& paint) {
  if (r1 <= r0 || std::fabs(sweep) < 1e-4f) return;
  const bool full = std::fabs(sweep) >= 2 * kPi - 1e-4f;
  if (full) sweep = 2 * kPi;
  const float px = r1 * std::max(f.ScaleX(), f.ScaleY());
  const int n = std::max(2, static_cast<int>(SegmentsFor(px) * 4 * std::fabs(sweep) / (2 * kPi)));
  // Four rows of vertices: inner skirt, inner edge, outer edge, outer skirt.
  const float featherLocal = kFeather / std::max(1e-3f, std::max(f.ScaleX(), f.ScaleY()));
  const float radii[4] = {std::max(0.0f, r0 - featherLocal), r0, r1, r1 + featherLocal};
  const int base = static_cast<int>(vertices_.size());
  for (int i = 0; i <= n; ++i) {
    const float a = start + sweep * static_cast<float>(i) / static_cast<float>(n);
    const Vec2 dir{std::cos(a), std::sin(a)};
    for (int k = 0; k < 4; ++k) {
      const Vec2 uv = c + dir * radii[k];
      Color col = paint.At(uv);
      if (k == 0 || k == 3) col.a = 0;
      Vertex(f.Map(uv), col);
    }
  }
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < 3; ++k) {
      const int a = base + i * 4 + k, b = a + 1, a2 = a + 4, b2 = b + 4;
      indices_.insert(indices_.end(), {a, b, b2, a, b2, a2});
    }
  }
}

void Painter::Line(const Frame& f, Vec2 a, Vec2 b, float width, const Paint& paint) {
  const Vec2 d = b - a;
  const float len = Length(d);
  if (len < 1e-6f) return;
  const Vec2 n = Vec2{-d.y, d.x} * (width / 2 / len);
  const Vec2 rim[4] = {a - n, b - n, b + n, a + n};
  FanWithSkirt(f, rim, paint, (a + b) * 0.5f);
}

void Painter::ScreenLine(Vec2 a, Vec2 b, float width, Color c) {
  Line(Frame{}, a, b, width, Paint(c));
}

void Painter::Triangle(Vec2 a, Vec2 b, Vec2 c, Color ca, Color cb, Color cc) {
  const int i = Vertex(a, ca);
  Vertex(b, cb);
  Vertex(c, cc);
  indices_.insert(indices_.end(), {i, i + 1, i + 2});
}

void Painter::SetRaster(Raster* raster, int x, int y) {
  Flush();
  raster_ = raster;
  rasterX_ = x;
  rasterY_ = y;
}

void Painter::Texture(SDL_Texture* texture, platform::Rect dst, Color modulate) {
  Flush();
  if (!texture || raster_) return;
  SDL_SetTextureColorMod(texture, Channel(modulate.r), Channel(modulate.g), Channel(modulate.b));
  SDL_SetTextureAlphaMod(texture, Channel(modulate.a));
  const SDL_FRect r{dst.x, static_cast<float>(height_) - (dst.y + dst.h), dst.w, dst.h};
  SDL_RenderCopyF(renderer_, texture, nullptr, &r);
}

void Painter::Clip(const platform::Rect* r) {
  Flush();
  if (!r) {
    if (raster_)
      raster_->Unclip();
    else
      SDL_RenderSetClipRect(renderer_, bounded_ ? &bound_ : nullptr);
    return;
  }
  const int x0 = static_cast<int>(std::floor(r->x));
  const int x1 = static_cast<int>(std::ceil(r->x + r->w));
  const int top = static_cast<int>(std::floor(static_cast<float>(height_) - (r->y + r->h)));
  const int bottom = static_cast<int>(std::ceil(static_cast<float>(height_) - r->y));
  if (raster_) {
    raster_->Clip(x0 - rasterX_, top - rasterY_, x1 - rasterX_, bottom - rasterY_);
    return;
  }
  SDL_Rect sr{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
  if (bounded_ && !SDL_IntersectRect(&sr, &bound_, &sr)) sr = {bound_.x, bound_.y, 0, 0};
  // An empty clip rectangle would lift the clip in SDL: one pixel off the screen instead.
  if (sr.w <= 0 || sr.h <= 0) sr = {-1, -1, 1, 1};
  SDL_RenderSetClipRect(renderer_, &sr);
}

void Painter::Bound(const SDL_Rect* r) {
  Flush();
  bounded_ = r != nullptr;
  if (r) bound_ = *r;
  SDL_RenderSetClipRect(renderer_, r);
}

void Painter::Flush() {
  if (raster_) {
    for (SDL_Vertex& v : vertices_) {
      v.position.x -= static_cast<float>(rasterX_);
      v.position.y -= static_cast<float>(rasterY_);
    }
    raster_->Triangles(vertices_, indices_);
  } else if (!indices_.empty()) {
    SendTriangles();
  }
  vertices_.clear();
  indices_.clear();
}

void Painter::SendTriangles() {
  const auto count = static_cast<int>(vertices_.size());
  SDL_BlendMode mode = SDL_BLENDMODE_NONE;
  SDL_GetRenderDrawBlendMode(renderer_, &mode);
  if (mode != SDL_BLENDMODE_BLEND) {
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), count, indices_.data(),
                       static_cast<int>(indices_.size()));
    return;
  }
  // Runs of opaque triangles go without blending, in their place among the others: the same
  // pixels, and SDL's software renderer then fills them in place, where a blended triangle goes
  // through a cleared picture of its bounding box first.
  auto opaque = [&](std::size_t i) {
    for (std::size_t k = i; k < i + 3; ++k)
      if (vertices_[static_cast<std::size_t>(indices_[k])].color.a != 255) return false;
    return true;
  };
  const std::size_t n = indices_.size() - indices_.size() % 3;
  std::size_t start = 0;
  while (start < n) {
    const bool run = opaque(start);
    std::size_t end = start + 3;
    while (end < n && opaque(end) == run) end += 3;
    SDL_SetRenderDrawBlendMode(renderer_, run ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), count, indices_.data() + start,
                       static_cast<int>(end - start));
    start = end;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

}  // namespace app
