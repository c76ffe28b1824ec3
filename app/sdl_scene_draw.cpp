#include "app/sdl_scene_draw.h"

#include <algorithm>

#include "app/sdl_model_draw.h"
#include "app/sdl_ui_draw.h"
#include "app/sdl_world_draw.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/scene_object.h"
#include "platform/ui.h"

namespace app {

namespace {

using platform::Component;
using platform::SceneObject;

// Frames the beginning of the list must stay the same before it goes into the deep layer, which
// then holds what stands still (the backdrop, the board's panel and cells) while something
// moves above it.
constexpr std::size_t kSettleFrames = 30;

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

}  // namespace

SceneDrawer::SceneDrawer(SDL_Renderer* renderer)
    : renderer_(renderer), painter_(renderer, 1), text_(renderer), sprites_(renderer, painter_) {}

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

std::size_t SceneDrawer::Matching(const std::vector<std::uint64_t>& hashes) const {
  std::size_t n = 0;
  while (n < hashes.size() && n < items_.size() && hashes[n] == items_[n].hash) ++n;
  return n;
}

void SceneDrawer::Render() {
  if (!engine_) return;
  painter_.SetHeight(height_);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  const std::size_t n = items_.size();

  // How far the list stayed the same: since the last frame, and over the last frames.
  const std::size_t same = Matching(previous_);
  unchanged_.push_back(same);
  if (unchanged_.size() > kSettleFrames) unchanged_.pop_front();
  const std::size_t settled = unchanged_.size() == kSettleFrames
                                  ? *std::min_element(unchanged_.begin(), unchanged_.end())
                                  : 0;

  // The deep layer holds what settled; the shallow one adds what did not change since the last
  // frame. A layer whose items changed is started again.
  if (Matching(deep_.hashes) < deep_.hashes.size()) deep_.hashes.clear();
  if (Matching(shallow_.hashes) < shallow_.hashes.size()) shallow_.hashes.clear();
  if (settled > deep_.hashes.size() && EnsureLayer(deep_))
    ToLayer(deep_, deep_.hashes.size(), settled);
  const std::size_t deep = deep_.hashes.size();
  if (shallow_.hashes.size() <= deep) shallow_.hashes.clear();
  if (same > std::max(deep, shallow_.hashes.size()) && EnsureLayer(shallow_)) {
    if (shallow_.hashes.empty() && deep > 0) {
      // Starts as a copy of the deep layer.
      SDL_Texture* target = SDL_GetRenderTarget(renderer_);
      SDL_Rect viewport;
      SDL_RenderGetViewport(renderer_, &viewport);
      SDL_SetRenderTarget(renderer_, shallow_.texture.get());
      SDL_RenderSetViewport(renderer_, nullptr);
      SDL_RenderCopy(renderer_, deep_.texture.get(), nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, target);
      SDL_RenderSetViewport(renderer_, &viewport);
      shallow_.hashes = deep_.hashes;
    }
    ToLayer(shallow_, shallow_.hashes.size(), same);
  }

  std::size_t start = 0;
  if (const Layer* base = shallow_.hashes.size() > deep ? &shallow_ : deep > 0 ? &deep_ : nullptr) {
    SDL_RenderCopy(renderer_, base->texture.get(), nullptr, nullptr);
    start = base->hashes.size();
  }
  DrawRange(start, n);
  painter_.Flush();

  previous_.resize(n);
  for (std::size_t i = 0; i < n; ++i) previous_[i] = items_[i].hash;
  text_.EndFrame();
  sprites_.EndFrame();
}

bool SceneDrawer::EnsureLayer(Layer& layer) {
  int w = 0, h = 0;
  if (layer.texture) SDL_QueryTexture(layer.texture.get(), nullptr, nullptr, &w, &h);
  if (layer.texture && w == width_ && h == height_) return true;
  layer.hashes.clear();
  layer.texture.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, width_, height_));
  // The first item is the opaque backdrop, so a layer replaces what is below it.
  if (layer.texture) SDL_SetTextureBlendMode(layer.texture.get(), SDL_BLENDMODE_NONE);
  return layer.texture != nullptr;
}

void SceneDrawer::ToLayer(Layer& layer, std::size_t from, std::size_t to) {
  SDL_Texture* target = SDL_GetRenderTarget(renderer_);
  SDL_Rect viewport;
  SDL_RenderGetViewport(renderer_, &viewport);
  if (SDL_SetRenderTarget(renderer_, layer.texture.get()) != 0) {
    layer.hashes.clear();
    return;
  }
  SDL_RenderSetViewport(renderer_, nullptr);
  if (from == 0) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }
  DrawRange(from, to);
  painter_.Flush();
  SDL_SetRenderTarget(renderer_, target);
  SDL_RenderSetViewport(renderer_, &viewport);
  layer.hashes.resize(to);
  for (std::size_t i = from; i < to; ++i) layer.hashes[i] = items_[i].hash;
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
