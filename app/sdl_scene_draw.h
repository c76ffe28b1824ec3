// Draws the engine's current state: the backdrop, the world renderers through the main camera, the
// particle bursts, the debug rays and then the UI canvases with their 3D models. The window and the
// screenshots share this code; the caller sets the renderer's viewport to the play area, which has
// the engine's screen size in pixels.
#pragma once

#include <SDL.h>

#include <set>
#include <vector>

#include "app/sdl_painter.h"
#include "app/sdl_text.h"
#include "platform/math.h"

namespace platform {
class Camera;
class Component;
class Engine;
class MeshRenderer;
class ParticleBurst;
class SceneObject;
class SpriteRenderer;
class UICanvas;
}  // namespace platform

namespace app {

struct DrawOptions {
  bool rays = false;  // the debug rays (toggled by a key in the window)
};

class SceneDrawer {
 public:
  explicit SceneDrawer(SDL_Renderer* renderer);
  void Draw(platform::Engine& engine, const DrawOptions& options);

 private:
  // How a UI subtree is shown: group alpha, the disabled and pressed looks of the buttons above
  // it, and the pressed button's shrink as a scale about a point (screen = p * k + t).
  struct UIStyle {
    float alpha = 1;
    bool grey = false;
    float shade = 1;
    float k = 1;
    Vec2 t{0, 0};
    platform::Rect Apply(platform::Rect r) const;
    Color Tint(Color c) const;
  };

  void DrawBackdrop(platform::Engine& engine, const platform::Camera* camera);
  void CollectWorld(platform::SceneObject& object, bool underUI);
  void DrawMesh(const platform::Camera& camera, const platform::MeshRenderer& mesh);
  void DrawHalo(const platform::Camera& camera, const platform::MeshRenderer& mesh);
  void DrawSprite(const platform::Camera& camera, const platform::SpriteRenderer& sprite);
  void DrawBurst(platform::Engine& engine, const platform::Camera& camera,
                 const platform::ParticleBurst& burst);
  void DrawRays(platform::Engine& engine, const platform::Camera& camera);
  void DrawCanvas(platform::UICanvas& canvas);
  void DrawUI(platform::SceneObject& object, const platform::UICanvas& canvas, UIStyle style);
  void DrawModel(platform::SceneObject& anchor, const UIStyle& style);

  Painter painter_;
  TextCache text_;
  struct WorldItem {
    float z;
    platform::Component* component;
    bool halo = false;  // the glow around a lit cell, drawn after the cells beside it
  };
  std::vector<WorldItem> world_;
  std::set<const platform::SceneObject*> modelsDrawn_;
};

}  // namespace app
