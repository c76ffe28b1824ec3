#include "app/sdl_sprite_cache.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// Frames a picture is kept after its last use.
constexpr std::uint64_t kKeepFrames = 300;
// Sub-pixel positions closer than this share a picture.
constexpr float kPositionSteps = 64;
// Sizes that differ by rounding alone (a world frame projected at another place) share one too.
constexpr float kSizeSteps = 64;
// The largest picture baked at first sight, in pixels; larger looks are baked once they are seen
// again unchanged, up to the largest of all.
constexpr float kLargest = 400 * 400;
constexpr float kLargestKept = 1080 * 1080;

float Quantised(float v, float steps = kPositionSteps) {
  return std::round(v * steps) / steps;
}

}  // namespace

SpriteCache::~SpriteCache() {
  for (auto& [key, entry] : entries_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
}

bool SpriteCache::Draw(const DrawItem& item, int w, int h) {
  const Frame& f = item.frame;
  if (std::fabs(f.ax.y) > 1e-4f || std::fabs(f.ay.x) > 1e-4f) return false;
  // The picture's box in screen pixels (origin bottom-left), with room for the feathered rim, cut
  // to the screen and to the item's clip.
  const float reach = item.look.Reach();
  const float hx = std::fabs(f.ax.x) * reach + 2, hy = std::fabs(f.ay.y) * reach + 2;
  float x0 = std::floor(f.c.x - hx), x1 = std::ceil(f.c.x + hx);
  float y0 = std::floor(f.c.y - hy), y1 = std::ceil(f.c.y + hy);
  x0 = std::max(x0, 0.0f);
  y0 = std::max(y0, 0.0f);
  x1 = std::min(x1, static_cast<float>(w));
  y1 = std::min(y1, static_cast<float>(h));
  if (item.clipped) {
    x0 = std::max(x0, std::floor(item.clip.x));
    y0 = std::max(y0, std::floor(item.clip.y));
    x1 = std::min(x1, std::ceil(item.clip.x + item.clip.w));
    y1 = std::min(y1, std::ceil(item.clip.y + item.clip.h));
  }
  if (x1 <= x0 || y1 <= y0) return true;
  // Large looks (a backdrop, a panel) cost more to bake than to draw once: one that moves or
  // changes is drawn as it is, one that stands still is baked the second time it is drawn, so
  // that drawing again the places around it (a bar filling on a panel) copies it.
  const bool large = (x1 - x0) * (y1 - y0) > kLargest;
  if ((x1 - x0) * (y1 - y0) > kLargestKept) return false;
  const int left = static_cast<int>(x0), top = h - static_cast<int>(y1);
  const int pw = static_cast<int>(x1 - x0), ph = static_cast<int>(y1 - y0);

  // Everything about the picture relative to its own corner.
  Hasher key;
  item.look.HashInto(key);
  key.Add(Quantised(f.c.x - x0)).Add(Quantised(f.c.y - y0)).Add(pw).Add(ph);
  for (float v : {f.ax.x, f.ax.y, f.ay.x, f.ay.y}) key.Add(Quantised(v, kSizeSteps));
  if (item.clipped)
    key.Add(Quantised(item.clip.x - x0))
        .Add(Quantised(item.clip.y - y0))
        .Add(Quantised(item.clip.w))
        .Add(Quantised(item.clip.h));
  Entry& entry = entries_[key.value()];
  if (large && !entry.seen) {
    entry.seen = true;
    entry.used = frame_;
    return false;
  }
  if (!entry.texture) {
    entry.texture = Bake(item, left, top, pw, ph);
    if (entry.texture) {
      entry.bytes = static_cast<std::size_t>(pw) * static_cast<std::size_t>(ph) * 4;
      bytes_ += entry.bytes;
    }
  }
  entry.used = frame_;
  if (!entry.texture) return false;
  painter_.Flush();
  const SDL_Rect dst{left, top, pw, ph};
  SDL_RenderCopy(renderer_, entry.texture, nullptr, &dst);
  return true;
}

SDL_Texture* SpriteCache::Bake(const DrawItem& item, int left, int top, int w, int h) {
  raster_.Reset(w, h);
  painter_.SetRaster(&raster_, left, top);
  if (item.clipped) painter_.Clip(&item.clip);
  DrawLook(painter_, item.frame, item.look);
  painter_.Flush();
  painter_.SetRaster(nullptr, 0, 0);
  bool opaque = false;
  SDL_Surface* surface = raster_.ToSurface(&opaque);
  if (!surface) return nullptr;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  return texture;
}

void SpriteCache::Drop(std::unordered_map<std::uint64_t, Entry>::iterator it) {
  if (it->second.texture) SDL_DestroyTexture(it->second.texture);
  bytes_ -= it->second.bytes;
  entries_.erase(it);
}

void SpriteCache::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    const auto here = it++;
    if (here->second.used + kKeepFrames < frame_) Drop(here);
  }
  if (bytes_ <= kBudget) return;
  // Over the budget: the pictures used longest ago go until it is met again.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> byAge;  // (last use, key)
  byAge.reserve(entries_.size());
  for (const auto& [key, entry] : entries_) byAge.emplace_back(entry.used, key);
  std::sort(byAge.begin(), byAge.end());
  for (const auto& [used, key] : byAge) {
    if (bytes_ <= kBudget) break;
    Drop(entries_.find(key));
  }
}

}  // namespace app
