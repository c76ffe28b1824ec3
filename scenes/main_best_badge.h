// Shows the result screens' new-best badge after a game that raised the best score. The game
// itself shows the badge only when asked to, and nothing asks; this watches the best score from
// the start of each game (the head-up display up with no result over it) to its result, and
// while that result is up keeps its badge shown. Presentation only.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/life.h"

namespace Canvases {
class Canvas;
}

namespace scenes {

class BestBadge : public platform::Component {
 public:
  platform::Ref<Canvases::Canvas> screens;

  bool newBest() const { return newBest_; }
  std::string_view Kind() const override { return "BestBadge"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Update() override;

 private:
  bool inGame_ = false;
  bool newBest_ = false;
  int bestAtStart_ = 0;
};

}  // namespace scenes
