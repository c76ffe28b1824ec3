// Draws the engine's current state: the backdrop, the world renderers through the main camera, the
// particle bursts, the debug rays and then the UI canvases with their 3D models. The window and the
// screenshots share this code; the caller sets the renderer's viewport to the play area, which has
// the engine's screen size in pixels.
//
// A frame is first listed (Prepare), which is cheap and tells by its hash whether the picture
// changed at all, and then drawn (Render): looks come from pictures baked once, and the beginning
// of the list that stayed the same over the last frames is kept in layers drawn once and copied.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "app/sdl_draw_list.h"
#include "app/sdl_painter.h"
#include "app/sdl_sprite_cache.h"
#include "app/sdl_text.h"

namespace platform {
class Camera;
class Component;
class Engine;
}  // namespace platform

namespace app {

struct DrawOptions {
  bool rays = false;  // the debug rays (toggled by a key in the window)
};

class SceneDrawer {
 public:
  explicit SceneDrawer(SDL_Renderer* renderer);
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;
  ~SceneDrawer();

  // Lists the frame and returns its hash: frames with equal hashes look the same.
  std::uint64_t Prepare(platform::Engine& engine, const DrawOptions& options);
  // Draws the frame listed last; the engine must not have stepped in between.
  void Render();
  void Draw(platform::Engine& engine, const DrawOptions& options) {
    Prepare(engine, options);
    Render();
  }

 private:
  struct WorldItem {
    float z;
    platform::Component* component;
    bool halo = false;  // the glow around a lit box, drawn after the boxes beside it
  };
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };
  // A picture of the first `hashes.size()` items of a list.
  struct Layer {
    std::unique_ptr<SDL_Texture, TextureDeleter> texture;
    std::vector<std::uint64_t> hashes;
  };

  void CollectWorld(platform::SceneObject& object, bool underUI);
  void AddWorld(const WorldItem& item);
  void DrawRange(std::size_t from, std::size_t to);
  void DrawOne(const DrawItem& item);
  bool EnsureLayer(Layer& layer);
  void ToLayer(Layer& layer, std::size_t from, std::size_t to);
  std::size_t Matching(const std::vector<std::uint64_t>& hashes) const;

  SDL_Renderer* renderer_;
  Painter painter_;
  TextCache text_;
  SpriteCache sprites_;
  platform::Engine* engine_ = nullptr;
  platform::Camera* camera_ = nullptr;
  int width_ = 0, height_ = 0;
  std::vector<WorldItem> world_;
  std::vector<DrawItem> items_;
  std::vector<std::uint64_t> previous_;  // the hashes of the last frame drawn
  std::deque<std::size_t> unchanged_;    // per recent frame: how many items led unchanged
  Layer deep_, shallow_;
};

}  // namespace app
