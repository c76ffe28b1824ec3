#include "scenes/effects_playground.h"

#include <string>

#include "effects/color_manager.h"
#include "effects/grenade.h"
#include "effects/slow_motion_script.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/effects_themes.h"
#include "scenes/theme.h"

namespace effects_scene {

namespace {

using namespace platform;

// The view: 16 world units high, centred a little above the floor, so the floor's top edge sits
// a quarter of the way up the screen and the buttons below it cover no physics object.
constexpr Vec3 kCameraPosition{0, 4, -20};
constexpr float kOrthographicSize = 8;

constexpr float kBoxSize = 1;
constexpr float kTowerX = 1.5f;  // the towers stand left and right of the grenade
constexpr int kTowerHeight = 4;
constexpr Vec3 kGrenadePosition{0, 0.4f, 0};
constexpr float kGrenadeSize = 0.8f;
constexpr float kGrenadeForce = 1000;
// Two smaller blocks hang side by side in the gap between the towers, just clear of them.
constexpr float kHangingSize = 0.9f;
constexpr float kHangingX = 0.5f;
constexpr float kHangingY = 2.6f;
constexpr float kPostX = 2.6f;  // inside the blast sphere, but without a body: they stay put
constexpr float kFarX = 3.65f;  // beyond the blast sphere

// Walls and glass panes keep the blocks in the box. The panes in front and behind are invisible
// and on the layer ray casts ignore, so touches go through them.
constexpr float kArenaHalfWidth = 4.5f;
constexpr float kArenaTop = 13;
constexpr float kWallThickness = 0.3f;
constexpr float kPaneZ = 0.65f;
constexpr int kIgnoreRaycastLayer = 2;

constexpr Color kGrenadeColor = Color::Hex(0x3E5A3A);
constexpr Color kHangingTint{0.7f, 0.7f, 0.7f, 1};

SceneObject& Solid(SceneObject& parent, const std::string& name, Vec3 position, Vec3 size,
                   const MaterialPtr& material) {
  SceneObject& o = parent.AddChild(name);
  o.SetLocalPosition(position);
  auto& collider = o.AddComponent<BoxCollider>();
  collider.SetSize(size);
  if (material) {
    auto& mesh = o.AddComponent<MeshRenderer>();
    mesh.material = material;
    mesh.mesh = MeshKind::Box;
    mesh.size = size;
  }
  return o;
}

RigidBody& Block(SceneObject& parent, const std::string& name, Vec3 position,
                 const MaterialPtr& material, bool kinematic, float size = kBoxSize) {
  SceneObject& o = parent.AddChild(name);
  o.SetLocalPosition(position);
  auto& mesh = o.AddComponent<MeshRenderer>();
  mesh.material = material;
  mesh.mesh = MeshKind::RoundedBox;
  mesh.size = {size, size, size};
  if (kinematic) mesh.tint = kHangingTint;
  auto& collider = o.AddComponent<BoxCollider>();
  collider.SetSize({size, size, size});
  auto& body = o.AddComponent<RigidBody>();
  body.SetKinematic(kinematic);
  return body;
}

Button& AddButton(SceneObject& canvas, const std::string& name, const std::string& caption, float x,
                  Color color) {
  SceneObject& b = canvas.AddChild(name);
  PlaceUI(b, {0.5f, 0}, {x, 170}, {440, 170});
  b.AddComponent<Image>().color = color;
  auto& button = b.AddComponent<Button>();
  SceneObject& label = b.AddChild("Text");
  // A margin inside the button, and a size that leaves room on both sides of the longest caption.
  StretchUI(label, 24);
  auto& text = label.AddComponent<Text>();
  text.text = caption;
  text.fontSize = 0.5f * (theme::kTextMedium + theme::kTextSmall);
  text.bold = true;
  return button;
}

}  // namespace

void BuildEffects(Scene& scene) {
  SceneObject& camObject = scene.CreateRoot("Main Camera");
  camObject.SetLocalPosition(kCameraPosition);
  auto& camera = camObject.AddComponent<Camera>();
  camera.orthographicSize = kOrthographicSize;

  SceneObject& backdrop = scene.CreateRoot("Backdrop");
  backdrop.SetLocalPosition({0, 3, 5});
  auto& glow = backdrop.AddComponent<SpriteRenderer>();
  glow.sprite = SpriteKind::RadialGlow;
  glow.size = {12, 12};

  auto section = MakeMaterial("Section", theme::kBlue);
  auto obstacle = MakeMaterial("Obstacle", theme::kPanelLight);

  SceneObject& arena = scene.CreateRoot("Arena");
  Solid(arena, "Floor", {0, -0.5f, 0}, {2 * kArenaHalfWidth, 1, 2 * kPaneZ + 0.2f}, obstacle);
  const float wallHeight = kArenaTop + 1;
  const float wallY = kArenaTop / 2 - 0.5f;
  const float wallX = kArenaHalfWidth - kWallThickness / 2;
  Solid(arena, "Wall Left", {-wallX, wallY, 0}, {kWallThickness, wallHeight, 1.5f}, obstacle);
  Solid(arena, "Wall Right", {wallX, wallY, 0}, {kWallThickness, wallHeight, 1.5f}, obstacle);
  Solid(arena, "Ceiling", {0, kArenaTop, 0}, {2 * kArenaHalfWidth, 0.5f, 1.5f}, nullptr)
      .SetLayer(kIgnoreRaycastLayer);
  for (float z : {-kPaneZ, kPaneZ})
    Solid(arena, z < 0 ? "Pane Front" : "Pane Back", {0, wallY, z},
          {2 * kArenaHalfWidth, wallHeight, 0.2f}, nullptr)
        .SetLayer(kIgnoreRaycastLayer);
  Solid(arena, "Post Left", {-kPostX, 1, 0}, {0.4f, 2, 1}, obstacle);
  Solid(arena, "Post Right", {kPostX, 1, 0}, {0.4f, 2, 1}, obstacle);

  SceneObject& blocks = scene.CreateRoot("Blocks");
  for (int i = 0; i < kTowerHeight; ++i) {
    const float y = kBoxSize * (0.5f + static_cast<float>(i));
    Block(blocks, "Left " + std::to_string(i + 1), {-kTowerX, y, 0}, section, false);
    Block(blocks, "Right " + std::to_string(i + 1), {kTowerX, y, 0}, section, false);
  }
  Block(blocks, "Hanging Left", {-kHangingX, kHangingY, 0}, section, true, kHangingSize);
  Block(blocks, "Hanging Right", {kHangingX, kHangingY, 0}, section, true, kHangingSize);
  Block(blocks, "Far Left", {-kFarX, 0.5f, 0}, section, false);
  Block(blocks, "Far Right", {kFarX, 0.5f, 0}, section, true);

  SceneObject& grenadeObject = scene.CreateRoot("Grenade");
  grenadeObject.SetLocalPosition(kGrenadePosition);
  auto& grenadeMesh = grenadeObject.AddComponent<MeshRenderer>();
  grenadeMesh.material = MakeMaterial("Grenade", kGrenadeColor);
  grenadeMesh.mesh = MeshKind::Sphere;
  grenadeMesh.size = {kGrenadeSize, kGrenadeSize, kGrenadeSize};
  grenadeObject.AddComponent<BoxCollider>().SetSize({kGrenadeSize, kGrenadeSize, kGrenadeSize});
  auto& grenade = grenadeObject.AddComponent<Grenade>();
  grenade.delay = 0;  // armed from the first frame
  // Twice the default strength, so that even the blocks near the edge of the blast fly visibly.
  grenade.force = kGrenadeForce;

  SceneObject& effects = scene.CreateRoot("Effects");
  auto& slow = effects.AddComponent<slowMotionScript>();
  ColorManager& colors = AddColorThemes(effects, camera, section, obstacle, glow);

  SceneObject& canvas = scene.CreateRoot("Canvas");
  canvas.AddComponent<UICanvas>();
  SceneObject& hint = canvas.AddChild("Hint");
  PlaceUI(hint, {0.5f, 1}, {0, -160}, {1000, 120});
  auto& hintText = hint.AddComponent<Text>();
  hintText.text = "Touch a block to set off the grenade";
  hintText.fontSize = theme::kTextSmall;
  hintText.color = theme::kTextDim;
  hintText.bold = true;

  AddButton(canvas, "SlowMotion", "Slow motion", -250, theme::kPurple)
      .onClick.AddListener(LifeOf(slow), [&slow] { slow.SlowMotion(); });
  AddButton(canvas, "NextColor", "Theme", 250, theme::kGreen)
      .onClick.AddListener(LifeOf(colors), [&colors] { colors.NextColor(); });
}

}  // namespace effects_scene
