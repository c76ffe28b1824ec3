// Recolours the scene by theme: a theme is one position in three parallel colour tables. Applying
// it sets the fog and the camera background from BackgroundColors, the section material and the
// backdrop sprite from SphereColor, and the obstacle material from ObstacleColor. The current theme
// is applied at start; NextColor() steps to the next one, wrapping around.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/camera.h"
#include "platform/component.h"
#include "platform/life.h"
#include "platform/math.h"
#include "platform/render.h"

class ColorManager : public platform::Component {
 public:
  // One entry per theme; the length of BackgroundColors is the number of themes.
  std::vector<platform::Color> BackgroundColors;
  std::vector<platform::Color> SphereColor;
  std::vector<platform::Color> ObstacleColor;
  platform::Ref<platform::Camera> MainCamera;
  platform::MaterialPtr SectionMaterial;
  platform::MaterialPtr ObstacleMaterial;
  // A sprite, not a material, despite the name; it follows SphereColor.
  platform::Ref<platform::SpriteRenderer> GradientMaterial;
  std::int32_t colorIndex = 0;

  // Applies theme colorId. A table that has no entry at colorId leaves its targets unchanged, and
  // a missing camera, material or sprite is skipped.
  void SetColor(std::int32_t colorId);
  // Advances colorIndex (never wrapped into the table) and applies that theme modulo the number
  // of themes. With no themes nothing is applied.
  void NextColor();

  std::string_view Kind() const override { return "ColorManager"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Start() override;
};
