// Screenshots drawn with the software renderer, checked at the screen positions the engine gives
// for objects and widgets. They need no display.
#include <gtest/gtest.h>

#include <tuple>

#include "app/sdl_scene_draw.h"
#include "app/sdl_software_target.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/common_demo.h"
#include "scenes/theme.h"
#include "tests/app/sdl_test_util.h"

namespace {

using platform::Color;
using platform::SceneObject;
using sdl_test::Distance;
using sdl_test::MakeEngine;
using sdl_test::Rgb;
using sdl_test::Shoot;
using sdl_test::ToRgb;

// The shared clear colour, 32, 48, 80 as red, green and blue. It is far from the pure reds,
// greens, whites and oranges the tests put in front of it, so a missing or misplaced object shows
// up as a large colour distance.
constexpr Color kBackdrop = Color::Hex(0x203050);

// A camera and nothing else; tests add what they look at.
SceneObject& AddCamera(platform::Scene& scene) {
  SceneObject& cam = scene.CreateRoot("Main Camera");
  // The camera stands back along z and looks towards larger z, so everything the tests place, from
  // z -1 to 2, is in front of it, and a smaller z means nearer.
  cam.SetLocalPosition({0, 0, -10});
  auto& camera = cam.AddComponent<platform::Camera>();
  camera.orthographicSize = 8;
  camera.backgroundColor = kBackdrop;
  return cam;
}

// `at` is relative to `parent`, so the parent's position and scale apply to the mesh as well. The
// renderer is returned so that a scene builder can go on to set its size, relief or lit state
// before the first picture is taken.
platform::MeshRenderer& AddMesh(SceneObject& parent, const char* name, platform::MeshKind kind,
                                Color color, platform::Vec3 at) {
  SceneObject& o = parent.AddChild(name);
  o.SetLocalPosition(at);
  auto& mesh = o.AddComponent<platform::MeshRenderer>();
  mesh.material = platform::MakeMaterial(name, color);
  mesh.mesh = kind;
  return mesh;
}

platform::Camera& CameraOf(platform::Engine& e) {
  // The main camera is dereferenced unchecked, so the loaded scene must contain one; the scenes
  // built here get theirs from AddCamera.
  return *e.mainCamera();
}

TEST(SdlScreenshot, DemoShowsBackgroundBlocksAndLabel) {
  auto engine = MakeEngine("Demo", scenes::BuildDemo);
  for (int i = 0; i < 3; ++i) engine->Step(1.0f / 60);
  auto shot = Shoot(*engine);
  ASSERT_EQ(shot->w(), 1080);
  ASSERT_EQ(shot->h(), 1920);

  const Rgb background = ToRgb(CameraOf(*engine).backgroundColor);
  // Screen y counts up from the bottom while image rows count down from the top, so y 1917 in a
  // picture 1920 tall is row 1920 - 1 - 1917 = 2. Only the top corners are compared with the
  // camera's colour, because the backdrop changes down the screen.
  EXPECT_LE(Distance(shot->At(2, 1917), background), 2) << "top-left corner";
  EXPECT_LE(Distance(shot->At(1077, 1917), background), 2) << "top-right corner";

  for (const char* path : {"Blocks/Block0", "Blocks/Block1", "Blocks/Block2"}) {
    SceneObject* block = engine->scene().Find(path);
    ASSERT_NE(block, nullptr) << path;
    // The block's world position goes through the camera to find its pixel, so the check follows
    // the layout if the demo's blocks are moved.
    const platform::Vec3 at = CameraOf(*engine).WorldToScreenPoint(block->position());
    EXPECT_LE(Distance(shot->At(at), ToRgb(theme::kBlue)), 3) << path;
  }

  SceneObject* label = engine->scene().Find("Canvas/Label");
  ASSERT_NE(label, nullptr);
  // The label's own rectangle bounds the count below, which takes the pixel 2 in from its lower
  // left corner as the backdrop. A letter reaching that pixel would turn the count round.
  const platform::Rect area = label->GetComponent<platform::UIRect>()->ScreenRect();
  // Letters cover a fair share of the label's box; the backdrop alone would cover none of it.
  EXPECT_GT(shot->CountDifferent(area, shot->At(area.x + 2, area.y + 2), 40),
            static_cast<int>(area.w * area.h * 0.02f));

  SceneObject* button = engine->scene().Find("Canvas/Button");
  const platform::Rect b = button->GetComponent<platform::UIRect>()->ScreenRect();
  // The probe sits 8% in from the left edge at half height: inside the button's face but well away
  // from its middle, where a caption could cover the fill colour.
  EXPECT_LE(Distance(shot->At(b.x + b.w * 0.08f, b.y + b.h / 2), ToRgb(theme::kGreen)), 3);
}

TEST(SdlScreenshot, ButtonLooksPressedAndDisabled) {
  auto engine = MakeEngine("Demo", scenes::BuildDemo);
  engine->Step(1.0f / 60);
  SceneObject* object = engine->scene().Find("Canvas/Button");
  auto* button = object->GetComponent<platform::Button>();
  const platform::Rect b = object->GetComponent<platform::UIRect>()->ScreenRect();
  // Both this probe and the rectangle come from the button at rest. The probe has to stay on the
  // face when the pressed button is drawn smaller, while the point 3 pixels inside the edge must
  // fall off it.
  const platform::Vec2 probe{b.x + b.w * 0.08f, b.y + b.h / 2};
  const Rgb green = ToRgb(theme::kGreen);

  // The state is set straight on the component and no step follows before the picture, so the only
  // thing that differs from the resting button is this flag.
  button->pressed = true;
  auto pressed = Shoot(*engine, "_pressed");
  const Rgb p = pressed->At(probe);
  EXPECT_GT(Distance(p, green), 10) << "pressed is darker";
  EXPECT_LT(p.g, green.g);
  // Shrunk: a point just inside the edge now shows what is behind the button.
  EXPECT_GT(Distance(pressed->At(b.x + 3, b.y + b.h / 2), green), 40);

  // The press is undone first, so that the greyed look is measured without the darkening and
  // shrinking of a pressed button.
  button->pressed = false;
  button->interactable = false;
  auto disabled = Shoot(*engine, "_disabled");
  const Rgb d = disabled->At(probe);
  EXPECT_GT(Distance(d, green), 30) << "disabled is greyed";
  // Green's distance from the other two channels serves as a measure of colourfulness: a pure grey
  // such as 150, 150, 150 gives 0, while 100, 200, 100 gives 200. A button that was merely dimmed
  // a little would pass the distance check above, so this one asks for less colour too.
  EXPECT_LT(std::abs(d.g - d.r) + std::abs(d.g - d.b),
            std::abs(green.g - green.r) + std::abs(green.g - green.b))
      << "and has less colour";
}

// Nearer objects (smaller z) cover farther ones whatever their scene order.
TEST(SdlScreenshot, WorldDrawsFarToNear) {
  auto engine = MakeEngine("Depth", [](platform::Scene& scene) {
    AddCamera(scene);
    SceneObject& root = scene.CreateRoot("World");
    // The near quad is added first, so drawing in plain scene order would paint the far one over
    // it and turn the centre green.
    AddMesh(root, "Near", platform::MeshKind::Quad, Color::Hex(0xFF0000), {0, 0, -1});
    AddMesh(root, "Far", platform::MeshKind::Quad, Color::Hex(0x00FF00), {0.25f, 0, 2}).size = {
        3, 3, 1};
  });
  auto shot = Shoot(*engine);
  const auto& cam = CameraOf(*engine);
  EXPECT_LE(Distance(shot->At(cam.WorldToScreenPoint({0, 0, 0})), {255, 0, 0}), 2);
  // The near quad is 1 wide and ends at x 0.5; the far one is 3 wide around x 0.25 and reaches
  // 1.75. So x 1.2 shows only the far quad, while x 0 is covered by both and must show the near
  // one.
  EXPECT_LE(Distance(shot->At(cam.WorldToScreenPoint({1.2f, 0, 0})), {0, 255, 0}), 2);
}

// The size drawn is the renderer's size times the object's world scale.
TEST(SdlScreenshot, WorldSizeFollowsScale) {
  auto engine = MakeEngine("Scale", [](platform::Scene& scene) {
    AddCamera(scene);
    SceneObject& root = scene.CreateRoot("World");
    // The scale is on the parent, not on the quad, so the test fails if only the object's local
    // scale is used. A size of 1 times 2 reaches 1 unit to each side of the origin: 0.9 is inside
    // and 1.1 is outside.
    root.SetLocalScale({2, 2, 1});
    AddMesh(root, "Quad", platform::MeshKind::Quad, Color::Hex(0xFF0000), {0, 0, 0});
  });
  auto shot = Shoot(*engine);
  const auto& cam = CameraOf(*engine);
  EXPECT_LE(Distance(shot->At(cam.WorldToScreenPoint({0.9f, 0.9f, 0})), {255, 0, 0}), 2);
  EXPECT_GT(Distance(shot->At(cam.WorldToScreenPoint({1.1f, 0, 0})), {255, 0, 0}), 100);
}

TEST(SdlScreenshot, TheLitStateLightsAnInsetBox) {
  auto engine = MakeEngine("Cells", [](platform::Scene& scene) {
    AddCamera(scene);
    SceneObject& root = scene.CreateRoot("Grid");
    // The list's element type is deduced from the first entry, which names std::tuple; the second
    // is then converted to it. An entry added later may use plain braces, but the first may not.
    for (auto [name, x, lit] : {std::tuple{"Plain", -2.0f, false}, {"Lit", 2.0f, true}}) {
      auto& cell =
          AddMesh(root, name, platform::MeshKind::RoundedBox, theme::kCellEmpty, {x, 0, 0});
      // Both cells share colour and relief, so any difference between their centres comes from
      // `lit` alone.
      cell.relief = platform::Relief::Inset;
      cell.lit = lit;
    }
  });
  auto shot = Shoot(*engine);
  const auto& cam = CameraOf(*engine);
  const Rgb plain = shot->At(cam.WorldToScreenPoint({-2, 0, 0}));
  const Rgb lit = shot->At(cam.WorldToScreenPoint({2, 0, 0}));
  EXPECT_LE(Distance(plain, ToRgb(theme::kCellEmpty)), 2);
  // The three channels are summed, so the lit cell must be brighter by more than 20 a channel on
  // average, whichever channels the light favours.
  EXPECT_GT(lit.r + lit.g + lit.b, plain.r + plain.g + plain.b + 60);
}

// Image fills: a horizontal bar grows from the left; a radial timer from twelve o'clock clockwise.
TEST(SdlScreenshot, ImageFills) {
  struct Case {
    platform::FillMethod method;
    float amount;
    // A negative `filled` means that there is no filled point to check, as in the case with an
    // amount of 0.
    platform::Vec2 filled, empty;  // fractions of the image's rectangle
  };
  // Fractions run upwards from the lower left corner. A quarter of the radial fill covers the
  // upper right, so 0.7, 0.7 is filled; three quarters go on through the lower right and lower
  // left, so 0.3, 0.3 is filled. The upper left, 0.3, 0.7, is the last quarter and stays empty in
  // both.
  const Case cases[] = {
      {platform::FillMethod::Horizontal, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
      {platform::FillMethod::Horizontal, 0.0f, {-1, -1}, {0.1f, 0.5f}},
      {platform::FillMethod::Radial, 0.25f, {0.7f, 0.7f}, {0.3f, 0.7f}},
      {platform::FillMethod::Radial, 0.75f, {0.3f, 0.3f}, {0.3f, 0.7f}},
  };
  for (const Case& c : cases) {
    // The builder holds `c` by reference, which is sound because the engine is destroyed at the
    // end of each pass while the array of cases lives on.
    auto engine = MakeEngine("Fill", [&c](platform::Scene& scene) {
      AddCamera(scene);
      SceneObject& canvas = scene.CreateRoot("Canvas");
      canvas.AddComponent<platform::UICanvas>();
      SceneObject& bar = canvas.AddChild("Bar");
      platform::PlaceUI(bar, {0.5f, 0.5f}, {0, 0}, {600, 600});
      auto& image = bar.AddComponent<platform::Image>();
      image.shape = platform::ImageShape::Rect;
      image.color = Color::Hex(0xFFFFFF);
      image.fillMethod = c.method;
      image.SetFillAmount(c.amount);
    });
    // The file name is made from the test's name and this tag, so the tag needs both method and
    // amount; with the method alone, the two horizontal cases would overwrite each other's
    // picture.
    auto shot = Shoot(*engine, std::to_string(static_cast<int>(c.method)) + "_" +
                                   std::to_string(static_cast<int>(c.amount * 100)));
    const platform::Rect r =
        engine->scene().Find("Canvas/Bar")->GetComponent<platform::UIRect>()->ScreenRect();
    auto at = [&](platform::Vec2 f) { return shot->At(r.x + f.x * r.w, r.y + f.y * r.h); };
    if (c.filled.x >= 0) {
      EXPECT_LE(Distance(at(c.filled), {255, 255, 255}), 2) << c.amount;
    }
    // The backdrop is a vertical ramp: compare with it beside the image, at the same height.
    const Rgb beside = shot->At(r.x - 30, r.y + c.empty.y * r.h);
    EXPECT_LE(Distance(at(c.empty), beside), 2) << c.amount;
  }
}

// A group alpha of 0 hides its subtree; an inactive canvas draws nothing.
TEST(SdlScreenshot, GroupAlphaAndInactiveHideWidgets) {
  // Variant 0 puts the zero alpha on the canvas, one level above the white panel, so it must carry
  // down to a child. Variant 1 leaves alpha alone and switches off the panel itself.
  for (int variant = 0; variant < 2; ++variant) {
    auto engine = MakeEngine("Hidden", [variant](platform::Scene& scene) {
      AddCamera(scene);
      SceneObject& canvas = scene.CreateRoot("Canvas");
      canvas.AddComponent<platform::UICanvas>();
      SceneObject& panel = canvas.AddChild("Panel");
      platform::StretchUI(panel, 100);
      panel.AddComponent<platform::Image>().color = Color::Hex(0xFFFFFF);
      if (variant == 0)
        canvas.AddComponent<platform::CanvasGroup>().alpha = 0;
      else
        panel.SetActive(false);
    });
    auto shot = Shoot(*engine, std::to_string(variant));
    // Both points are at the same height, so the backdrop's ramp cancels out. A panel that was
    // still drawn would make the middle white but leave the point near the screen's edge as it
    // was.
    EXPECT_LE(Distance(shot->At(540, 1700), shot->At(20, 1700)), 2) << variant;
  }
}

// A mesh below a UI object is a 3D model drawn inside that object's rectangle.
TEST(SdlScreenshot, ModelDrawnInsideItsRect) {
  auto engine = MakeEngine("Model", [](platform::Scene& scene) {
    AddCamera(scene);
    SceneObject& canvas = scene.CreateRoot("Canvas");
    canvas.AddComponent<platform::UICanvas>();
    SceneObject& holder = canvas.AddChild("Holder");
    platform::PlaceUI(holder, {0.5f, 0.5f}, {0, 0}, {400, 400});
    auto& cube = AddMesh(holder, "Cube", platform::MeshKind::Box, Color::Hex(0xFF8800), {});
    // Turning the cube about two axes shows it cornerwise, so the fit is tried on a slanted
    // outline and not on a single face seen head-on.
    cube.object().SetLocalRotation(platform::Quat::Euler(30, 45, 0));
    cube.size = {20, 20, 20};  // larger than its rectangle in any unit: it is framed to fit
  });
  auto shot = Shoot(*engine);
  const platform::Rect r =
      engine->scene().Find("Canvas/Holder")->GetComponent<platform::UIRect>()->ScreenRect();
  const Rgb centre = shot->At(r.Center().x, r.Center().y);
  EXPECT_GT(Distance(centre, ToRgb(kBackdrop)), 40);
  EXPECT_GT(centre.r, centre.b) << "lit orange";
  // Nothing outside the rectangle.
  EXPECT_EQ(shot->CountDifferent({r.x - 40, r.y, 30, r.h}, shot->At(r.x - 60, r.y), 8), 0);
  // The strips start 10 pixels outside the rectangle, and each is compared with a pixel farther
  // out. The tolerance of 8 leaves room for the backdrop's ramp along them.
  EXPECT_EQ(shot->CountDifferent({r.x, r.y + r.h + 10, r.w, 30}, shot->At(r.x, r.y + r.h + 50), 8),
            0);
}

// A burst shows particles while it runs and nothing once its time is over.
TEST(SdlScreenshot, ParticleBurstFadesOut) {
  auto engine = MakeEngine("Burst", [](platform::Scene& scene) {
    AddCamera(scene);
    auto& burst = scene.CreateRoot("Burst").AddComponent<platform::ParticleBurst>();
    burst.color = Color::Hex(0xFFFF00);
    burst.count = 16;
    burst.duration = 0.5f;
  });
  // A square of 400 pixels round 540, 960, the middle of the screen, where a burst at the world's
  // origin appears.
  const platform::Rect around{340, 760, 400, 400};
  // Nine steps are 0.15 s, well inside the burst's 0.5 s. The 40 steps further down bring the
  // total to 49, about 0.82 s, when it must be over.
  for (int i = 0; i < 9; ++i) engine->Step(1.0f / 60);
  auto running = Shoot(*engine, "_running");
  // The reference pixel is at the left edge, clear of the particles but within the square's range
  // of heights; the tolerance of 30 keeps the ramp from counting as particles.
  EXPECT_GT(running->CountDifferent(around, running->At(5, 1000), 30), 100);
  for (int i = 0; i < 40; ++i) engine->Step(1.0f / 60);
  auto over = Shoot(*engine, "_over");
  EXPECT_EQ(over->CountDifferent(around, over->At(5, 1000), 30), 0);
}

TEST(SdlScreenshot, ReportsAnUnwritablePath) {
  auto engine = MakeEngine("Demo", scenes::BuildDemo);
  std::string error;
  EXPECT_FALSE(app::SaveScreenshot(*engine, "/nonexistent-dir/x/shot.png", &error));
  EXPECT_NE(error.find("/nonexistent-dir/x/shot.png"), std::string::npos) << error;
  // Only the failure is required here. `error` may still hold the text of the call above, so its
  // contents prove nothing about this one.
  EXPECT_FALSE(app::SaveScreenshot(*engine, "", &error));
}

}  // namespace

// Debug rays show only when the window's toggle asks for them.
TEST(SdlScreenshot, DebugRaysDrawnWhenToggled) {
  auto engine = MakeEngine("Rays", [](platform::Scene& scene) { AddCamera(scene); });
  // The ray runs along y 0 through the origin, the point that `mid` projects. The engine is not
  // stepped afterwards, so both passes draw the same moment and differ only in the option.
  engine->debug().DrawRay({-4, 0, 0}, {8, 0, 0}, Color::Hex(0xFF00FF), 5, engine->time().time());
  const platform::Vec3 mid = CameraOf(*engine).WorldToScreenPoint({0, 0, 0});
  for (bool rays : {false, true}) {
    app::SoftwareTarget target(1080, 1920);
    ASSERT_NE(target.renderer(), nullptr) << SDL_GetError();
    {
      // The drawer is used directly because Shoot has no way to pass draw options. The inner scope
      // destroys it while the target and its renderer are still alive.
      app::SceneDrawer drawer(target.renderer());
      drawer.Draw(*engine, app::DrawOptions{rays});
      // SDL may hold draw calls back in a batch, so they must be flushed before the surface's
      // pixels are saved.
      SDL_RenderFlush(target.renderer());
    }
    const std::string path = sdl_test::ShotPath(rays ? "_on" : "_off");
    ASSERT_EQ(IMG_SavePNG(target.surface(), path.c_str()), 0);
    sdl_test::Image shot(path);
    // One comparison covers both passes: magenta must be found with rays on and must not be found
    // with them off.
    EXPECT_EQ(Distance(shot.At(mid), {255, 0, 255}) <= 2, rays) << rays;
  }
}
