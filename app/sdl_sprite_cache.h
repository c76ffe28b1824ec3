// Looks baked once per size, colour and sub-pixel position into pictures that are then copied:
// a block, a cell, an icon or a panel costs one copy a frame instead of its triangles. Pictures
// not used for a while are dropped.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <unordered_map>

#include "app/sdl_draw_list.h"
#include "app/sdl_raster.h"

namespace app {

class SpriteCache {
 public:
  SpriteCache(SDL_Renderer* renderer, Painter& painter) : renderer_(renderer), painter_(painter) {}
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;
  ~SpriteCache();

  // Draws a look item on a screen of w x h pixels from its picture, baking that first when it is
  // new. False (nothing drawn) when the look cannot be baked: its frame is turned.
  bool Draw(const DrawItem& item, int w, int h);
  // Drops pictures unused for a while; call once per drawn frame.
  void EndFrame();
  std::size_t size() const { return entries_.size(); }
  // Bytes of picture kept; EndFrame keeps this within the budget.
  std::size_t bytes() const { return bytes_; }
  // A dragged piece leaves a picture at every place it passes: beyond this many bytes the least
  // recently used pictures go first.
  static constexpr std::size_t kBudget = 24u << 20;

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::uint64_t used = 0;
    std::size_t bytes = 0;
    bool seen = false;  // a large look drawn once without a picture
  };
  void Drop(std::unordered_map<std::uint64_t, Entry>::iterator it);
  SDL_Texture* Bake(const DrawItem& item, int left, int top, int w, int h);

  SDL_Renderer* renderer_;
  Painter& painter_;
  Raster raster_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  std::uint64_t frame_ = 1;
  std::size_t bytes_ = 0;
};

}  // namespace app
