#include "scenes/effects_themes.h"

#include <utility>

#include "scenes/theme.h"

namespace effects_scene {

namespace {

using platform::Color;

// One row per theme: backdrop (fog and camera), blocks and backdrop sprite, obstacles. The first
// row is the game's own palette, so the default look does not change when themes are added.
struct Theme {
  Color background;
  Color sphere;
  Color obstacle;
};

constexpr Theme kThemes[kThemeCount] = {
    // Night: the house colours.
    {theme::kBackground, theme::kBlue, theme::kPanelLight},
    // Dusk: plum sky, warm pink blocks, amber obstacles.
    {Color::Hex(0x2B1B3D), theme::kPink, theme::kOrange},
    // Forest: deep green, fresh lime blocks, bark-brown obstacles.
    {Color::Hex(0x12291F), theme::kLime, Color::Hex(0x7A5230)},
    // Ocean: dark teal, cyan blocks, coral obstacles.
    {Color::Hex(0x0E2A36), theme::kCyan, theme::kRed},
    // Ember: charcoal, gold blocks, purple obstacles.
    {Color::Hex(0x1E1A1A), theme::kGold, theme::kPurple},
};

}  // namespace

ColorManager& AddColorThemes(platform::SceneObject& host, platform::Camera& cam,
                             platform::MaterialPtr section, platform::MaterialPtr obstacle,
                             platform::SpriteRenderer& backdrop) {
  auto& manager = host.AddComponent<ColorManager>();
  for (const Theme& t : kThemes) {
    manager.BackgroundColors.push_back(t.background);
    manager.SphereColor.push_back(t.sphere);
    manager.ObstacleColor.push_back(t.obstacle);
  }
  manager.MainCamera = &cam;
  manager.SectionMaterial = std::move(section);
  manager.ObstacleMaterial = std::move(obstacle);
  manager.GradientMaterial = &backdrop;
  return manager;
}

}  // namespace effects_scene
