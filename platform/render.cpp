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

void Animator::Describe(JsonWriter& out) const {
  out.Key("bools").BeginObject();
  for (auto& [name, value] : bools_) out.Field(name, value);
  out.EndObject();
}

void ParticleBurst::Awake() {
  startTime = engine().time().time();
}

}  // namespace platform
