/*
 * Draws the meshes below a UI rectangle as flat-shaded polygons, without a depth buffer. DrawModel
 * collects the meshes, turns each into faces around a common centre, fits a camera to their
 * radius, drops the faces turned away and paints the rest from far to near. ModelHash walks the
 * same meshes through ModelMeshes and mixes in the style, rectangle, transforms and colours, so a
 * new input to the drawing has to be added there too.
 */
#include "app/sdl_model_draw.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace app {

namespace {

using platform::MeshKind;
using platform::SceneObject;
using platform::Vec3;

constexpr float kPi = 3.14159265358979f;
constexpr Color kWhite{1, 1, 1, 1};

Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

struct Face {
  std::array<Vec3, 4> v;  // relative to the model's centre; three or four used
  int n = 4;
  Vec3 normal;
  Color color;
  bool bevel = false;  // a game block's face: a darker rim around a lighter middle
};

// Appends the six sides of a box. Corners go through the object's full transform and are then made
// relative to origin, while normals are only rotated, since a direction must not pick up the
// position.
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

// Appends a sphere as 8 x 14 = 112 flat quads, stretched by size. Ring 0 is the top pole and ring
// 8 the bottom one; in the rings touching a pole two corners coincide, so those quads are really
// triangles, still stored with four corners.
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
      // The sum of the four unit corners points out through the quad's middle; normalising makes
      // dividing by four unnecessary.
      f.normal = rot.Rotate(mid.Normalized()).Normalized();
      f.color = col;
      out.push_back(f);
    }
  }
}

// The meshes that belong to this anchor (none below a nearer UI rectangle).
std::vector<platform::MeshRenderer*> ModelMeshes(SceneObject& anchor) {
  std::vector<platform::MeshRenderer*> meshes;
  for (platform::MeshRenderer* m : anchor.GetComponentsInChildren<platform::MeshRenderer>()) {
    if (!m->enabled()) continue;
    // Climbs to the nearest object with a UIRect, starting at the mesh's own. A mesh under a
    // nested rectangle stops there and is left out, and so is one that reaches the root without
    // finding any.
    const SceneObject* a = &m->object();
    while (a && !a->GetComponent<platform::UIRect>()) a = a->parent();
    if (a == &anchor) meshes.push_back(m);
  }
  return meshes;
}

}  // namespace

std::uint64_t ModelHash(SceneObject& anchor, const UIStyle& style) {
  Hasher h;
  auto* rect = anchor.GetComponent<platform::UIRect>();
  // No rectangle means nothing is drawn, and the hash is a plain 0.
  if (!rect) return 0;
  const platform::Rect r = style.Apply(rect->ScreenRect());
  h.Add(r.x).Add(r.y).Add(r.w).Add(r.h);
  h.Add(style.alpha).Add(style.grey).Add(style.shade);
  for (const platform::MeshRenderer* m : ModelMeshes(anchor)) {
    const SceneObject& o = m->object();
    const platform::Quat q = o.rotation();
    const Vec3 p = o.position(), s = o.lossyScale();
    h.Add(p.x).Add(p.y).Add(p.z).Add(q.x).Add(q.y).Add(q.z).Add(q.w).Add(s.x).Add(s.y).Add(s.z);
    h.Add(m->size.x).Add(m->size.y).Add(m->size.z).Add(static_cast<int>(m->mesh));
    h.Add(static_cast<int>(m->relief)).Add(m->tint);
    if (m->material) h.Add(m->material->color);
  }
  return h.value();
}

void DrawModel(Painter& painter, SceneObject& anchor, const UIStyle& style) {
  auto* rect = anchor.GetComponent<platform::UIRect>();
  if (!rect) return;
  const platform::Rect r = style.Apply(rect->ScreenRect());
  if (r.w <= 0 || r.h <= 0) return;

  const std::vector<platform::MeshRenderer*> meshes = ModelMeshes(anchor);
  if (meshes.empty()) return;

  // Framing: the model's centre is the mean of its meshes' positions and its radius the farthest
  // corner; both are the same at any rotation about that centre, so a spinning model holds still.
  Vec3 centre{};
  for (auto* m : meshes) centre = centre + m->object().position();
  // The mesh list is known not to be empty here, so the division is valid.
  centre = centre * (1.0f / static_cast<float>(meshes.size()));
  std::vector<Face> faces;
  for (auto* m : meshes) {
    const Color base = m->material ? m->material->color : Color{0.8f, 0.8f, 0.8f, 1};
    const Color col = Multiply(base, m->tint);
    switch (m->mesh) {
      case MeshKind::Sphere:
      case MeshKind::Picture:
        SphereFaces(m->object(), m->size, centre, col, faces);
        break;
      // Every other kind is drawn as a box, and only a raised RoundedBox gets the bevel.
      default:
        BoxFaces(m->object(), m->size, centre, col,
                 m->mesh == MeshKind::RoundedBox && m->relief == platform::Relief::Raised, faces);
        break;
    }
  }
  float radius = 0;
  for (const Face& f : faces)
    for (int i = 0; i < f.n; ++i)
      radius = std::max(radius, f.v[static_cast<std::size_t>(i)].Length());
  // A model shrunk to a point shows nothing, and the focal length below divides by the radius.
  if (radius <= 1e-5f) return;

  // A perspective camera on the -z side, as in the world; `light` points to a light at the upper
  // left front.
  const float eye = 3.2f * radius;
  // A corner is at most one radius off the axis and at least 2.2 radii from the eye, so it lands
  // within 0.48 of the shorter side from the centre. In a 200 x 100 rectangle focal is 105.6 and
  // the offset at most 48, inside the half height of 50.
  const float focal = 0.48f * std::min(r.w, r.h) * (eye - radius) / radius;
  const Vec2 cs = r.Center();
  const Vec3 light = Vec3{-0.45f, 0.7f, -0.55f}.Normalized();
  auto project = [&](Vec3 p) {
    // Depth is at least 2.2 radii, so this floor only matters for tiny models.
    const float d = std::max(p.z + eye, 1e-3f);
    return Vec2{cs.x + focal * p.x / d, cs.y + focal * p.y / d};
  };
  struct Drawn {
    float depth;
    const Face* face;
  };
  // The entries point into faces, which must not grow from here on.
  std::vector<Drawn> order;
  for (const Face& f : faces) {
    Vec3 mid{};
    for (int i = 0; i < f.n; ++i) mid = mid + f.v[static_cast<std::size_t>(i)];
    mid = mid * (1.0f / static_cast<float>(f.n));
    // The test uses the line from the eye to the face, not the z axis, because under perspective a
    // side face can be visible or hidden depending on where it sits.
    const Vec3 toFace = mid - Vec3{0, 0, -eye};
    if (Vec3::Dot(f.normal, toFace) >= 0) continue;  // facing away
    order.push_back({toFace.Length(), &f});
  }
  // Nearer faces must come later, as they cover the farther ones simply by being painted over
  // them.
  std::sort(order.begin(), order.end(),
            [](const Drawn& a, const Drawn& b) { return a.depth > b.depth; });

  painter.Clip(&r);
  for (const Drawn& d : order) {
    const Face& f = *d.face;
    const float diffuse = std::max(0.0f, Vec3::Dot(f.normal, light));
    // Ambient plus diffuse; a face turned fully to the light goes a little towards white.
    const float k = 0.52f + 0.62f * diffuse;
    // k runs from 0.52 in shadow to 1.14 facing the light. A face towards the viewer has a diffuse
    // of about 0.55, giving k of about 0.86, a plain darkening; above 1 the excess, at most 0.14,
    // is the share of white. White takes the face's alpha so that mixing leaves the opacity alone.
    Color col = k <= 1 ? Scaled(f.color, k) : Mix(f.color, WithAlpha(kWhite, f.color.a), k - 1);
    col = style.Tint(col);
    std::array<Vec2, 4> pts;
    for (int i = 0; i < f.n; ++i)
      pts[static_cast<std::size_t>(i)] = project(f.v[static_cast<std::size_t>(i)]);
    const std::span<const Vec2> rim(pts.data(), static_cast<std::size_t>(f.n));
    if (!f.bevel) {
      painter.Fill(Frame{}, rim, col);
      continue;
    }
    // The whole face is filled dark first, then a copy shrunk to 0.8 about its middle goes on top:
    // a corner 50 pixels from the middle moves to 40, and the strip between stays dark as the rim.
    painter.Fill(Frame{}, rim, Scaled(col, 0.72f));
    Vec2 mid{0, 0};
    for (Vec2 p : rim) mid = mid + p;
    mid = mid * (1.0f / static_cast<float>(rim.size()));
    std::array<Vec2, 4> inner;
    for (std::size_t i = 0; i < rim.size(); ++i) inner[i] = mid + (rim[i] - mid) * 0.8f;
    painter.Fill(Frame{}, std::span<const Vec2>(inner.data(), rim.size()), col);
  }
  // Clip flushes the queued triangles before changing the clip, so the faces are still cut to the
  // rectangle.
  painter.Clip(nullptr);
}

}  // namespace app
