#include "platform/component.h"

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace platform {

Engine& Component::engine() const {
  return object_->engine();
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
