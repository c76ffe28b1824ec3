#include "screens/screen_deactivation.h"

#include "platform/engine.h"
#include "platform/scene_object.h"

namespace Canvases {

namespace {
// The engine wakes a wait this close to its deadline (game time is summed frame by frame); a
// deactivation counts as due with the same tolerance, so those raised together are exactly those
// whose waits end on this frame.
constexpr double kDueTolerance = 1e-6;
}  // namespace

platform::Routine ScreenDeactivation::Run(platform::Component& screen,
                                          platform::Event<>& onDeactivated, float delay) {
  platform::Engine& engine = screen.engine();
  const std::uint64_t id = nextId_++;
  pending_.push_back(
      {id, engine.time().frameCount(), engine.time().time() + static_cast<double>(delay)});
  Entry entry{*this, id};
  co_await platform::WaitForSeconds(delay);
  // Raised already together with an earlier one that fell due on this frame.
  if (!Remove(id)) co_return;
  onDeactivated.Invoke();
  const std::uint64_t frame = engine.time().frameCount();
  const double now = engine.time().time();
  while (screen.object().activeInHierarchy() && TakeDue(id, frame, now)) onDeactivated.Invoke();
  // A listener may have hidden or destroyed the screen already.
  if (!screen.object().destroyed()) screen.object().SetActive(false);
}

bool ScreenDeactivation::Remove(std::uint64_t id) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it)
    if (it->id == id) {
      pending_.erase(it);
      return true;
    }
  return false;
}

bool ScreenDeactivation::TakeDue(std::uint64_t self, std::uint64_t frame, double now) {
  for (auto it = pending_.begin(); it != pending_.end(); ++it)
    if (it->id != self && frame > it->startFrame && it->deadline <= now + kDueTolerance) {
      pending_.erase(it);
      return true;
    }
  return false;
}

}  // namespace Canvases
