#include "app/sdl_scene_draw.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "app/sdl_model_draw.h"
#include "app/sdl_raster.h"
#include "app/sdl_ui_draw.h"
#include "app/sdl_world_draw.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/math.h"
#include "platform/render.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace app {

namespace {

using platform::Component;
using platform::SceneObject;

// Damage beyond this share of the screen draws the whole frame, and more separate places than
// this are joined into one.
constexpr double kMostDamage = 0.6;
constexpr std::size_t kMostPlaces = 8;
// Pixels added around every item's bounds, for the feathered rims and rounding.
constexpr float kMargin = 3;
// Items larger than this many pixels at the start of the list go into the base picture.
constexpr int kLargeItem = 400 * 400;

SDL_Rect Joined(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect r;
  SDL_UnionRect(&a, &b, &r);
  return r;
}

bool Empty(const SDL_Rect& r) {
  return r.w <= 0 || r.h <= 0;
}

bool Visible(const SceneObject& o) {
  return !o.destroyed() && o.activeSelf();
}

template <class T>
T* As(Component& c) {
  return dynamic_cast<T*>(&c);
}

std::uint64_t LookHash(const DrawItem& item) {
  Hasher h;
  item.look.HashInto(h);
  h.Add(item.frame.c).Add(item.frame.ax).Add(item.frame.ay).Add(item.clipped);
  if (item.clipped) h.Add(item.clip.x).Add(item.clip.y).Add(item.clip.w).Add(item.clip.h);
  return h.value();
}

// Whether an item paints every pixel of a w x h screen opaque, so that nothing drawn before it
// shows: an unclipped, upright rectangle over the whole screen in a solid or vertical paint whose
// alpha rounds to 255 everywhere.
bool CoversScreen(const DrawItem& item, int w, int h) {
  if (item.kind != DrawItem::Kind::Look || item.clipped || item.look.kind != LookKind::Rect)
    return false;
  const Paint& paint = item.look.paint;
  if (paint.kind == Paint::Kind::Radial || ChannelByte(paint.a.a) != 255 ||
      (paint.kind == Paint::Kind::Vertical && ChannelByte(paint.b.a) != 255))
    return false;
  const Frame& f = item.frame;
  if (f.ax.y != 0 || f.ay.x != 0) return false;
  const float hw = std::fabs(f.ax.x), hh = std::fabs(f.ay.y);
  return f.c.x - hw <= 0 && f.c.x + hw >= static_cast<float>(w) && f.c.y - hh <= 0 &&
         f.c.y + hh >= static_cast<float>(h);
}

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, bool keepPictures)
    : renderer_(renderer),
      keepPictures_(keepPictures),
      painter_(renderer, 1),
      text_(renderer),
      sprites_(renderer, painter_) {}

SceneDrawer::~SceneDrawer() = default;

std::uint64_t SceneDrawer::Prepare(platform::Engine& engine, const DrawOptions& options) {
  engine_ = &engine;
  camera_ = engine.mainCamera();
  width_ = engine.screenWidth();
  height_ = engine.screenHeight();
  items_.clear();
  items_.push_back(BackdropItem(engine, camera_));

  world_.clear();
  std::vector<platform::UICanvas*> canvases;
  for (std::size_t i = 0; i < engine.scene().rootCount(); ++i) {
    SceneObject& root = engine.scene().root(i);
    if (!Visible(root)) continue;
    CollectWorld(root, false);
    for (platform::UICanvas* c : root.GetComponentsInChildren<platform::UICanvas>())
      if (c->enabled()) canvases.push_back(c);
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](auto* a, auto* b) { return a->sortOrder < b->sortOrder; });
  UIContext ui{text_, items_, {}};
  if (camera_) {
    // Far to near; equal depths keep scene order. Canvases standing in the world are drawn
    // between the world items around them.
    std::stable_sort(world_.begin(), world_.end(),
                     [](const WorldItem& a, const WorldItem& b) { return a.z > b.z; });
    std::vector<platform::UICanvas*> inWorld;
    for (platform::UICanvas* c : canvases)
      if (c->inWorld) inWorld.push_back(c);
    std::stable_sort(inWorld.begin(), inWorld.end(),
                     [](auto* a, auto* b) { return a->planeDepth > b->planeDepth; });
    std::size_t next = 0;
    for (const WorldItem& item : world_) {
      while (next < inWorld.size() && inWorld[next]->planeDepth > item.z)
        CanvasItems(*inWorld[next++], ui);
      AddWorld(item);
    }
    while (next < inWorld.size()) CanvasItems(*inWorld[next++], ui);
    if (options.rays) {
      DrawItem rays;
      rays.kind = DrawItem::Kind::Rays;
      rays.hash = RaysHash(engine, *camera_);
      items_.push_back(rays);
    }
  }
  for (platform::UICanvas* canvas : canvases)
    if (!canvas->inWorld || !camera_) CanvasItems(*canvas, ui);

  Hasher frame;
  frame.Add(width_).Add(height_);
  for (DrawItem& item : items_) {
    if (item.kind == DrawItem::Kind::Look) item.hash = LookHash(item);
    frame.Add(item.hash);
  }
  return frame.value();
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
        // Just nearer than the boxes, so neighbours drawn later do not cut the glow off.
        if (mesh->lit && mesh->mesh == platform::MeshKind::RoundedBox)
          world_.push_back({z - 0.001f, &c, true});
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

void SceneDrawer::AddWorld(const WorldItem& item) {
  if (auto* mesh = As<platform::MeshRenderer>(*item.component)) {
    MeshItems(*camera_, *mesh, item.halo, items_);
  } else if (auto* sprite = As<platform::SpriteRenderer>(*item.component)) {
    SpriteItems(*camera_, *sprite, items_);
  } else if (auto* burst = As<platform::ParticleBurst>(*item.component)) {
    DrawItem d;
    d.kind = DrawItem::Kind::Burst;
    d.burst = burst;
    d.hash = BurstHash(*engine_, *camera_, *burst);
    if (d.hash != 0) items_.push_back(d);
  }
}

SDL_Rect SceneDrawer::Bounds(const DrawItem& item) const {
  const SDL_Rect screen{0, 0, width_, height_};
  // A rectangle in screen units (y up) as renderer pixels, grown to whole pixels.
  auto pixels = [&](float x0, float y0, float x1, float y1) {
    const int left = static_cast<int>(std::floor(x0 - kMargin));
    const int right = static_cast<int>(std::ceil(x1 + kMargin));
    const int top = static_cast<int>(std::floor(static_cast<float>(height_) - y1 - kMargin));
    const int bottom = static_cast<int>(std::ceil(static_cast<float>(height_) - y0 + kMargin));
    SDL_Rect r{left, top, right - left, bottom - top}, cut{};
    return SDL_IntersectRect(&r, &screen, &cut) ? cut : SDL_Rect{0, 0, 0, 0};
  };
  switch (item.kind) {
    case DrawItem::Kind::Look: {
      const Frame& f = item.frame;
      const float reach = item.look.Reach();
      const float hx = (std::fabs(f.ax.x) + std::fabs(f.ay.x)) * reach;
      const float hy = (std::fabs(f.ax.y) + std::fabs(f.ay.y)) * reach;
      float x0 = f.c.x - hx, x1 = f.c.x + hx, y0 = f.c.y - hy, y1 = f.c.y + hy;
      if (item.clipped) {
        x0 = std::max(x0, item.clip.x);
        y0 = std::max(y0, item.clip.y);
        x1 = std::min(x1, item.clip.x + item.clip.w);
        y1 = std::min(y1, item.clip.y + item.clip.h);
        if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
      }
      return pixels(x0, y0, x1, y1);
    }
    case DrawItem::Kind::Texture:
      return pixels(item.dst.x, item.dst.y, item.dst.x + item.dst.w, item.dst.y + item.dst.h);
    case DrawItem::Kind::Model:
      if (auto* rect = item.anchor ? item.anchor->GetComponent<platform::UIRect>() : nullptr) {
        const platform::Rect r = item.style.Apply(rect->ScreenRect());
        return pixels(r.x, r.y, r.x + r.w, r.y + r.h);
      }
      return {0, 0, 0, 0};
    case DrawItem::Kind::Burst:
      if (camera_ && item.burst) {
        // The farthest a particle flies (its speed at most 1.55 times the burst's, its path
        // slowing to 0.55 of speed times duration) plus its size, or the flash where it starts.
        const platform::ParticleBurst& burst = *item.burst;
        const platform::Vec3 origin = burst.object().position();
        const platform::Vec3 c = camera_->WorldToScreenPoint(origin);
        const platform::Vec3 u = camera_->WorldToScreenPoint(origin + platform::Vec3{1, 0, 0});
        const float ppu = std::hypot(u.x - c.x, u.y - c.y);
        const float fly = std::fabs(burst.speed * burst.duration) * 0.55f * 1.55f + 0.14f;
        const float flash = 0.65f * std::fabs(burst.object().lossyScale().x);
        const float r = ppu * std::max(fly, flash) * 1.1f + 2;
        return pixels(c.x - r, c.y - r, c.x + r, c.y + r);
      }
      break;
    case DrawItem::Kind::Rays:
      break;
  }
  return screen;
}

bool SceneDrawer::Damage(std::vector<SDL_Rect>& out) const {
  out.clear();
  if (!canvasValid_) return false;
  // Items are matched by hash (equal hashes draw equal pixels): those of the last frame that are
  // gone and those that are new mark their places. The items both frames share must keep their
  // order, or what lies above what changes everywhere.
  std::unordered_map<std::uint64_t, int> count;
  for (std::uint64_t h : previous_) ++count[h];
  std::vector<bool> isNew(items_.size());
  for (std::size_t i = 0; i < items_.size(); ++i) {
    auto it = count.find(items_[i].hash);
    if (it == count.end() || it->second == 0) {
      isNew[i] = true;
    } else {
      --it->second;
    }
  }
  // What is left in `count` is gone; the shared items, in the last frame's order, must be the
  // new list's shared items in its order.
  std::size_t next = 0;
  auto nextShared = [&]() -> const DrawItem* {
    while (next < items_.size() && isNew[next]) ++next;
    return next < items_.size() ? &items_[next++] : nullptr;
  };
  for (std::size_t i = 0; i < previous_.size(); ++i) {
    auto it = count.find(previous_[i]);
    if (it != count.end() && it->second > 0) {
      --it->second;
      out.push_back(previousBounds_[i]);
      continue;
    }
    const DrawItem* shared = nextShared();
    if (!shared || shared->hash != previous_[i]) return false;
  }
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (isNew[i]) out.push_back(bounds_[i]);
  std::erase_if(out, Empty);

  // Overlapping places joined, and too many joined into one.
  for (bool joined = true; joined;) {
    joined = false;
    for (std::size_t i = 0; i < out.size() && !joined; ++i)
      for (std::size_t j = i + 1; j < out.size(); ++j)
        if (SDL_HasIntersection(&out[i], &out[j])) {
          out[i] = Joined(out[i], out[j]);
          out.erase(out.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
          break;
        }
  }
  if (out.size() > kMostPlaces) {
    SDL_Rect all = out[0];
    for (const SDL_Rect& r : out) all = Joined(all, r);
    out.assign(1, all);
  }
  double area = 0;
  for (const SDL_Rect& r : out) area += double{1} * r.w * r.h;
  return area <= kMostDamage * width_ * height_;
}

void SceneDrawer::Render() {
  if (!engine_) return;
  painter_.SetHeight(height_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  const std::size_t n = items_.size();
  bounds_.resize(n);
  for (std::size_t i = 0; i < n; ++i) bounds_[i] = Bounds(items_[i]);

  if (drawOver_ && (overW_ != width_ || overH_ != height_)) {
    canvasValid_ = false;
    overW_ = width_;
    overH_ = height_;
  }
  changedWhole_ = true;
  changed_.clear();
  if (!keepPictures_ || (!drawOver_ && !EnsureCanvas())) {
    // No pictures kept by this drawer or on this renderer: every frame drawn whole, from the last
    // item that hides everything before it.
    std::size_t from = n;
    while (from > 0 && !CoversScreen(items_[from - 1], width_, height_)) --from;
    DrawRange(from > 0 ? from - 1 : 0, n);
    painter_.Flush();
  } else {
    std::vector<SDL_Rect>& damage = changed_;
    const bool partial = Damage(damage);
    // Drawn over the output, only the damage changed it; copied from the canvas, all of it.
    changedWhole_ = !partial || !drawOver_;
    if (!partial) damage.clear();
    std::size_t large = 0;
    while (large < n && items_[large].kind == DrawItem::Kind::Look &&
           bounds_[large].w * bounds_[large].h > kLargeItem)
      ++large;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_Rect viewport;
    SDL_RenderGetViewport(renderer_, &viewport);
    const std::size_t from = large > 0 && EnsureBase(large) ? large : 0;
    // Drawn on the canvas, or straight over the output's last frame inside the caller's viewport.
    SDL_SetRenderTarget(renderer_, drawOver_ ? target : canvas_.get());
    SDL_RenderSetViewport(renderer_, drawOver_ ? &viewport : nullptr);
    if (!partial) {
      if (from > 0) {
        SDL_RenderCopy(renderer_, base_.get(), nullptr, nullptr);
      } else {
        // Opaque black over the viewport alone (a clear would take the whole target).
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, nullptr);
      }
      DrawRange(from, n);
    } else {
      for (const SDL_Rect& place : damage) {
        painter_.Bound(&place);
        if (from > 0) SDL_RenderCopy(renderer_, base_.get(), &place, &place);
        for (std::size_t i = from; i < n; ++i)
          if (SDL_HasIntersection(&bounds_[i], &place)) DrawOne(items_[i]);
      }
      painter_.Bound(nullptr);
    }
    painter_.Flush();
    if (!drawOver_) {
      SDL_SetRenderTarget(renderer_, target);
      SDL_RenderSetViewport(renderer_, &viewport);
      SDL_RenderCopy(renderer_, canvas_.get(), nullptr, nullptr);
    }
    canvasValid_ = true;
  }

  previous_.resize(n);
  for (std::size_t i = 0; i < n; ++i) previous_[i] = items_[i].hash;
  previousBounds_ = bounds_;
  text_.EndFrame();
  sprites_.EndFrame();
}

bool SceneDrawer::EnsureCanvas() {
  int w = 0, h = 0;
  if (canvas_) SDL_QueryTexture(canvas_.get(), nullptr, nullptr, &w, &h);
  if (canvas_ && w == width_ && h == height_) return true;
  canvasValid_ = false;
  canvas_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  width_, height_));
  // The first item is the opaque backdrop, so the canvas replaces what is below it.
  if (canvas_) SDL_SetTextureBlendMode(canvas_.get(), SDL_BLENDMODE_NONE);
  return canvas_ != nullptr;
}

bool SceneDrawer::EnsureBase(std::size_t count) {
  int w = 0, h = 0;
  if (base_) SDL_QueryTexture(base_.get(), nullptr, nullptr, &w, &h);
  if (!base_ || w != width_ || h != height_) {
    baseHashes_.clear();
    base_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                  width_, height_));
    if (!base_) return false;
    SDL_SetTextureBlendMode(base_.get(), SDL_BLENDMODE_NONE);
  }
  bool same = baseHashes_.size() == count;
  for (std::size_t i = 0; same && i < count; ++i) same = baseHashes_[i] == items_[i].hash;
  if (same) return true;
  SDL_SetRenderTarget(renderer_, base_.get());
  SDL_RenderSetViewport(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  DrawRange(0, count);
  painter_.Flush();
  baseHashes_.resize(count);
  for (std::size_t i = 0; i < count; ++i) baseHashes_[i] = items_[i].hash;
  return true;
}

void SceneDrawer::DrawRange(std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to && i < items_.size(); ++i) DrawOne(items_[i]);
}

void SceneDrawer::DrawOne(const DrawItem& item) {
  switch (item.kind) {
    case DrawItem::Kind::Look:
      if (sprites_.Draw(item, width_, height_)) break;
      if (item.clipped) painter_.Clip(&item.clip);
      DrawLook(painter_, item.frame, item.look);
      if (item.clipped) painter_.Clip(nullptr);
      break;
    case DrawItem::Kind::Texture:
      painter_.Texture(item.texture, item.dst, item.modulate);
      break;
    case DrawItem::Kind::Burst:
      if (camera_ && item.burst) DrawBurst(painter_, *engine_, *camera_, *item.burst);
      break;
    case DrawItem::Kind::Rays:
      if (camera_) DrawRays(painter_, *engine_, *camera_);
      break;
    case DrawItem::Kind::Model:
      if (item.anchor) DrawModel(painter_, *item.anchor, item.style);
      break;
  }
}

}  // namespace app
