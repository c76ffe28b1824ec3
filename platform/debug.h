// The debug log and debug rays. Log lines are kept (tests read them) and echoed to standard error
// when echo is on; rays are kept with their expiry for the front end to draw.
#pragma once

#include <string>
#include <vector>

#include "platform/math.h"

namespace platform {

struct DebugRay {
  Vec3 origin;
  Vec3 direction;  // already scaled to the drawn length
  Color color;
  double expires = 0;  // game time
};

class Debug {
 public:
  void Log(std::string line);
  void DrawRay(Vec3 origin, Vec3 direction, Color color, float duration, double now);
  const std::vector<std::string>& lines() const { return lines_; }
  // Rays still showing at game time `now`; expired ones are dropped.
  const std::vector<DebugRay>& Rays(double now);
  bool echo = true;

 private:
  std::vector<std::string> lines_;
  std::vector<DebugRay> rays_;
};

}  // namespace platform
