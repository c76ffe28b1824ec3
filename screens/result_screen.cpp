#include "screens/result_screen.h"

#include <algorithm>
#include <cmath>

namespace Canvases::result {

namespace {
// The counted time is summed frame by frame in floats, so N seconds of 1/60 s frames may end a
// rounding step short of N; within this margin the time counts as used up, and the time-out comes
// on the frame after the N seconds, as a person would expect.
constexpr float kTimeTolerance = 1e-4f;
constexpr float kAnimationTolerance = 1e-5f;
}  // namespace

bool AnimateProgress(const platform::Ref<platform::Image>& fill, float start, float end, float& t,
                     float speed, float dt) {
  platform::Image* image = fill.get();
  if (!image || !(image->fillAmount() < end)) return false;
  const float clamped = t >= 1 - kAnimationTolerance ? 1.0f : std::clamp(t, 0.0f, 1.0f);
  image->SetFillAmount(start + (end - start) * clamped);
  t += speed * dt;
  return true;
}

void CountDown(const platform::Ref<platform::Image>& fill, float& counted, int time, float dt) {
  counted += dt;
  const float length = static_cast<float>(time);
  const float left = length - counted;
  float share = 0;
  if (time != 0 && std::fabs(left) > kTimeTolerance) share = left / length;
  if (platform::Image* image = fill.get()) image->SetFillAmount(share);
}

}  // namespace Canvases::result
