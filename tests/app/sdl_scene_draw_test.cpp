// The drawer keeps its last picture and draws again only where items came, went or moved: every
// such frame must look like the same frame drawn whole by a fresh drawer, whether the drawer keeps
// its picture itself or draws over the last frame left on its output (as in a window drawn by
// SDL's software renderer).
#include "app/sdl_scene_draw.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/sdl_software_target.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/scene_object.h"
#include "platform/ui.h"
#include "scenes/registry.h"
#include "tests/platform/quiet_config.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kWidth = 540, kHeight = 960;

// Pixels of the two pictures whose colours differ by more than an edge drawn a fraction of a
// pixel away would make them differ.
int Differing(const app::SoftwareTarget& a, const app::SoftwareTarget& b) {
  int n = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Uint32 p = a.At(x, y), q = b.At(x, y);
      for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((p >> shift) & 255) - static_cast<int>((q >> shift) & 255);
        if (std::abs(d) > 48) {
          ++n;
          break;
        }
      }
    }
  return n;
}

class SceneDrawTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    platform::EngineConfig config = test_engine::QuietConfig();
    config.seed = 3;
    config.screenWidth = kWidth;
    config.screenHeight = kHeight;
    engine_ = std::make_unique<platform::Engine>(config);
    scenes::RegisterAll(engine_->scenes());
    ASSERT_TRUE(engine_->LoadSceneNow("Main"));
    engine_->Step(kFrame);
    ASSERT_TRUE(kept_.renderer() && whole_.renderer());
    drawer_ = std::make_unique<app::SceneDrawer>(kept_.renderer());
    drawer_->DrawOverOutput(GetParam());
  }

  // One frame: stepped, drawn by the drawer that keeps its pictures and, every `every` frames,
  // compared with a fresh drawer's whole frame.
  void Frame(int index, int every = 10) {
    engine_->Step(kFrame);
    drawer_->Draw(*engine_, app::DrawOptions{});
    SDL_RenderFlush(kept_.renderer());
    if (index % every != 0) return;
    app::SceneDrawer fresh(whole_.renderer());
    fresh.Draw(*engine_, app::DrawOptions{});
    SDL_RenderFlush(whole_.renderer());
    EXPECT_LE(Differing(kept_, whole_), 40) << "frame " << index;
  }

  platform::Vec2 Centre(const char* path) {
    platform::SceneObject* object = engine_->scene().Find(path);
    auto* rect = object ? object->GetComponent<platform::UIRect>() : nullptr;
    EXPECT_NE(rect, nullptr) << path;
    return rect ? rect->ScreenRect().Center() : platform::Vec2{0, 0};
  }

  std::unique_ptr<platform::Engine> engine_;
  app::SoftwareTarget kept_{kWidth, kHeight}, whole_{kWidth, kHeight};
  std::unique_ptr<app::SceneDrawer> drawer_;
};

TEST_P(SceneDrawTest, FramesDrawnInPartsMatchFramesDrawnWhole) {
  int frame = 0;
  for (int i = 0; i < 20; ++i) Frame(frame++);
  const platform::Vec2 start = Centre("Canvas/MainMenu/Start/ButtonStart");
  engine_->input().PointerDown(start);
  Frame(frame++);
  engine_->input().PointerUp(start);
  for (int i = 0; i < 60; ++i) Frame(frame++);  // the menu fades out, play comes in

  // A tray piece lifted and carried round the grid, lighting other cells as it goes, then let go.
  engine_->input().PointerDown({900.0f * kWidth / 1080, 272.0f * kHeight / 1920});
  Frame(frame++);
  for (int i = 0; i < 120; ++i) {
    const float a = static_cast<float>(i) * 0.07f;
    engine_->input().PointerMove(
        {kWidth * (0.5f + 0.24f * std::cos(a)), kHeight * (0.52f + 0.13f * std::sin(a))});
    Frame(frame++, 7);
  }
  engine_->input().PointerUp({kWidth * 0.5f, kHeight * 0.52f});
  for (int i = 0; i < 60; ++i) Frame(frame++, 5);  // the piece lands or flies back

  // Bursts from two of the grid's cells, drawn where their particles fly and nowhere else.
  std::vector<platform::MeshRenderer*> meshes;
  for (std::size_t i = 0; i < engine_->scene().rootCount(); ++i)
    for (auto* m : engine_->scene().root(i).GetComponentsInChildren<platform::MeshRenderer>())
      meshes.push_back(m);
  ASSERT_GT(meshes.size(), 20u);
  for (std::size_t k : {meshes.size() / 3, meshes.size() / 2}) {
    auto& burst = meshes[k]->object().AddChild("Burst").AddComponent<platform::ParticleBurst>();
    burst.count = 40;
    burst.duration = 0.5f;
    burst.speed = 4;
    for (int i = 0; i < 12; ++i) Frame(frame++, 2);
  }
  for (int i = 0; i < 40; ++i) Frame(frame++, 3);
}

INSTANTIATE_TEST_SUITE_P(KeptPictureOrOutput, SceneDrawTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OverOutput" : "OwnPicture"; });

}  // namespace
