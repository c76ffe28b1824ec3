#include "app/sdl_raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace app {

namespace {

// One edge a -> b as A x + B y + C. The reversed edge gives exactly the negated value at every
// point (each term is the same product with its sign flipped), which the tie rule relies on.
struct Edge {
  float A, B, C;
  Edge(SDL_FPoint a, SDL_FPoint b) : A(a.y - b.y), B(b.x - a.x), C(a.x * b.y - a.y * b.x) {}
  // A point exactly on the edge belongs to the side the edge's normal points away from.
  bool Owns() const { return A > 0 || (A == 0 && B > 0); }
};

// Where a pixel is sampled, from its top-left corner.
constexpr float kSample = 0.5f;

// SDL's own triangle filler puts corners on whole pixels; the baked pictures must match what it
// draws directly.
SDL_FPoint Snapped(SDL_FPoint p) {
  return {std::floor(p.x), std::floor(p.y)};
}

bool Inside(float e, const Edge& edge) {
  return e > 0 || (e == 0 && edge.Owns());
}

}  // namespace

void Raster::Reset(int w, int h) {
  w_ = std::max(w, 0);
  h_ = std::max(h, 0);
  if (w_ == 0 || h_ == 0)
    std::vector<float>().swap(px_);
  else
    px_.assign(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_) * 4, 0.0f);
  Unclip();
}

void Raster::Clip(int x0, int y0, int x1, int y1) {
  cx0_ = std::clamp(x0, 0, w_);
  cy0_ = std::clamp(y0, 0, h_);
  cx1_ = std::clamp(x1, cx0_, w_);
  cy1_ = std::clamp(y1, cy0_, h_);
}

void Raster::Triangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
    Triangle(vertices[static_cast<std::size_t>(indices[i])],
             vertices[static_cast<std::size_t>(indices[i + 1])],
             vertices[static_cast<std::size_t>(indices[i + 2])]);
}

void Raster::Triangle(const SDL_Vertex& va, const SDL_Vertex& vb0, const SDL_Vertex& vc0) {
  const SDL_Vertex* vb = &vb0;
  const SDL_Vertex* vc = &vc0;
  const SDL_FPoint a = Snapped(va.position);
  SDL_FPoint b = Snapped(vb->position), c = Snapped(vc->position);
  float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (!(std::fabs(area) > 0)) return;
  if (area < 0) {
    std::swap(vb, vc);
    std::swap(b, c);
    area = -area;
  }
  // Each edge is opposite one corner; its value over the area is that corner's weight.
  const Edge ea(b, c), eb(c, a), ec(a, b);
  const float inv = 1.0f / area;

  const float minY = std::min({a.y, b.y, c.y}), maxY = std::max({a.y, b.y, c.y});
  const float minX = std::min({a.x, b.x, c.x}), maxX = std::max({a.x, b.x, c.x});
  const int y0 = std::max(cy0_, static_cast<int>(std::floor(minY - 1)));
  const int y1 = std::min(cy1_ - 1, static_cast<int>(std::ceil(maxY)));
  const int xLo = std::max(cx0_, static_cast<int>(std::floor(minX - 1)));
  const int xHi = std::min(cx1_ - 1, static_cast<int>(std::ceil(maxX)));
  if (y0 > y1 || xLo > xHi) return;

  auto channel = [](const SDL_Vertex& v) {
    return std::array<float, 4>{v.color.r / 255.0f, v.color.g / 255.0f, v.color.b / 255.0f,
                                v.color.a / 255.0f};
  };
  const auto ca = channel(va), cb = channel(*vb), cc = channel(*vc);
  const bool flat = ca == cb && cb == cc;
  if (flat && ca[3] <= 0) return;

  for (int y = y0; y <= y1; ++y) {
    const float py = static_cast<float>(y) + kSample;
    const float ra = ea.B * py + ea.C, rb = eb.B * py + eb.C, rc = ec.B * py + ec.C;
    // The span where all three edges are non-negative, found per edge and widened by a pixel;
    // the exact test below decides the pixels at its ends.
    float lo = static_cast<float>(xLo), hi = static_cast<float>(xHi) + 1;
    bool empty = false;
    for (auto [edge, r] : {std::pair{&ea, ra}, {&eb, rb}, {&ec, rc}}) {
      if (edge->A > 0) {
        lo = std::max(lo, -r / edge->A - kSample);
      } else if (edge->A < 0) {
        hi = std::min(hi, -r / edge->A - kSample + 1);
      } else if (r < 0) {
        empty = true;
      }
    }
    if (empty || lo > hi) continue;
    const int x0 = std::max(xLo, static_cast<int>(std::floor(lo)) - 1);
    const int x1 = std::min(xHi, static_cast<int>(std::ceil(hi)) + 1);
    float* row = px_.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w_)) * 4;
    for (int x = x0; x <= x1; ++x) {
      const float px = static_cast<float>(x) + kSample;
      const float wa = ea.A * px + ra, wb = eb.A * px + rb, wc = ec.A * px + rc;
      if (!Inside(wa, ea) || !Inside(wb, eb) || !Inside(wc, ec)) continue;
      float r, g, bl, al;
      if (flat) {
        r = ca[0];
        g = ca[1];
        bl = ca[2];
        al = ca[3];
      } else {
        const float ka = wa * inv, kb = wb * inv, kc = wc * inv;
        r = ka * ca[0] + kb * cb[0] + kc * cc[0];
        g = ka * ca[1] + kb * cb[1] + kc * cc[1];
        bl = ka * ca[2] + kb * cb[2] + kc * cc[2];
        al = ka * ca[3] + kb * cb[3] + kc * cc[3];
      }
      if (al <= 0) continue;
      float* p = row + static_cast<std::size_t>(x) * 4;
      const float keep = 1 - al;
      p[0] = r * al + p[0] * keep;
      p[1] = g * al + p[1] * keep;
      p[2] = bl * al + p[2] * keep;
      p[3] = al + p[3] * keep;
    }
  }
}

SDL_Surface* Raster::ToSurface(bool* opaque) const {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w_, 1), std::max(h_, 1), 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  bool full = w_ > 0 && h_ > 0;
  auto byte = [](float v) { return static_cast<Uint32>(ChannelByte(v)); };
  for (int y = 0; y < h_; ++y) {
    auto* out = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    const float* in = px_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w_) * 4;
    for (int x = 0; x < w_; ++x, in += 4) {
      const Uint32 a = byte(in[3]);
      if (a < 255) full = false;
      if (a == 0) {
        out[x] = 0;
        continue;
      }
      const float k = 1.0f / in[3];
      out[x] = (a << 24) | (byte(in[0] * k) << 16) | (byte(in[1] * k) << 8) | byte(in[2] * k);
    }
  }
  if (opaque) *opaque = full;
  return s;
}

}  // namespace app
