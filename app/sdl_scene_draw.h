// Draws the engine's current state: the backdrop, the world renderers through the main camera, the
// particle bursts, the debug rays and then the UI canvases with their 3D models. The window and the
// screenshots share this code; the caller sets the renderer's viewport to the play area, which has
// the engine's screen size in pixels.
//
// A frame is first listed (Prepare), which is cheap and tells by its hash whether the picture
// changed at all, and then drawn (Render): looks come from pictures baked once, and the last
// picture is kept, so a frame draws again only the places where items came, went or moved.
#pragma once

#include <SDL.h>

#include <cstdint>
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
  // A drawer that draws one frame only (a screenshot) keeps no pictures: it draws straight into
  // the renderer's target, saving the full-screen layers it would fill and then copy once.
  explicit SceneDrawer(SDL_Renderer* renderer, bool keepPictures = true);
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
  // The renderer's output keeps its pixels from one frame to the next (SDL's software renderer
  // drawing into a window's own surface): a frame is then drawn over the last one right there,
  // without a picture of its own to fill and copy whole. Forget says that the output lost them
  // (a new surface, another target in between): the next frame is drawn whole.
  void DrawOverOutput(bool on) {
    drawOver_ = on;
    canvasValid_ = false;
  }
  void Forget() { canvasValid_ = false; }
  // What the last Render changed on the output: all of it, or only these places (viewport
  // pixels, y down), which may be none.
  bool changedWhole() const { return changedWhole_; }
  const std::vector<SDL_Rect>& changed() const { return changed_; }

 private:
  struct WorldItem {
    float z;
    platform::Component* component;
    bool halo = false;  // the glow around a lit box, drawn after the boxes beside it
  };
  struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  };

  void CollectWorld(platform::SceneObject& object, bool underUI);
  void AddWorld(const WorldItem& item);
  void DrawRange(std::size_t from, std::size_t to);
  void DrawOne(const DrawItem& item);
  // The pixels an item can touch (renderer pixels, y down), cut to the screen.
  SDL_Rect Bounds(const DrawItem& item) const;
  bool EnsureCanvas();
  // The picture of the list's first `count` items, drawn again when they changed.
  bool EnsureBase(std::size_t count);
  // The places to draw again, or false when the whole frame must be.
  bool Damage(std::vector<SDL_Rect>& out) const;

  SDL_Renderer* renderer_;
  bool keepPictures_;
  bool drawOver_ = false;
  int overW_ = 0, overH_ = 0;  // the size of the frame last drawn over the output
  bool changedWhole_ = true;
  std::vector<SDL_Rect> changed_;
  Painter painter_;
  TextCache text_;
  SpriteCache sprites_;
  platform::Engine* engine_ = nullptr;
  platform::Camera* camera_ = nullptr;
  int width_ = 0, height_ = 0;
  std::vector<WorldItem> world_;
  std::vector<DrawItem> items_;
  std::vector<SDL_Rect> bounds_;  // per item of the list
  // The last frame drawn (on the output itself when drawing over it), and its items' hashes and
  // bounds; an empty canvas holds nothing yet.
  std::unique_ptr<SDL_Texture, TextureDeleter> canvas_;
  bool canvasValid_ = false;
  std::vector<std::uint64_t> previous_;
  std::vector<SDL_Rect> previousBounds_;
  // The large looks the list starts with (the backdrop, the board's panel), kept apart so that
  // drawing part of a frame again copies them instead of filling their triangles.
  std::unique_ptr<SDL_Texture, TextureDeleter> base_;
  std::vector<std::uint64_t> baseHashes_;
};

}  // namespace app
