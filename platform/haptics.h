// Haptic feedback. The game only ever asks for a medium-impact pulse; there is deliberately no
// plain vibration. Backends count pulses (headless) or play them on a device.
#pragma once

#include <cstdint>
#include <functional>

namespace platform {

class Haptics {
 public:
  void MediumImpact() {
    ++pulses_;
    if (onPulse) onPulse();
  }
  std::uint64_t pulses() const { return pulses_; }
  std::function<void()> onPulse;  // a backend's device hook

 private:
  std::uint64_t pulses_ = 0;
};

}  // namespace platform
