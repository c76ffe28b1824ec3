/*
 * Keeps a bounded log history and a list of timed rays, which is pruned by game time when it is
 * read.
 */
#include "platform/debug.h"

#include <algorithm>
#include <cstdio>

namespace platform {

void Debug::Log(std::string line) {
  if (echo) std::fprintf(stderr, "%s\n", line.c_str());
  // Keep a bounded history so a long session cannot grow without limit.
  if (lines_.size() >= 10000) lines_.erase(lines_.begin(), lines_.begin() + 5000);
  lines_.push_back(std::move(line));
}

void Debug::DrawRay(Vec3 origin, Vec3 direction, Color color, float duration, double now) {
  // Expired rays leave only through Rays, so this cap bounds the list while nothing reads it; the
  // oldest goes first.
  if (rays_.size() >= 4096) rays_.erase(rays_.begin());
  rays_.push_back({origin, direction, color, now + duration});
}

const std::vector<DebugRay>& Debug::Rays(double now) {
  // The comparison is strict: a ray of duration 0 still shows at the time it was drawn.
  rays_.erase(std::remove_if(rays_.begin(), rays_.end(),
                             [now](const DebugRay& r) { return r.expires < now; }),
              rays_.end());
  return rays_;
}

}  // namespace platform
