/*
 * Each frame parses the source label's text as a whole number and moves the displayed value
 * towards it, in steps that shrink with the distance left.
 */
#include "effects/rolling_number.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/scene_object.h"
#include "platform/time.h"
#include "platform/ui.h"

void RollingNumber::Update() {
  auto* own = object().GetComponent<platform::Text>();
  const platform::Text* from = source.get();
  if (!own || !from) return;
  long long target = 0;
  const char* begin = from->text.data();
  const char* end = begin + from->text.size();
  const auto [at, error] = std::from_chars(begin, end, target);
  // The whole text must be a number, so "12 pts" is copied as it stands. Clearing started_ makes
  // the next number appear without a roll.
  if (error != std::errc() || at != end) {
    own->text = from->text;
    started_ = false;
    return;
  }
  if (!started_ || target < shown_) {
    shown_ = target;
    started_ = true;
  } else if (shown_ < target) {
    const float share = std::min(1.0f, speed * engine().time().unscaledDeltaTime());
    // Rounded up so the roll cannot stall short of the target: at speed 9, a frame of 0.03125 s
    // covers a share of 0.28125, so 100 to go moves by 29 and 1 to go by 1.
    const auto step =
        static_cast<long long>(std::ceil(static_cast<double>(target - shown_) * share));
    shown_ = std::min(target, shown_ + std::max(1LL, step));
  }
  own->text = std::to_string(shown_);
}

void RollingNumber::Describe(platform::JsonWriter& out) const {
  out.Field("shown", static_cast<std::int64_t>(shown_));
}
