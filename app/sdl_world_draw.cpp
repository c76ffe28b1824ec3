/*
 * Turns meshes, sprites, bursts, debug rays and the backdrop into shapes in screen pixels.
 * MeshItems and SpriteItems project an object to a Frame and list it with a Look; DrawLook paints
 * such a look later, in frame coordinates where the box runs from -1 to 1. Bursts and rays skip
 * the list of looks and paint straight through the Painter. The hash functions fold in what
 * decides the pixels, so they must be kept in step with the drawing functions beside them.
 */
#include "app/sdl_world_draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "app/sdl_icons.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/scene_object.h"

namespace app {

namespace {

using platform::Camera;
using platform::MeshKind;
using platform::PictureShape;
using platform::SceneObject;
using platform::Vec3;

constexpr float kPi = 3.14159265358979f;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Vec2 Flat(Vec3 v) {
  return {v.x, v.y};
}

// A stable pseudo-random number in [0, 1) for particle i of a burst.
float Hash01(std::uint64_t seed, std::uint64_t i) {
  // The SplitMix64 steps: neighbouring values of i give unrelated results, and with no stored
  // state a particle gets the same number in whatever order it is asked for.
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (i + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so the quotient cannot round up to 1.
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// Paints from back to front: shadow, dark rim, bevel, face and gloss, with each smaller layer
// leaving a border of the one below. The alphas are tied to col.a so that the whole block fades
// together.
void DrawRaisedBox(Painter& p, const Frame& f, Color col) {
  // The shadow is shifted down by 0.07 of the half height, so it reaches -1.07; Look::Reach has to
  // cover that.
  const Frame shadow{f.c - f.ay * 0.07f, f.ax, f.ay};
  p.RoundedRect(shadow.Sub(-0.98f, -1, 0.98f, 0.96f), 0.22f, 0.22f,
                WithAlpha(kBlack, 0.28f * col.a));
  p.RoundedRect(f, 0.22f, 0.22f, Scaled(col, 0.5f));
  p.RoundedRect(f.Sub(-0.93f, -0.93f, 0.93f, 0.93f), 0.19f, 0.19f,
                Paint::Vertical(Scaled(col, 0.68f), Mix(col, WithAlpha(kWhite, col.a), 0.42f)));
  // The face: flat colour, a little higher than the middle so the lower bevel reads as the side
  // in shade.
  p.RoundedRect(f.Sub(-0.74f, -0.68f, 0.74f, 0.8f), 0.14f, 0.14f, col);
  p.RoundedRect(f.Sub(-0.6f, 0.42f, 0.6f, 0.7f), 0.3f, 0.5f,
                Paint::Vertical(WithAlpha(kWhite, 0), WithAlpha(kWhite, 0.3f * col.a)));
}

// Shared by the inset and the lit box, so a cell keeps its outline when it changes between the
// two.
constexpr float kInsetFace = 0.9f, kInsetRadius = 0.18f;

void DrawHalo(Painter& p, const Frame& f, Color col) {
  const Color glow = Mix(col, WithAlpha(kWhite, col.a), 0.75f);
  // The glow extends to 1.2 half sizes, which must stay within the reach Look::Reach gives for a
  // halo.
  p.RoundedRect(f.Sub(-1.2f, -1.2f, 1.2f, 1.2f), 0.36f, 0.36f,
                Paint::Radial(WithAlpha(glow, 0.4f * col.a), WithAlpha(glow, 0), {0, 0}, 1.7f));
}

void DrawLitBox(Painter& p, const Frame& f, Color col) {
  const Frame face = f.Sub(-kInsetFace, -kInsetFace, kInsetFace, kInsetFace);
  const float r = kInsetRadius;
  // The nearly white layer remains visible only as a rim around the slightly smaller, more
  // strongly coloured one painted next.
  p.RoundedRect(face, r, r, Mix(col, WithAlpha(kWhite, col.a), 0.85f));
  p.RoundedRect(face.Sub(-0.88f, -0.88f, 0.88f, 0.88f), r * 0.9f, r * 0.9f,
                Mix(col, WithAlpha(kWhite, col.a), 0.45f));
}

void DrawInsetBox(Painter& p, const Frame& f, Color col) {
  const Frame face = f.Sub(-kInsetFace, -kInsetFace, kInsetFace, kInsetFace);
  // Radii are fractions of the frame they are used in. The shade strip is a quarter of the face's
  // height, so its vertical radius is 0.18 / 0.25 = 0.72, which makes its top corners follow those
  // of the face.
  const float r = kInsetRadius;
  p.RoundedRect(face, r, r, col);
  // Shade falling in from the top edge, a faint light along the bottom one.
  p.RoundedRect(face.Sub(-1, 0.5f, 1, 1), r, r / 0.25f,
                Paint::Vertical(WithAlpha(kBlack, 0), WithAlpha(kBlack, 0.22f * col.a)));
  p.RoundedRect(face.Sub(-0.8f, -1, 0.8f, -0.92f), 0.1f, 0.5f, WithAlpha(kWhite, 0.07f * col.a));
}

void DrawBall(Painter& p, const Frame& f, Vec2 c, float r, Color col) {
  std::array<Vec2, 48> rim;
  for (std::size_t i = 0; i < rim.size(); ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(rim.size());
    rim[i] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
  }
  // The highlight sits up and to the left, about half a radius from the centre and so inside the
  // rim. The farthest rim point is about 1.5 r from it, so the gradient of 1.4 r reaches its dark
  // end just before the lower right edge.
  const Vec2 hi{c.x - 0.35f * r, c.y + 0.35f * r};
  p.Fill(f, rim,
         Paint::Radial(Mix(col, WithAlpha(kWhite, col.a), 0.5f), Scaled(col, 0.55f), hi, 1.4f * r),
         hi);
}

void DrawStar(Painter& p, const Frame& f, Vec2 c, float r, Color col) {
  std::array<Vec2, 8> rim;
  for (int i = 0; i < 8; ++i) {
    const float a = kPi / 2 + static_cast<float>(i) * kPi / 4;
    // Even points are tips and odd ones notches, which makes a star of four points: i = 0 is the
    // tip straight up, i = 1 the notch 45 degrees further round.
    const float rr = (i % 2 == 0) ? r : r * 0.38f;
    rim[static_cast<std::size_t>(i)] = {c.x + rr * std::cos(a), c.y + rr * std::sin(a)};
  }
  p.Fill(f, rim, col, c);
}

Paint ShapePaint(const PictureShape& s, Color base) {
  switch (s.fill) {
    case PictureShape::Fill::Vertical:
      return Paint::Vertical(s.tone.Of(base), s.toneB.Of(base));
    case PictureShape::Fill::Radial:
      return Paint::Radial(s.tone.Of(base), s.toneB.Of(base), s.centre, s.reach);
    case PictureShape::Fill::Solid:
      break;
  }
  // Solid shapes leave the switch and become a plain colour paint here.
  return s.tone.Of(base);
}

void DrawPicture(Painter& p, const Frame& f, const platform::Picture& picture, Color col) {
  // Shapes are painted in list order, so later ones cover earlier ones.
  for (const PictureShape& s : picture.shapes) {
    const Paint paint = ShapePaint(s, col);
    // Circles, balls and stars are placed at their first point, or at the middle of the frame when
    // they have none.
    const Vec2 at = s.points.empty() ? Vec2{0, 0} : s.points[0];
    switch (s.kind) {
      case PictureShape::Kind::Polygon:
        p.Fill(f, s.points, paint);
        break;
      case PictureShape::Kind::RoundedRect:
      case PictureShape::Kind::Rect: {
        // A box needs two opposite corners and a line two ends; with fewer points the shape is
        // skipped.
        if (s.points.size() < 2) break;
        const Frame box = f.Sub(s.points[0].x, s.points[0].y, s.points[1].x, s.points[1].y);
        if (s.kind == PictureShape::Kind::Rect)
          p.Rect(box, paint);
        else
          p.RoundedRect(box, s.radius.x, s.radius.y, paint);
        break;
      }
      case PictureShape::Kind::Circle:
        p.Circle(f, at, s.size, paint);
        break;
      case PictureShape::Kind::Ball:
        // Balls bring their own shading and stars are flat, so both use only the first tone and
        // ignore the shape's fill.
        DrawBall(p, f, at, s.size, s.tone.Of(col));
        break;
      case PictureShape::Kind::Star:
        DrawStar(p, f, at, s.size, s.tone.Of(col));
        break;
      case PictureShape::Kind::Line:
        if (s.points.size() >= 2) p.Line(f, s.points[0], s.points[1], s.size, paint);
        break;
    }
  }
}

// Has to cover what DrawPicture reads: the sprite cache uses this hash in its key, and a field
// left out would let a changed picture show the old baked image.
void HashPicture(Hasher& h, const platform::Picture& picture) {
  h.Add(picture.name).Add(std::uint64_t{picture.shapes.size()});
  for (const PictureShape& s : picture.shapes) {
    h.Add(static_cast<int>(s.kind)).Add(static_cast<int>(s.fill)).Add(s.size).Add(s.radius);
    for (Vec2 v : s.points) h.Add(v);
    for (const platform::Tone& t : {s.tone, s.toneB})
      h.Add(t.fixed).Add(t.toFixed).Add(t.scale).Add(t.toWhite).Add(t.alpha);
    h.Add(s.centre).Add(s.reach);
  }
}

Look Colored(LookKind kind, Color c) {
  Look look;
  look.kind = kind;
  look.paint = c;
  return look;
}

}  // namespace

// Gradient fields are added for solid paints too. A difference in an unused field can then cost an
// extra baked picture, but does not show a wrong one.
Hasher& Hasher::Add(const Paint& p) {
  return Add(static_cast<int>(p.kind))
      .Add(p.a)
      .Add(p.b)
      .Add(p.centre)
      .Add(p.radius)
      .Add(p.y0)
      .Add(p.y1);
}

// Gives how far a look paints from its centre, in half sizes. The sprite cache sizes its picture
// by this, so too small a value would cut off the edge: the halo needs 1.2 and the raised box's
// shadow 1.07.
float Look::Reach() const {
  switch (kind) {
    case LookKind::Halo:
      return 1.25f;
    case LookKind::RaisedBox:
      return 1.1f;
    case LookKind::Picture:
      return 1.05f;
    default:
      return 1.0f;
  }
}

void Look::HashInto(Hasher& h) const {
  h.Add(static_cast<int>(kind)).Add(paint).Add(a).Add(b);
  // The picture's contents are hashed rather than its address, so meshes with equal pictures share
  // one baked image.
  if (kind == LookKind::Picture && picture) HashPicture(h, *picture);
  if (kind == LookKind::Icon) h.Add(name);
}

void DrawLook(Painter& p, const Frame& f, const Look& look) {
  // The boxes, halo, ball, picture and icon take only the paint's first colour and shade it
  // themselves; the plain shapes use the whole paint with its gradient.
  const Color col = look.paint.a;
  switch (look.kind) {
    case LookKind::Rect:
      p.Rect(f, look.paint);
      break;
    case LookKind::RoundedRect:
      p.RoundedRect(f, look.a, look.b, look.paint);
      break;
    case LookKind::Ellipse:
      p.Ellipse(f, look.paint);
      break;
    case LookKind::Pie:
      p.Pie(f, {0, 0}, 1, look.a, look.b, look.paint);
      break;
    case LookKind::RaisedBox:
      DrawRaisedBox(p, f, col);
      break;
    case LookKind::InsetBox:
      DrawInsetBox(p, f, col);
      break;
    case LookKind::LitBox:
      DrawLitBox(p, f, col);
      break;
    case LookKind::Halo:
      DrawHalo(p, f, col);
      break;
    case LookKind::Ball:
      DrawBall(p, f, {0, 0}, 1, col);
      break;
    case LookKind::Picture:
      if (look.picture) DrawPicture(p, f, *look.picture, col);
      break;
    case LookKind::Icon:
      DrawIcon(p, f, look.name, col);
      break;
  }
}

// Projects the centre and the middles of the right and top edges, so the two axes carry both scale
// and rotation. With the centre at (300, 400) and the right edge at (340, 400), ax is (40, 0) and
// the box is 80 px wide. The result is a parallelogram, so perspective within one object is not
// shown.
Frame WorldFrame(const Camera& camera, const SceneObject& o, float hx, float hy) {
  const Vec2 c = Flat(camera.WorldToScreenPoint(o.position()));
  const Vec2 x = Flat(camera.WorldToScreenPoint(o.TransformPoint({hx, 0, 0})));
  const Vec2 y = Flat(camera.WorldToScreenPoint(o.TransformPoint({0, hy, 0})));
  return {c, x - c, y - c};
}

void MeshItems(const Camera& camera, const platform::MeshRenderer& mesh, bool halo,
               std::vector<DrawItem>& out) {
  const SceneObject& o = mesh.object();
  // Tests the centre's depth alone: an object is dropped as a whole and not cut at the near plane.
  if (camera.WorldToScreenPoint(o.position()).z < camera.nearClip) return;
  const Frame f = WorldFrame(camera, o, mesh.size.x / 2, mesh.size.y / 2);
  const Color base = mesh.material ? mesh.material->color : Color{0.8f, 0.8f, 0.8f, 1};
  const Color col = Multiply(base, mesh.tint);
  // In this mode the halo is listed instead of the mesh, so a mesh with a halo takes two calls,
  // and their order decides which lies on top.
  if (halo) {
    out.push_back(LookItem(f, Colored(LookKind::Halo, col)));
    return;
  }
  if (col.a <= 0) return;
  switch (mesh.mesh) {
    case MeshKind::RoundedBox:
      // lit takes precedence over the relief, so a lit inset cell is drawn as a lit box.
      out.push_back(
          LookItem(f, Colored(mesh.lit                                 ? LookKind::LitBox
                              : mesh.relief == platform::Relief::Inset ? LookKind::InsetBox
                                                                       : LookKind::RaisedBox,
                              col)));
      break;
    case MeshKind::Box: {
      Look look;
      look.kind = LookKind::RoundedRect;
      look.paint = Paint::Vertical(Scaled(col, 0.8f), col);
      look.a = look.b = 0.06f;
      out.push_back(LookItem(f, look));
      break;
    }
    case MeshKind::Quad:
      out.push_back(LookItem(f, Colored(LookKind::Rect, col)));
      break;
    case MeshKind::Sphere:
      out.push_back(LookItem(f, Colored(LookKind::Ball, col)));
      break;
    case MeshKind::Picture:
      if (mesh.picture) {
        Look look = Colored(LookKind::Picture, col);
        // The look borrows the picture without sharing ownership, so the mesh's picture must stay
        // alive until the item has been hashed and drawn.
        look.picture = mesh.picture.get();
        out.push_back(LookItem(f, look));
      }
      break;
  }
}

void SpriteItems(const Camera& camera, const platform::SpriteRenderer& sprite,
                 std::vector<DrawItem>& out) {
  const SceneObject& o = sprite.object();
  if (camera.WorldToScreenPoint(o.position()).z < camera.nearClip) return;
  const Frame f = WorldFrame(camera, o, sprite.size.x / 2, sprite.size.y / 2);
  const Color col = sprite.color;
  if (col.a <= 0) return;
  Look look = Colored(LookKind::Rect, col);
  switch (sprite.sprite) {
    case platform::SpriteKind::Rect:
      break;
    case platform::SpriteKind::RoundedRect: {
      // The corner is measured in pixels from the shorter side and then turned into fractions:
      // half sizes of 100 and 50 give r = 10, a = 0.1 and b = 0.2. The lower limit below avoids a
      // division by zero when the projection collapses.
      const float r = 0.2f * std::min(f.ScaleX(), f.ScaleY());
      look.kind = LookKind::RoundedRect;
      look.a = r / std::max(f.ScaleX(), 1e-3f);
      look.b = r / std::max(f.ScaleY(), 1e-3f);
      break;
    }
    case platform::SpriteKind::Circle:
      look.kind = LookKind::Ellipse;
      break;
    case platform::SpriteKind::VerticalGradient:
      look.paint = Paint::Vertical(Scaled(col, 0.55f), col);
      break;
    case platform::SpriteKind::RadialGlow:
      look.kind = LookKind::Ellipse;
      // Fades to the same colour at zero alpha rather than to black, so the edge of the glow keeps
      // its hue.
      look.paint = Paint::Radial(col, WithAlpha(col, 0));
      break;
  }
  out.push_back(LookItem(f, look));
}

DrawItem BackdropItem(platform::Engine& engine, const Camera* camera) {
  const float w = static_cast<float>(engine.screenWidth());
  const float h = static_cast<float>(engine.screenHeight());
  Color top = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
  // Alpha is forced to 1 here and for the bottom colour so that the backdrop fully covers what was
  // on the screen before.
  top.a = 1;
  const platform::RenderSettings& rs = engine.renderSettings();
  // With fog the bottom is halfway to the fog colour and a little darker; without it both ends are
  // equal and the backdrop is flat.
  Color bottom = rs.fog ? Scaled(Mix(top, WithAlpha(rs.fogColor, 1), 0.5f), 0.78f) : top;
  bottom.a = 1;
  Look look;
  look.kind = LookKind::Rect;
  // The gradient runs from the bottom edge at -1 to 0.6, which is 80% of the way up the screen.
  look.paint = Paint::Vertical(bottom, top, -1, 0.6f);
  return LookItem(Frame::Of({0, 0, w, h}), look);
}

namespace {

std::uint64_t BurstSeed(const platform::ParticleBurst& burst, Vec3 origin) {
  // The same burst looks the same in every frame and every run, and neighbours differ: the
  // pattern comes from the start time and the place.
  std::uint64_t seed = 0;
  for (double v : {burst.startTime, static_cast<double>(origin.x), static_cast<double>(origin.y)}) {
    std::uint64_t bits;
    static_assert(sizeof(bits) == sizeof(v));
    // Copying the bytes is the defined way to read a double's bits, so even the smallest change of
    // time or place alters the seed.
    std::memcpy(&bits, &v, sizeof(bits));
    // Multiplying between the values makes their order count, so swapping x and y gives another
    // pattern.
    seed = (seed ^ bits) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
  }
  return seed;
}

}  // namespace

std::uint64_t BurstHash(platform::Engine& engine, const Camera& camera,
                        const platform::ParticleBurst& burst) {
  const float age = static_cast<float>(engine.time().time() - burst.startTime);
  // Returns 0 for a burst that paints nothing. The test must match the one in DrawBurst, or a
  // visible burst could be reported as absent.
  if (burst.duration <= 0 || age < 0 || age >= burst.duration || burst.count <= 0) return 0;
  const Vec3 origin = burst.object().position();
  Hasher h;
  // age is part of the hash, so a live burst counts as changed whenever the game time moves on.
  h.Add(BurstSeed(burst, origin)).Add(age).Add(burst.color).Add(burst.count).Add(burst.speed);
  h.Add(burst.duration).Add(burst.object().lossyScale().x);
  // The second point, one world unit to the right, makes a change of zoom count even when the
  // origin stays in place on the screen.
  h.Add(Flat(camera.WorldToScreenPoint(origin)))
      .Add(Flat(camera.WorldToScreenPoint(origin + Vec3{1, 0, 0})));
  return h.value();
}

void DrawBurst(Painter& painter, platform::Engine& engine, const Camera& camera,
               const platform::ParticleBurst& burst) {
  const float age = static_cast<float>(engine.time().time() - burst.startTime);
  if (burst.duration <= 0 || age < 0 || age >= burst.duration || burst.count <= 0) return;
  // The check above keeps t at 0 or more and below 1, which the fading and shrinking below rely
  // on.
  const float t = age / burst.duration;
  const SceneObject& o = burst.object();
  const Vec3 origin = o.position();
  const Vec2 c = Flat(camera.WorldToScreenPoint(origin));
  const Vec2 unit = Flat(camera.WorldToScreenPoint(origin + Vec3{1, 0, 0})) - c;
  // Pixels per world unit, taken as a length so that it also holds when the camera is rolled.
  const float ppu = std::sqrt(unit.x * unit.x + unit.y * unit.y);
  const std::uint64_t seed = BurstSeed(burst, origin);
  Color col = burst.color;
  const Color bright = Mix(col, WithAlpha(kWhite, col.a), 0.6f);

  // A flash where the piece was, swelling and fading in the first third.
  constexpr float kFlash = 0.35f;
  if (t < kFlash) {
    // k runs from 0 to 1 over the flash: its size factor grows from 0.8 to 1.3 while its alpha
    // falls to 0, so it ends without a jump. At t = 0.175, k is 0.5 and the factor 1.05.
    const float k = t / kFlash;
    const float r = 0.5f * std::fabs(o.lossyScale().x) * (0.8f + 0.5f * k) * ppu;
    const Frame flash{c, {r, 0}, {0, r}};
    painter.RoundedRect(flash, 0.3f, 0.3f,
                        Paint::Radial(WithAlpha(bright, 0.85f * (1 - k) * col.a),
                                      WithAlpha(col, 0.2f * (1 - k) * col.a), {0, 0}, 1.4f));
  }

  // Particles: fast at first, slowing down, shrinking and fading as they go.
  const int count = std::min(burst.count, 256);
  // The distance for a velocity that falls evenly from full speed to a tenth of it (1 - 0.9 t). At
  // the end the particles have covered 0.55 of speed x duration.
  const float travel = burst.speed * burst.duration * (t - 0.45f * t * t);
  const float fade = 1 - t * t;
  for (int i = 0; i < count; ++i) {
    const auto k = static_cast<std::uint64_t>(i);
    // Directions are spread evenly, with a jitter of less than 0.8 of a gap, so particles keep
    // their order around the circle. With 10 of them the gap is 36 degrees and the jitter stays
    // under 28.8.
    const float a =
        2 * kPi * (static_cast<float>(i) + 0.8f * Hash01(seed, k)) / static_cast<float>(count);
    // The offsets 1000 and 2000 draw speed and size from other parts of the sequence. With at most
    // 256 particles these ranges do not overlap, so the three values are independent of each
    // other.
    const float speed = 0.45f + 1.1f * Hash01(seed, k + 1000);
    const float size = (0.05f + 0.09f * Hash01(seed, k + 2000)) * (1 - 0.55f * t) * ppu;
    const Vec2 at = c + Vec2{std::cos(a), std::sin(a)} * (travel * speed * ppu);
    const Frame dot{at, {size, 0}, {0, size}};
    painter.Circle(dot, {0, 0}, 1, WithAlpha(col, col.a * fade));
    // A brighter core of half the radius goes over the dot and fades along with it.
    painter.Circle(dot, {0, 0}, 0.5f, WithAlpha(bright, col.a * fade));
  }
}

// Hashes the projected ends, so a camera move counts as a change even if the rays stay the same.
std::uint64_t RaysHash(platform::Engine& engine, const Camera& camera) {
  Hasher h;
  for (const platform::DebugRay& ray : engine.debug().Rays(engine.time().time()))
    h.Add(Flat(camera.WorldToScreenPoint(ray.origin)))
        .Add(Flat(camera.WorldToScreenPoint(ray.origin + ray.direction)))
        .Add(ray.color);
  return h.value();
}

void DrawRays(Painter& painter, platform::Engine& engine, const Camera& camera) {
  for (const platform::DebugRay& ray : engine.debug().Rays(engine.time().time())) {
    const Vec2 a = Flat(camera.WorldToScreenPoint(ray.origin));
    // The direction is not normalised: its length is the length of the line drawn.
    const Vec2 b = Flat(camera.WorldToScreenPoint(ray.origin + ray.direction));
    painter.ScreenLine(a, b, 2, ray.color);
  }
}

}  // namespace app
