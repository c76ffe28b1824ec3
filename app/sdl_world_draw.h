// The world's part of a frame: the renderers on scene objects (meshes, sprites), seen through the
// main camera, as looks in screen frames; particle bursts and the debug rays, drawn as they are.
#pragma once

#include <vector>

#include "app/sdl_draw_list.h"

namespace platform {
class Camera;
class Engine;
class MeshRenderer;
class SpriteRenderer;
}  // namespace platform

namespace app {

// The screen frame of an object's local box of half-extents (hx, hy), through the camera.
Frame WorldFrame(const platform::Camera& camera, const platform::SceneObject& o, float hx,
                 float hy);

// The looks of a mesh renderer, in the order drawn; none when it is behind the camera or clear.
// `halo` asks only for the glow that a lit box throws around itself.
void MeshItems(const platform::Camera& camera, const platform::MeshRenderer& mesh, bool halo,
               std::vector<DrawItem>& out);
void SpriteItems(const platform::Camera& camera, const platform::SpriteRenderer& sprite,
                 std::vector<DrawItem>& out);
// The backdrop: the camera's background colour at the top, deepened by the fog towards the bottom.
DrawItem BackdropItem(platform::Engine& engine, const platform::Camera* camera);

// The hash of a burst's frame (it changes every frame while the burst runs).
std::uint64_t BurstHash(platform::Engine& engine, const platform::Camera& camera,
                        const platform::ParticleBurst& burst);
void DrawBurst(Painter& painter, platform::Engine& engine, const platform::Camera& camera,
               const platform::ParticleBurst& burst);
std::uint64_t RaysHash(platform::Engine& engine, const platform::Camera& camera);
void DrawRays(Painter& painter, platform::Engine& engine, const platform::Camera& camera);

}  // namespace app
