// A label that shows the number another label holds, counting up to it instead of jumping: a
// score that rolls up after a blast. The other label stays the truth (other code writes and reads
// it; it can be hidden); this one only follows. A lower number, or text that is not a number, is
// shown at once.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/life.h"

namespace platform {
class Text;
}

class RollingNumber : public platform::Component {
 public:
  platform::Ref<platform::Text> source;
  // The share of the way still to go that it covers in a second (high: a short roll).
  float speed = 9;

  long long shown() const { return shown_; }
  std::string_view Kind() const override { return "RollingNumber"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Update() override;

 private:
  long long shown_ = 0;
  bool started_ = false;
};
