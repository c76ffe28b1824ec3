// Render data: what the front end draws, and nothing about how. World renderers sit on scene
// objects and are drawn by depth through the main camera; materials are shared, so recolouring a
// material recolours everything drawn with it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

struct Material {
  std::string name;
  Color color;
};
using MaterialPtr = std::shared_ptr<Material>;
inline MaterialPtr MakeMaterial(std::string name, Color color) {
  return std::make_shared<Material>(Material{std::move(name), color});
}

// A colour derived from a renderer's colour: mixed towards a fixed colour, then scaled, then mixed
// towards white; the alpha is the renderer's times `alpha`.
struct Tone {
  Color fixed{0, 0, 0, 1};
  float toFixed = 0;  // 0 keeps the renderer's colour, 1 is the fixed colour
  float scale = 1;
  float toWhite = 0;
  float alpha = 1;
  static Tone Fixed(Color c, float alpha = 1) { return {c, 1, 1, 0, alpha}; }
  static Tone Shade(float scale) { return {{0, 0, 0, 1}, 0, scale, 0, 1}; }
  static Tone Light(float toWhite, float alpha = 1) { return {{0, 0, 0, 1}, 0, 1, toWhite, alpha}; }
  Color Of(Color base) const;
};

// One filled shape of a vector picture, in the picture's local square from -1 to 1 (y up).
struct PictureShape {
  enum class Kind {
    Polygon,      // `points`, star-shaped around their mean
    RoundedRect,  // the box `points[0]`..`points[1]`, corners rounded by `radius` (fractions of
                  // the box's half sides)
    Rect,         // the box `points[0]`..`points[1]`
    Circle,       // centre `points[0]`, radius `size`
    Ball,         // a lit ball: centre `points[0]`, radius `size`, highlight at its upper left
    Star,         // an eight-pointed sparkle: centre `points[0]`, outer radius `size`
    Line,         // from `points[0]` to `points[1]`, `size` wide
  };
  enum class Fill { Solid, Vertical, Radial };
  Kind kind = Kind::Polygon;
  std::vector<Vec2> points;
  float size = 1;
  Vec2 radius{0, 0};
  Fill fill = Fill::Solid;
  Tone tone;   // solid colour; the bottom of a vertical fill; the centre of a radial one
  Tone toneB;  // the top of a vertical fill; the rim of a radial one
  // Radial fill: the centre, in the shape's own box for a RoundedRect or Rect and in the
  // picture's square otherwise, and the distance at which `toneB` is reached.
  Vec2 centre{};
  float reach = 1;
};

// A flat picture drawn from filled shapes in the order given; scene data defines the pictures.
struct Picture {
  std::string name;
  std::vector<PictureShape> shapes;
};
using PicturePtr = std::shared_ptr<const Picture>;

// The look of a world renderer's mesh.
enum class MeshKind {
  Box,         // a plain box, lit from above
  Quad,        // a flat rectangle
  Sphere,      // a lit ball
  RoundedBox,  // a box with rounded corners and a relief, see `Relief`
  Picture,     // a flat vector picture, see `Picture`
};

// The relief of a RoundedBox: a bevelled block standing out with a shadow, or a shallow dent.
enum class Relief { Raised, Inset };

// Draws a mesh of `size` local units centred on the object, with a shared material.
class MeshRenderer : public Component {
 public:
  MaterialPtr material;
  MeshKind mesh = MeshKind::Box;
  Relief relief = Relief::Raised;
  PicturePtr picture;  // for MeshKind::Picture
  // The lit state of a RoundedBox: a bright face with a light rim and a soft halo around it.
  bool lit = false;
  Vec3 size{1, 1, 1};
  Color tint{1, 1, 1, 1};  // multiplied with the material colour
  std::string_view Kind() const override { return "MeshRenderer"; }
  void Describe(JsonWriter& out) const override;
};

enum class SpriteKind { Rect, RoundedRect, Circle, VerticalGradient, RadialGlow };

// A flat coloured sprite in the world (backdrops, glows).
class SpriteRenderer : public Component {
 public:
  Color color;
  SpriteKind sprite = SpriteKind::Rect;
  Vec2 size{1, 1};
  std::string_view Kind() const override { return "SpriteRenderer"; }
  void Describe(JsonWriter& out) const override;
};

// Named boolean parameters that drive visual states: scene data binds a parameter to what it
// changes (a renderer's lit state, say), and game code sets the parameter by name.
class Animator : public Component {
 public:
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const {
    auto it = bools_.find(std::string(name));
    return it != bools_.end() && it->second;
  }
  std::string_view Kind() const override { return "Animator"; }
  void Describe(JsonWriter& out) const override;
  // Calls `apply` with the parameter's value now and at every change of it.
  void Bind(std::string name, std::function<void(bool)> apply);

 private:
  std::map<std::string, bool> bools_;
  std::multimap<std::string, std::function<void(bool)>> bindings_;
};

// A one-shot burst of particles, drawn by the front end from its start time on; scene data adds
// one where something is blasted. It removes nothing by itself.
class ParticleBurst : public Component {
 public:
  Color color;
  int count = 12;
  float duration = 0.5f;  // seconds of game time
  float speed = 3.0f;     // world units per second
  double startTime = 0;   // set on creation
  std::string_view Kind() const override { return "ParticleBurst"; }

 protected:
  void Awake() override;
};

// Scene-wide render settings, kept by the engine.
struct RenderSettings {
  bool fog = true;
  Color fogColor{0.1f, 0.1f, 0.2f, 1};
};

}  // namespace platform

// A MeshRenderer below a UI object (an object with a UIRect, see ui.h) is a 3D model shown inside
// that UI rectangle with a perspective projection (for example the store's item preview); all
// other MeshRenderers are world objects drawn through the main camera.
