// A frame drawn without a window: an in-memory ARGB8888 surface with SDL's software renderer
// drawing into it, released in reverse order. The benchmarks and the drawer's tests draw into one.
#pragma once

#include <SDL.h>

namespace app {

class SoftwareTarget {
 public:
  // A null renderer() when SDL could not make the surface or the renderer (SDL_GetError says why).
  SoftwareTarget(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  }
  ~SoftwareTarget() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
  }
  SoftwareTarget(const SoftwareTarget&) = delete;
  SoftwareTarget& operator=(const SoftwareTarget&) = delete;

  SDL_Surface* surface() const { return surface_; }
  SDL_Renderer* renderer() const { return renderer_; }
  // The pixel at (x, y), origin top-left, as 0xAARRGGBB; (x, y) must lie on the surface.
  Uint32 At(int x, int y) const {
    return static_cast<const Uint32*>(surface_->pixels)[y * surface_->pitch / 4 + x];
  }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

}  // namespace app
