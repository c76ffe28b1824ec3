#include "scenes/effects_themes.h"

#include <utility>

#include "scenes/theme.h"

namespace effects_scene {

namespace {

using platform::Color;

// One row per theme: backdrop (fog and camera), blocks and backdrop sprite, obstacles, and the
// obstacle colour where the obstacles are bombs on the board. The first row is the game's own
// palette, so the default look does not change when themes are added. On the board the blocks'
// colour and the bombs' are the firework's and the bomb's discs, so both are light or vivid
// colours that stand out of the dark grid cells (the walls of the physics playground need not).
struct Theme {
  Color background;
  Color sphere;
  Color obstacle;
  Color bomb;
};

constexpr Theme kThemes[kThemeCount] = {
    // Night: the house colours, red bombs.
    {theme::kBackground, theme::kBlue, theme::kPanelLight, theme::kRed},
    // Dusk: plum sky, warm pink blocks, amber obstacles.
    {Color::Hex(0x2B1B3D), theme::kPink, theme::kOrange, theme::kOrange},
    // Forest: deep green, fresh lime blocks, bark-brown obstacles, sunlit bark bombs.
    {Color::Hex(0x12291F), theme::kLime, Color::Hex(0x7A5230), Color::Hex(0xD8923F)},
    // Ocean: dark teal, cyan blocks, coral obstacles.
    {Color::Hex(0x0E2A36), theme::kCyan, theme::kRed, theme::kRed},
    // Ember: charcoal, gold blocks, purple obstacles.
    {Color::Hex(0x1E1A1A), theme::kGold, theme::kPurple, theme::kPurple},
};

ColorManager& AddThemes(platform::SceneObject& host, platform::Camera& cam,
                        platform::MaterialPtr section, platform::MaterialPtr obstacle,
                        platform::SpriteRenderer& backdrop, bool bombs) {
  auto& manager = host.AddComponent<ColorManager>();
  for (const Theme& t : kThemes) {
    manager.BackgroundColors.push_back(t.background);
    manager.SphereColor.push_back(t.sphere);
    manager.ObstacleColor.push_back(bombs ? t.bomb : t.obstacle);
  }
  manager.MainCamera = &cam;
  manager.SectionMaterial = std::move(section);
  manager.ObstacleMaterial = std::move(obstacle);
  manager.GradientMaterial = &backdrop;
  return manager;
}

}  // namespace

ColorManager& AddColorThemes(platform::SceneObject& host, platform::Camera& cam,
                             platform::MaterialPtr section, platform::MaterialPtr obstacle,
                             platform::SpriteRenderer& backdrop) {
  return AddThemes(host, cam, std::move(section), std::move(obstacle), backdrop, false);
}

ColorManager& AddBoardThemes(platform::SceneObject& host, platform::Camera& cam,
                             platform::MaterialPtr firework, platform::MaterialPtr bomb,
                             platform::SpriteRenderer& backdrop) {
  return AddThemes(host, cam, std::move(firework), std::move(bomb), backdrop, true);
}

}  // namespace effects_scene
