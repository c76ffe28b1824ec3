/*
 * Writes render components out as JSON fields, derives toned colours and passes named booleans on
 * to the callbacks bound to them. An Animator keeps values and callbacks apart, so Bind and
 * SetBool may come in either order. Nothing here draws.
 */
#include "platform/render.h"

#include "platform/engine.h"
#include "platform/json.h"

namespace platform {

void MeshRenderer::Describe(JsonWriter& out) const {
  if (material) {
    out.Field("material", material->name);
    out.Key("color").ColorValue(material->color);
  }
  out.Field("size", size);
}

void SpriteRenderer::Describe(JsonWriter& out) const {
  out.Key("color").ColorValue(color);
}

// No step clamps. With toFixed 0, scale 0.5 and toWhite 0.5, a channel of 0.8 becomes 0.4, then
// 0.7.
Color Tone::Of(Color base) const {
  auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
  Color c{mix(base.r, fixed.r, toFixed), mix(base.g, fixed.g, toFixed),
          mix(base.b, fixed.b, toFixed), base.a * alpha};
  c.r *= scale;
  c.g *= scale;
  c.b *= scale;
  return {mix(c.r, 1, toWhite), mix(c.g, 1, toWhite), mix(c.b, 1, toWhite), c.a};
}

void Animator::SetBool(std::string_view name, bool value) {
  auto it = bools_.find(std::string(name));
  // An unset parameter counts as false, so a first SetBool(false) is stored but calls no binding.
  const bool changed = it == bools_.end() ? value : it->second != value;
  bools_[std::string(name)] = value;
  if (!changed) return;
  auto [from, to] = bindings_.equal_range(std::string(name));
  for (auto b = from; b != to; ++b) b->second(value);
}

void Animator::Bind(std::string name, std::function<void(bool)> apply) {
  // Must run before `apply` is moved into the map below.
  apply(GetBool(name));
  bindings_.emplace(std::move(name), std::move(apply));
}

void Animator::Describe(JsonWriter& out) const {
  out.Key("bools").BeginObject();
  for (auto& [name, value] : bools_) out.Field(name, value);
  out.EndObject();
}

void ParticleBurst::Awake() {
  startTime = engine().time().time();
}

}  // namespace platform
