// Render data: what the front end draws, and nothing about how. World renderers sit on scene
// objects and are drawn by depth through the main camera; materials are shared, so recolouring a
// material recolours everything drawn with it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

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

// The look of a world renderer's mesh.
enum class MeshKind {
  Block,     // a rounded game block with light and shade
  Cell,      // an empty grid cell (a flat rounded square)
  Cube,      // a plain box
  Quad,      // a flat rectangle
  Sphere,    // a ball
  Firework,  // a firework piece
  Bomb,      // a bomb piece
};

// Draws a mesh of `size` local units centred on the object, with a shared material.
class MeshRenderer : public Component {
 public:
  MaterialPtr material;
  MeshKind mesh = MeshKind::Cube;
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

// Named boolean parameters that drive a visual state (for example a grid cell's "Over" glow).
class Animator : public Component {
 public:
  void SetBool(std::string_view name, bool value) { bools_[std::string(name)] = value; }
  bool GetBool(std::string_view name) const {
    auto it = bools_.find(std::string(name));
    return it != bools_.end() && it->second;
  }
  std::string_view Kind() const override { return "Animator"; }
  void Describe(JsonWriter& out) const override;

 private:
  std::map<std::string, bool> bools_;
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
