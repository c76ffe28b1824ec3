#include "effects/color_manager.h"

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/wrapping.h"

namespace {

// The entry for a theme, or none when the table has no such entry.
const platform::Color* Entry(const std::vector<platform::Color>& table, std::int32_t id) {
  if (id < 0 || static_cast<std::size_t>(id) >= table.size()) return nullptr;
  return &table[static_cast<std::size_t>(id)];
}

}  // namespace

void ColorManager::Start() {
  // The starting index comes from scene data and is applied as it is, without wrapping.
  SetColor(colorIndex);
}

void ColorManager::SetColor(std::int32_t colorId) {
  if (const platform::Color* bg = Entry(BackgroundColors, colorId)) {
    engine().renderSettings().fogColor = *bg;
    if (platform::Camera* cam = MainCamera.get()) cam->backgroundColor = *bg;
  }
  const platform::Color* sphere = Entry(SphereColor, colorId);
  if (sphere && SectionMaterial) SectionMaterial->color = *sphere;
  if (const platform::Color* obstacle = Entry(ObstacleColor, colorId); obstacle && ObstacleMaterial)
    ObstacleMaterial->color = *obstacle;
  if (platform::SpriteRenderer* sprite = GradientMaterial.get(); sprite && sphere)
    sprite->color = *sphere;
}

void ColorManager::NextColor() {
  // Counted in unsigned arithmetic so that stepping past the largest int wraps instead of
  // overflowing.
  colorIndex = platform::WrapAdd(colorIndex, 1);
  const auto n = static_cast<std::int64_t>(BackgroundColors.size());
  if (n == 0) return;
  // A floored remainder, so that a negative counter from scene data still picks a real theme.
  std::int64_t theme = colorIndex % n;
  if (theme < 0) theme += n;
  SetColor(static_cast<std::int32_t>(theme));
}

void ColorManager::Describe(platform::JsonWriter& out) const {
  out.Field("colorIndex", static_cast<int>(colorIndex));
  out.Field("themes", static_cast<std::uint64_t>(BackgroundColors.size()));
}
