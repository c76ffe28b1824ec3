#include "app/sdl_scene_draw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "app/sdl_icons.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace app {

namespace {

using platform::Camera;
using platform::Component;
using platform::MeshKind;
using platform::SceneObject;
using platform::Vec3;

constexpr float kPi = 3.14159265358979f;
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

bool Visible(const SceneObject& o) {
  return !o.destroyed() && o.activeSelf();
}

template <class T>
T* As(Component& c) {
  return dynamic_cast<T*>(&c);
}

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Vec2 Flat(Vec3 v) {
  return {v.x, v.y};
}

// The screen frame of an object's local box of half-extents (hx, hy), through the camera.
Frame WorldFrame(const Camera& camera, const SceneObject& o, float hx, float hy) {
  const Vec2 c = Flat(camera.WorldToScreenPoint(o.position()));
  const Vec2 x = Flat(camera.WorldToScreenPoint(o.TransformPoint({hx, 0, 0})));
  const Vec2 y = Flat(camera.WorldToScreenPoint(o.TransformPoint({0, hy, 0})));
  return {c, x - c, y - c};
}

// A stable pseudo-random number in [0, 1) for particle i of a burst.
float Hash01(std::uint64_t seed, std::uint64_t i) {
  std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * (i + 1);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

// --- world meshes ----------------------------------------------------------------------------

void DrawBlock(Painter& p, const Frame& f, Color col) {
  const Frame shadow{f.c - f.ay * 0.07f, f.ax, f.ay};
  p.RoundedRect(shadow.Sub(-0.98f, -1, 0.98f, 0.96f), 0.22f, 0.22f,
                WithAlpha(kBlack, 0.28f * col.a));
  p.RoundedRect(f, 0.22f, 0.22f, Scaled(col, 0.5f));
  p.RoundedRect(f.Sub(-0.93f, -0.93f, 0.93f, 0.93f), 0.19f, 0.19f,
                Paint::Vertical(Scaled(col, 0.68f), Mix(col, WithAlpha(kWhite, col.a), 0.42f)));
  // The face: flat block colour, a little higher than the middle so the lower bevel reads as
  // the side in shade.
  p.RoundedRect(f.Sub(-0.74f, -0.68f, 0.74f, 0.8f), 0.14f, 0.14f, col);
  p.RoundedRect(f.Sub(-0.6f, 0.42f, 0.6f, 0.7f), 0.3f, 0.5f,
                Paint::Vertical(WithAlpha(kWhite, 0), WithAlpha(kWhite, 0.3f * col.a)));
}

bool IsLit(const platform::MeshRenderer& mesh) {
  if (mesh.mesh != MeshKind::Cell) return false;
  const auto* animator = mesh.object().GetComponent<platform::Animator>();
  return animator && animator->GetBool("Over");
}

void DrawCellHalo(Painter& p, const Frame& f, Color col) {
  const Color glow = Mix(col, WithAlpha(kWhite, col.a), 0.75f);
  p.RoundedRect(f.Sub(-1.2f, -1.2f, 1.2f, 1.2f), 0.36f, 0.36f,
                Paint::Radial(WithAlpha(glow, 0.4f * col.a), WithAlpha(glow, 0), {0, 0}, 1.7f));
}

void DrawCell(Painter& p, const Frame& f, Color col, bool over) {
  const Frame cell = f.Sub(-0.9f, -0.9f, 0.9f, 0.9f);
  const float r = 0.18f;
  if (over) {
    // Lit: a bright face with a light rim (the halo around it comes separately).
    p.RoundedRect(cell, r, r, Mix(col, WithAlpha(kWhite, col.a), 0.85f));
    p.RoundedRect(cell.Sub(-0.88f, -0.88f, 0.88f, 0.88f), r * 0.9f, r * 0.9f,
                  Mix(col, WithAlpha(kWhite, col.a), 0.45f));
    return;
  }
  p.RoundedRect(cell, r, r, col);
  // A shallow dent: shade falling in from the top edge, a faint light along the bottom one.
  p.RoundedRect(cell.Sub(-1, 0.5f, 1, 1), r, r / 0.25f,
                Paint::Vertical(WithAlpha(kBlack, 0), WithAlpha(kBlack, 0.22f * col.a)));
  p.RoundedRect(cell.Sub(-0.8f, -1, 0.8f, -0.92f), 0.1f, 0.5f, WithAlpha(kWhite, 0.07f * col.a));
}

void DrawBall(Painter& p, const Frame& f, Vec2 c, float r, Color col) {
  std::array<Vec2, 48> rim;
  for (std::size_t i = 0; i < rim.size(); ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(rim.size());
    rim[i] = {c.x + r * std::cos(a), c.y + r * std::sin(a)};
  }
  const Vec2 hi{c.x - 0.35f * r, c.y + 0.35f * r};
  p.Fill(f, rim,
         Paint::Radial(Mix(col, WithAlpha(kWhite, col.a), 0.5f), Scaled(col, 0.55f), hi, 1.4f * r),
         hi);
}

void DrawSparkle(Painter& p, const Frame& f, Vec2 c, float r, Color col) {
  std::array<Vec2, 8> rim;
  for (int i = 0; i < 8; ++i) {
    const float a = kPi / 2 + static_cast<float>(i) * kPi / 4;
    const float rr = (i % 2 == 0) ? r : r * 0.38f;
    rim[static_cast<std::size_t>(i)] = {c.x + rr * std::cos(a), c.y + rr * std::sin(a)};
  }
  p.Fill(f, rim, col, c);
}

void DrawFirework(Painter& p, const Frame& f, Color col) {
  const Color dark = Scaled(col, 0.62f);
  const Color light = Mix(col, WithAlpha(kWhite, col.a), 0.35f);
  // A soft glow of its colour first, so the rocket reads as a special piece at a glance.
  p.Circle(f, {0, 0}, 1.0f, Paint::Radial(WithAlpha(light, 0.5f * col.a), WithAlpha(light, 0)));
  const Vec2 flame[3] = {{-0.18f, -0.54f}, {0.18f, -0.54f}, {0, -0.98f}};
  p.Fill(f, flame, Color::Hex(0xFFC83D, col.a));
  const Vec2 finL[3] = {{-0.32f, -0.56f}, {-0.66f, -0.8f}, {-0.32f, -0.04f}};
  const Vec2 finR[3] = {{0.32f, -0.56f}, {0.32f, -0.04f}, {0.66f, -0.8f}};
  p.Fill(f, finL, dark);
  p.Fill(f, finR, dark);
  p.RoundedRect(f.Sub(-0.34f, -0.6f, 0.34f, 0.46f), 0.4f, 0.16f,
                Paint::Vertical(Scaled(col, 0.8f), light));
  p.Rect(f.Sub(-0.34f, -0.1f, 0.34f, 0.06f), WithAlpha(kWhite, 0.9f * col.a));
  const Vec2 nose[3] = {{-0.36f, 0.44f}, {0.36f, 0.44f}, {0, 0.98f}};
  p.Fill(f, nose, dark);
  DrawSparkle(p, f, {0.66f, 0.66f}, 0.28f, WithAlpha(kWhite, 0.95f * col.a));
  DrawSparkle(p, f, {-0.68f, 0.4f}, 0.18f, light);
}

void DrawBomb(Painter& p, const Frame& f, Color col) {
  const Color body = Mix(Color::Hex(0x262837, col.a), col, 0.12f);
  DrawBall(p, f, {0, -0.14f}, 0.66f, body);
  p.RoundedRect(f.Sub(-0.18f, 0.42f, 0.18f, 0.62f), 0.2f, 0.3f, Color::Hex(0x4A4E63, col.a));
  const Color fuse = Color::Hex(0xC9A46B, col.a);
  p.Line(f, {0, 0.58f}, {0.12f, 0.76f}, 0.09f, fuse);
  p.Line(f, {0.1f, 0.74f}, {0.32f, 0.82f}, 0.09f, fuse);
  p.Circle(f, {0.36f, 0.84f}, 0.22f,
           Paint::Radial(Color::Hex(0xFFD75A, 0.9f * col.a), Color::Hex(0xFF8A3D, 0),
                         {0.36f, 0.84f}, 0.22f));
  DrawSparkle(p, f, {0.36f, 0.84f}, 0.2f, Color::Hex(0xFFF3B0, col.a));
}

// --- 3D models inside UI rectangles ------------------------------------------------------------

struct Face {
  std::array<Vec3, 4> v;  // relative to the model's centre; three or four used
  int n = 4;
  Vec3 normal;
  Color color;
  bool bevel = false;  // a game block's face: a darker rim around a lighter middle
};

void BoxFaces(const SceneObject& o, Vec3 size, Vec3 origin, Color col, bool bevel,
              std::vector<Face>& out) {
  const float hx = size.x / 2, hy = size.y / 2, hz = size.z / 2;
  // Each face: its normal axis and four corners counter-clockwise seen from outside.
  struct Local {
    Vec3 n;
    std::array<Vec3, 4> c;
  };
  const Local faces[6] = {
      {{0, 0, -1}, {{{-hx, -hy, -hz}, {hx, -hy, -hz}, {hx, hy, -hz}, {-hx, hy, -hz}}}},
      {{0, 0, 1}, {{{hx, -hy, hz}, {-hx, -hy, hz}, {-hx, hy, hz}, {hx, hy, hz}}}},
      {{-1, 0, 0}, {{{-hx, -hy, hz}, {-hx, -hy, -hz}, {-hx, hy, -hz}, {-hx, hy, hz}}}},
      {{1, 0, 0}, {{{hx, -hy, -hz}, {hx, -hy, hz}, {hx, hy, hz}, {hx, hy, -hz}}}},
      {{0, 1, 0}, {{{-hx, hy, -hz}, {hx, hy, -hz}, {hx, hy, hz}, {-hx, hy, hz}}}},
      {{0, -1, 0}, {{{-hx, -hy, hz}, {hx, -hy, hz}, {hx, -hy, -hz}, {-hx, -hy, -hz}}}},
  };
  const platform::Quat rot = o.rotation();
  for (const Local& l : faces) {
    Face f;
    for (int i = 0; i < 4; ++i)
      f.v[static_cast<std::size_t>(i)] =
          o.TransformPoint(l.c[static_cast<std::size_t>(i)]) - origin;
    f.normal = rot.Rotate(l.n).Normalized();
    f.color = col;
    f.bevel = bevel;
    out.push_back(f);
  }
}

void SphereFaces(const SceneObject& o, Vec3 size, Vec3 origin, Color col, std::vector<Face>& out) {
  constexpr int kRings = 8, kSegments = 14;
  const platform::Quat rot = o.rotation();
  auto point = [&](int ring, int seg) {
    const float th = kPi * static_cast<float>(ring) / kRings;
    const float ph = 2 * kPi * static_cast<float>(seg) / kSegments;
    return Vec3{std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph)};
  };
  for (int r = 0; r < kRings; ++r) {
    for (int s = 0; s < kSegments; ++s) {
      const Vec3 unit[4] = {point(r, s), point(r + 1, s), point(r + 1, s + 1), point(r, s + 1)};
      Face f;
      Vec3 mid{};
      for (int i = 0; i < 4; ++i) {
        const Vec3 local{unit[i].x * size.x / 2, unit[i].y * size.y / 2, unit[i].z * size.z / 2};
        f.v[static_cast<std::size_t>(i)] = o.TransformPoint(local) - origin;
        mid = mid + unit[i];
      }
      f.normal = rot.Rotate(mid.Normalized()).Normalized();
      f.color = col;
      out.push_back(f);
    }
  }
}

}  // namespace

// --- UI style --------------------------------------------------------------------------------

platform::Rect SceneDrawer::UIStyle::Apply(platform::Rect r) const {
  return {r.x * k + t.x, r.y * k + t.y, r.w * k, r.h * k};
}

Color SceneDrawer::UIStyle::Tint(Color c) const {
  c = Scaled(c, shade);
  if (grey) {
    const float lum = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    c = Mix(c, {lum, lum, lum, c.a}, 0.8f);
    c = Scaled(c, 0.8f);
    c.a *= 0.65f;
  }
  c.a *= alpha;
  return c;
}

// --- the frame -------------------------------------------------------------------------------

SceneDrawer::SceneDrawer(SDL_Renderer* renderer) : painter_(renderer, 1), text_(renderer) {}

void SceneDrawer::Draw(platform::Engine& engine, const DrawOptions& options) {
  painter_.SetHeight(engine.screenHeight());
  SDL_SetRenderDrawBlendMode(painter_.renderer(), SDL_BLENDMODE_BLEND);
  Camera* camera = engine.mainCamera();
  DrawBackdrop(engine, camera);

  world_.clear();
  for (std::size_t i = 0; i < engine.scene().rootCount(); ++i) {
    SceneObject& root = engine.scene().root(i);
    if (Visible(root)) CollectWorld(root, false);
  }
  std::vector<platform::UICanvas*> canvases;
  for (std::size_t i = 0; i < engine.scene().rootCount(); ++i) {
    SceneObject& root = engine.scene().root(i);
    if (!Visible(root)) continue;
    for (platform::UICanvas* c : root.GetComponentsInChildren<platform::UICanvas>())
      if (c->enabled()) canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](auto* a, auto* b) { return a->sortOrder < b->sortOrder; });
  // Canvases standing in the world, far to near, drawn between the world items around them.
  std::vector<platform::UICanvas*> inWorld;
  for (platform::UICanvas* c : canvases)
    if (c->inWorld && camera) inWorld.push_back(c);
  std::stable_sort(inWorld.begin(), inWorld.end(),
                   [](auto* a, auto* b) { return a->planeDepth > b->planeDepth; });
  std::size_t nextInWorld = 0;
  if (camera) {
    // Far to near; equal depths keep scene order.
    std::stable_sort(world_.begin(), world_.end(),
                     [](const WorldItem& a, const WorldItem& b) { return a.z > b.z; });
    for (const WorldItem& item : world_) {
      while (nextInWorld < inWorld.size() && inWorld[nextInWorld]->planeDepth > item.z)
        DrawCanvas(*inWorld[nextInWorld++]);
      if (auto* mesh = As<platform::MeshRenderer>(*item.component))
        item.halo ? DrawHalo(*camera, *mesh) : DrawMesh(*camera, *mesh);
      else if (auto* sprite = As<platform::SpriteRenderer>(*item.component))
        DrawSprite(*camera, *sprite);
      else if (auto* burst = As<platform::ParticleBurst>(*item.component))
        DrawBurst(engine, *camera, *burst);
    }
    while (nextInWorld < inWorld.size()) DrawCanvas(*inWorld[nextInWorld++]);
    if (options.rays) DrawRays(engine, *camera);
  }
  for (platform::UICanvas* canvas : canvases)
    if (!canvas->inWorld || !camera) DrawCanvas(*canvas);
  painter_.Flush();
  text_.EndFrame();
}

void SceneDrawer::DrawBackdrop(platform::Engine& engine, const Camera* camera) {
  const float w = static_cast<float>(engine.screenWidth());
  const float h = static_cast<float>(engine.screenHeight());
  const Frame screen = Frame::Of({0, 0, w, h});
  Color top = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
  top.a = 1;
  // The top is the camera's background colour; towards the bottom the fog colour deepens it.
  const platform::RenderSettings& rs = engine.renderSettings();
  Color bottom = rs.fog ? Scaled(Mix(top, WithAlpha(rs.fogColor, 1), 0.5f), 0.78f) : top;
  bottom.a = 1;
  painter_.Rect(screen, Paint::Vertical(bottom, top, -1, 0.6f));
}

void SceneDrawer::CollectWorld(SceneObject& object, bool underUI) {
  underUI = underUI || object.GetComponent<platform::UIRect>() ||
            object.GetComponent<platform::UICanvas>();
  if (!underUI) {
    const float z = object.position().z;
    for (std::size_t i = 0; i < object.componentCount(); ++i) {
      Component& c = object.component(i);
      if (!c.enabled()) continue;
      if (auto* mesh = As<platform::MeshRenderer>(c)) {
        world_.push_back({z, &c});
        // Just nearer than the cells, so neighbours drawn later do not cut the glow off.
        if (IsLit(*mesh)) world_.push_back({z - 0.001f, &c, true});
      } else if (As<platform::SpriteRenderer>(c)) {
        world_.push_back({z, &c});
      } else if (As<platform::ParticleBurst>(c)) {
        world_.push_back({z - 0.01f, &c});  // over the thing it bursts from
      }
    }
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    SceneObject& child = object.child(i);
    if (Visible(child)) CollectWorld(child, underUI);
  }
}

void SceneDrawer::DrawMesh(const Camera& camera, const platform::MeshRenderer& mesh) {
  const SceneObject& o = mesh.object();
  if (camera.WorldToScreenPoint(o.position()).z < camera.nearClip) return;
  const Frame f = WorldFrame(camera, o, mesh.size.x / 2, mesh.size.y / 2);
  const Color base = mesh.material ? mesh.material->color : Color{0.8f, 0.8f, 0.8f, 1};
  const Color col = Multiply(base, mesh.tint);
  if (col.a <= 0) return;
  switch (mesh.mesh) {
    case MeshKind::Block:
      DrawBlock(painter_, f, col);
      break;
    case MeshKind::Cell:
      DrawCell(painter_, f, col, IsLit(mesh));
      break;
    case MeshKind::Cube:
      painter_.RoundedRect(f, 0.06f, 0.06f, Paint::Vertical(Scaled(col, 0.8f), col));
      break;
    case MeshKind::Quad:
      painter_.Rect(f, col);
      break;
    case MeshKind::Sphere:
      DrawBall(painter_, f, {0, 0}, 1, col);
      break;
    case MeshKind::Firework:
      DrawFirework(painter_, f, col);
      break;
    case MeshKind::Bomb:
      DrawBomb(painter_, f, col);
      break;
  }
}

void SceneDrawer::DrawHalo(const Camera& camera, const platform::MeshRenderer& mesh) {
  const SceneObject& o = mesh.object();
  if (camera.WorldToScreenPoint(o.position()).z < camera.nearClip) return;
  const Color base = mesh.material ? mesh.material->color : Color{0.8f, 0.8f, 0.8f, 1};
  DrawCellHalo(painter_, WorldFrame(camera, o, mesh.size.x / 2, mesh.size.y / 2),
               Multiply(base, mesh.tint));
}

void SceneDrawer::DrawSprite(const Camera& camera, const platform::SpriteRenderer& sprite) {
  const SceneObject& o = sprite.object();
  if (camera.WorldToScreenPoint(o.position()).z < camera.nearClip) return;
  const Frame f = WorldFrame(camera, o, sprite.size.x / 2, sprite.size.y / 2);
  const Color col = sprite.color;
  if (col.a <= 0) return;
  switch (sprite.sprite) {
    case platform::SpriteKind::Rect:
      painter_.Rect(f, col);
      break;
    case platform::SpriteKind::RoundedRect: {
      const float r = 0.2f * std::min(f.ScaleX(), f.ScaleY());
      painter_.RoundedRect(f, r / std::max(f.ScaleX(), 1e-3f), r / std::max(f.ScaleY(), 1e-3f),
                           col);
      break;
    }
    case platform::SpriteKind::Circle:
      painter_.Ellipse(f, col);
      break;
    case platform::SpriteKind::VerticalGradient:
      painter_.Rect(f, Paint::Vertical(Scaled(col, 0.55f), col));
      break;
    case platform::SpriteKind::RadialGlow:
      painter_.Ellipse(f, Paint::Radial(col, WithAlpha(col, 0)));
      break;
  }
}

void SceneDrawer::DrawBurst(platform::Engine& engine, const Camera& camera,
                            const platform::ParticleBurst& burst) {
  const float age = static_cast<float>(engine.time().time() - burst.startTime);
  if (burst.duration <= 0 || age < 0 || age >= burst.duration || burst.count <= 0) return;
  const float t = age / burst.duration;
  const SceneObject& o = burst.object();
  const Vec3 origin = o.position();
  const Vec2 c = Flat(camera.WorldToScreenPoint(origin));
  const Vec2 unit = Flat(camera.WorldToScreenPoint(origin + Vec3{1, 0, 0})) - c;
  const float ppu = std::sqrt(unit.x * unit.x + unit.y * unit.y);
  // The same burst looks the same in every frame and every run, and neighbours differ: the
  // pattern comes from the start time and the place.
  std::uint64_t seed = 0;
  for (double v : {burst.startTime, static_cast<double>(origin.x), static_cast<double>(origin.y)}) {
    std::uint64_t bits;
    static_assert(sizeof(bits) == sizeof(v));
    std::memcpy(&bits, &v, sizeof(bits));
    seed = (seed ^ bits) * 0x100000001B3ull + 0x9E3779B97F4A7C15ull;
  }
  Color col = burst.color;
  const Color bright = Mix(col, WithAlpha(kWhite, col.a), 0.6f);

  // A flash where the piece was, swelling and fading in the first third.
  constexpr float kFlash = 0.35f;
  if (t < kFlash) {
    const float k = t / kFlash;
    const float r = 0.5f * std::fabs(o.lossyScale().x) * (0.8f + 0.5f * k) * ppu;
    const Frame flash{c, {r, 0}, {0, r}};
    painter_.RoundedRect(flash, 0.3f, 0.3f,
                         Paint::Radial(WithAlpha(bright, 0.85f * (1 - k) * col.a),
                                       WithAlpha(col, 0.2f * (1 - k) * col.a), {0, 0}, 1.4f));
  }

  // Particles: fast at first, slowing down, shrinking and fading as they go.
  const int count = std::min(burst.count, 256);
  const float travel = burst.speed * burst.duration * (t - 0.45f * t * t);
  const float fade = 1 - t * t;
  for (int i = 0; i < count; ++i) {
    const auto k = static_cast<std::uint64_t>(i);
    const float a =
        2 * kPi * (static_cast<float>(i) + 0.8f * Hash01(seed, k)) / static_cast<float>(count);
    const float speed = 0.45f + 1.1f * Hash01(seed, k + 1000);
    const float size = (0.05f + 0.09f * Hash01(seed, k + 2000)) * (1 - 0.55f * t) * ppu;
    const Vec2 at = c + Vec2{std::cos(a), std::sin(a)} * (travel * speed * ppu);
    const Frame dot{at, {size, 0}, {0, size}};
    painter_.Circle(dot, {0, 0}, 1, WithAlpha(col, col.a * fade));
    painter_.Circle(dot, {0, 0}, 0.5f, WithAlpha(bright, col.a * fade));
  }
}

void SceneDrawer::DrawRays(platform::Engine& engine, const Camera& camera) {
  for (const platform::DebugRay& ray : engine.debug().Rays(engine.time().time())) {
    const Vec2 a = Flat(camera.WorldToScreenPoint(ray.origin));
    const Vec2 b = Flat(camera.WorldToScreenPoint(ray.origin + ray.direction));
    painter_.ScreenLine(a, b, 2, ray.color);
  }
}

// --- UI --------------------------------------------------------------------------------------

void SceneDrawer::DrawCanvas(platform::UICanvas& canvas) {
  modelsDrawn_.clear();
  DrawUI(canvas.object(), canvas, UIStyle{});
}

void SceneDrawer::DrawUI(SceneObject& object, const platform::UICanvas& canvas, UIStyle style) {
  if (auto* group = object.GetComponent<platform::CanvasGroup>(); group && group->enabled())
    style.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
  if (style.alpha <= 0.001f) return;
  auto* rect = object.GetComponent<platform::UIRect>();
  if (auto* button = object.GetComponent<platform::Button>(); button && button->enabled()) {
    if (!button->interactable) {
      style.grey = true;
    } else if (button->pressed && rect) {
      // Pressed: a little darker and smaller, about the button's centre on the screen.
      style.shade *= 0.86f;
      const Vec2 pc = style.Apply(rect->ScreenRect()).Center();
      constexpr float s = 0.95f;
      style.t = pc + (style.t - pc) * s;
      style.k *= s;
    }
  }
  const float scale = canvas.ScaleFactor() * style.k;
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    Component& c = object.component(i);
    if (!c.enabled()) continue;
    if (auto* image = As<platform::Image>(c); image && rect) {
      const platform::Rect r = style.Apply(rect->ScreenRect());
      const Color col = style.Tint(image->color);
      if (r.w <= 0 || r.h <= 0 || col.a <= 0) continue;
      const Frame f = Frame::Of(r);
      const float fill = image->fillAmount();
      if (image->fillMethod == platform::FillMethod::Radial) {
        // A timer: a pie of the inscribed ellipse from twelve o'clock, clockwise.
        if (fill > 0) painter_.Pie(f, {0, 0}, 1, kPi / 2, -2 * kPi * fill, col);
        continue;
      }
      const bool clipped = image->fillMethod == platform::FillMethod::Horizontal && fill < 1;
      if (clipped) {
        if (fill <= 0) continue;
        const platform::Rect part{r.x, r.y, r.w * fill, r.h};
        painter_.Clip(&part);
      }
      switch (image->shape) {
        case platform::ImageShape::Rect:
          painter_.Rect(f, col);
          break;
        case platform::ImageShape::RoundedRect: {
          const float px = std::clamp(image->cornerRadius * scale, 0.0f, std::min(r.w, r.h) / 2);
          painter_.RoundedRect(f, px / (r.w / 2), px / (r.h / 2), col);
          break;
        }
        case platform::ImageShape::Circle:
          painter_.Ellipse(f, col);
          break;
        case platform::ImageShape::Icon:
          DrawIcon(painter_, Frame::SquareIn(r), image->icon, col);
          break;
      }
      if (clipped) painter_.Clip(nullptr);
    } else if (auto* text = As<platform::Text>(c); text && rect) {
      const platform::Rect r = style.Apply(rect->ScreenRect());
      const Color col = style.Tint(text->color);
      if (text->text.empty() || col.a <= 0) continue;
      const int align = text->align == platform::TextAlign::Left    ? 0
                        : text->align == platform::TextAlign::Right ? 2
                                                                    : 1;
      int px = static_cast<int>(std::lround(text->fontSize * scale));
      TextCache::Line line = text_.Get(text->text, px, text->bold, align);
      // Text wider than its rectangle is set again at the size that fits.
      if (line.texture && r.w > 0 && static_cast<float>(line.w) > r.w) {
        px = static_cast<int>(static_cast<float>(px) * r.w / static_cast<float>(line.w));
        line = text_.Get(text->text, px, text->bold, align);
      }
      if (!line.texture) continue;
      const float w = static_cast<float>(line.w), h = static_cast<float>(line.h);
      const float x = align == 0 ? r.x : align == 2 ? r.x + r.w - w : r.x + (r.w - w) / 2;
      painter_.Texture(line.texture, {std::round(x), std::round(r.y + (r.h - h) / 2), w, h}, col);
    } else if (As<platform::MeshRenderer>(c)) {
      // A model: drawn once for the UI object that holds it, all of its meshes together.
      SceneObject* anchor = &object;
      while (anchor && !anchor->GetComponent<platform::UIRect>()) anchor = anchor->parent();
      if (anchor && modelsDrawn_.insert(anchor).second) DrawModel(*anchor, style);
    }
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) {
    SceneObject& child = object.child(i);
    if (!Visible(child) || child.GetComponent<platform::UICanvas>()) continue;
    DrawUI(child, canvas, style);
  }
}

void SceneDrawer::DrawModel(SceneObject& anchor, const UIStyle& style) {
  auto* rect = anchor.GetComponent<platform::UIRect>();
  if (!rect) return;
  const platform::Rect r = style.Apply(rect->ScreenRect());
  if (r.w <= 0 || r.h <= 0) return;

  // The meshes that belong to this anchor (none below a nearer UI rectangle).
  std::vector<platform::MeshRenderer*> meshes;
  for (platform::MeshRenderer* m : anchor.GetComponentsInChildren<platform::MeshRenderer>()) {
    if (!m->enabled()) continue;
    const SceneObject* a = &m->object();
    while (a && !a->GetComponent<platform::UIRect>()) a = a->parent();
    if (a == &anchor) meshes.push_back(m);
  }
  if (meshes.empty()) return;

  // Framing: the model's centre is the mean of its meshes' positions and its radius the farthest
  // corner; both are the same at any rotation about that centre, so a spinning model holds still.
  Vec3 centre{};
  for (auto* m : meshes) centre = centre + m->object().position();
  centre = centre * (1.0f / static_cast<float>(meshes.size()));
  std::vector<Face> faces;
  for (auto* m : meshes) {
    const Color base = m->material ? m->material->color : Color{0.8f, 0.8f, 0.8f, 1};
    const Color col = Multiply(base, m->tint);
    switch (m->mesh) {
      case MeshKind::Sphere:
      case MeshKind::Bomb:
      case MeshKind::Firework:
        SphereFaces(m->object(), m->size, centre, col, faces);
        break;
      default:
        BoxFaces(m->object(), m->size, centre, col, m->mesh == MeshKind::Block, faces);
        break;
    }
  }
  float radius = 0;
  for (const Face& f : faces)
    for (int i = 0; i < f.n; ++i)
      radius = std::max(radius, f.v[static_cast<std::size_t>(i)].Length());
  if (radius <= 1e-5f) return;

  // A perspective camera on the -z side, as in the world; `light` points to a light at the upper
  // left front.
  const float eye = 3.2f * radius;
  const float focal = 0.48f * std::min(r.w, r.h) * (eye - radius) / radius;
  const Vec2 cs = r.Center();
  const Vec3 light = Vec3{-0.45f, 0.7f, -0.55f}.Normalized();
  auto project = [&](Vec3 p) {
    const float d = std::max(p.z + eye, 1e-3f);
    return Vec2{cs.x + focal * p.x / d, cs.y + focal * p.y / d};
  };
  struct Drawn {
    float depth;
    const Face* face;
  };
  std::vector<Drawn> order;
  for (const Face& f : faces) {
    Vec3 mid{};
    for (int i = 0; i < f.n; ++i) mid = mid + f.v[static_cast<std::size_t>(i)];
    mid = mid * (1.0f / static_cast<float>(f.n));
    const Vec3 toFace = mid - Vec3{0, 0, -eye};
    if (Vec3::Dot(f.normal, toFace) >= 0) continue;  // facing away
    order.push_back({toFace.Length(), &f});
  }
  std::sort(order.begin(), order.end(),
            [](const Drawn& a, const Drawn& b) { return a.depth > b.depth; });

  painter_.Clip(&r);
  for (const Drawn& d : order) {
    const Face& f = *d.face;
    const float diffuse = std::max(0.0f, Vec3::Dot(f.normal, light));
    // Ambient plus diffuse; a face turned fully to the light goes a little towards white.
    const float k = 0.52f + 0.62f * diffuse;
    Color col = k <= 1 ? Scaled(f.color, k) : Mix(f.color, WithAlpha(kWhite, f.color.a), k - 1);
    col = style.Tint(col);
    std::array<Vec2, 4> pts;
    for (int i = 0; i < f.n; ++i)
      pts[static_cast<std::size_t>(i)] = project(f.v[static_cast<std::size_t>(i)]);
    const std::span<const Vec2> rim(pts.data(), static_cast<std::size_t>(f.n));
    if (!f.bevel) {
      painter_.Fill(Frame{}, rim, col);
      continue;
    }
    painter_.Fill(Frame{}, rim, Scaled(col, 0.72f));
    Vec2 mid{0, 0};
    for (Vec2 p : rim) mid = mid + p;
    mid = mid * (1.0f / static_cast<float>(rim.size()));
    std::array<Vec2, 4> inner;
    for (std::size_t i = 0; i < rim.size(); ++i) inner[i] = mid + (rim[i] - mid) * 0.8f;
    painter_.Fill(Frame{}, std::span<const Vec2>(inner.data(), rim.size()), col);
  }
  painter_.Clip(nullptr);
}

}  // namespace app
