// A frame as a list of things to draw, each described by value: the drawer builds the list from
// the scene, compares it with the previous frame's (equal hashes draw equal pixels), draws looks
// from pictures baked once, and keeps the unchanged beginning of the list in a layer.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "app/sdl_painter.h"
#include "platform/math.h"

namespace platform {
class ParticleBurst;
class SceneObject;
struct Picture;
}  // namespace platform

namespace app {

// Mixes values into a 64-bit hash.
class Hasher {
 public:
  Hasher& Add(std::uint64_t v) {
    h_ = (h_ ^ v) * 0x100000001B3ull;
    h_ ^= h_ >> 29;
    return *this;
  }
  Hasher& Add(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Add(std::uint64_t{bits});
  }
  Hasher& Add(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return Add(bits);
  }
  Hasher& Add(int v) { return Add(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v))); }
  Hasher& Add(bool v) { return Add(std::uint64_t{v ? 1u : 0u}); }
  Hasher& Add(const void* p) {
    return Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)));
  }
  Hasher& Add(Vec2 v) { return Add(v.x).Add(v.y); }
  Hasher& Add(Color c) { return Add(c.r).Add(c.g).Add(c.b).Add(c.a); }
  Hasher& Add(const std::string& s) {
    for (unsigned char ch : s) Add(std::uint64_t{ch});
    return Add(std::uint64_t{s.size()});
  }
  Hasher& Add(const Paint& p);
  std::uint64_t value() const { return h_; }

 private:
  std::uint64_t h_ = 0xCBF29CE484222325ull;
};

// The looks the drawer knows, each drawn into a frame's local square.
enum class LookKind : std::uint8_t {
  Rect,         // the square in `paint`
  RoundedRect,  // the square with corners rounded by (a, b) local units
  Ellipse,      // the inscribed ellipse
  Pie,          // a sector of the inscribed ellipse from angle a turning by b
  RaisedBox,    // a bevelled block standing out, with a shadow below it
  InsetBox,     // a shallow dent
  LitBox,       // the lit state of a box: a bright face with a light rim
  Halo,         // the soft glow around a lit box, reaching past its edges
  Ball,         // a lit ball
  Picture,      // `picture`'s shapes
  Icon,         // the icon named `name`
};

struct Look {
  LookKind kind = LookKind::Rect;
  Paint paint;  // the colour of every look but Rect, RoundedRect, Ellipse and Pie is paint.a
  float a = 0, b = 0;
  const platform::Picture* picture = nullptr;
  std::string name;
  // How far the look reaches beyond its frame's square, in local units.
  float Reach() const;
  void HashInto(Hasher& h) const;
};

void DrawLook(Painter& painter, const Frame& frame, const Look& look);

// How a UI subtree is shown: group alpha, the disabled and pressed looks of the buttons above it,
// and the pressed button's shrink as a scale about a point (screen = p * k + t).
struct UIStyle {
  float alpha = 1;
  bool grey = false;
  float shade = 1;
  float k = 1;
  Vec2 t{0, 0};
  platform::Rect Apply(platform::Rect r) const;
  Color Tint(Color c) const;
};

struct DrawItem {
  enum class Kind : std::uint8_t { Look, Texture, Burst, Rays, Model };
  Kind kind = Kind::Look;
  Look look;
  Frame frame;
  bool clipped = false;
  platform::Rect clip{};  // Look: drawn only inside this screen rectangle
  SDL_Texture* texture = nullptr;
  platform::Rect dst{};  // Texture: where, in screen pixels
  Color modulate{1, 1, 1, 1};
  const platform::ParticleBurst* burst = nullptr;
  platform::SceneObject* anchor = nullptr;  // Model: the UI object holding it
  UIStyle style;                            // Model
  std::uint64_t hash = 0;                   // everything that decides the item's pixels
};

// A look drawn into a frame.
inline DrawItem LookItem(const Frame& f, Look look) {
  DrawItem item;
  item.kind = DrawItem::Kind::Look;
  item.frame = f;
  item.look = std::move(look);
  return item;
}

}  // namespace app
