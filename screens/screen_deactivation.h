// The screens' Deactivate(delay): each call is a timed routine of its own on the screen that waits
// the delay, raises OnDeactivated while the screen is still visible and then hides it. Calls that
// fall due on the same frame all raise their event before that hide; the hide then ends any call
// still waiting, as it ends every other routine of the screen. A call on a hidden screen does
// nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/routine.h"

namespace Canvases {

class ScreenDeactivation {
 public:
  // The routine for one Deactivate call; start it on `screen` with StartRoutine. Both references
  // are members of the screen, which outlives its routines.
  platform::Routine Run(platform::Component& screen, platform::Event<>& onDeactivated, float delay);
  // Deactivations started and neither raised nor ended yet.
  std::size_t pending() const { return pending_.size(); }

 private:
  struct Pending {
    std::uint64_t id;
    std::uint64_t startFrame;
    double deadline;  // game time
  };
  // Drops the entry of a routine however the routine ends (finished, or its frame destroyed by a
  // hide or a destruction).
  struct Entry {
    ScreenDeactivation& owner;
    std::uint64_t id;
    ~Entry() { owner.Remove(id); }
  };
  bool Remove(std::uint64_t id);
  // Takes out the first waiting entry other than `self` that is due on this frame.
  bool TakeDue(std::uint64_t self, std::uint64_t frame, double now);

  std::vector<Pending> pending_;
  std::uint64_t nextId_ = 0;
};

}  // namespace Canvases
