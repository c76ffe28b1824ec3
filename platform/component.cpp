#include "platform/component.h"

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace platform {

Engine& Component::engine() const {
  return object_->engine();
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The per-frame passes read the flag as they go; only what watches it needs telling.
  if (object_) OnEnabledChanged();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::StartRoutine(Routine routine) {
  engine().StartRoutine(*this, std::move(routine));
}

void Component::StopAllRoutines() {
  engine().StopRoutines(*this);
}

}  // namespace platform
