// The chest room: nine closed chests with hidden prizes, a best-prize label and a counter of the
// picks left. The player opens chests while picks remain; when they run out the room asks its
// owner for more (OnMorePicksRequested, answered with GivePicks), and once nine chests are open it
// shows Continue. It reports choices upward and grants nothing itself.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/life.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "screens/pick.h"
#include "screens/screen_deactivation.h"

namespace Canvases {

class CanvasPicks : public platform::Component {
 public:
  platform::Event<> OnMorePicksRequested;
  platform::Event<> OnContinueButtonClicked;
  platform::Event<> OnNoThanksButtonClicked;
  platform::Event<> OnDeactivated;
  std::int32_t picksCounter = 0;
  // Sum of every prize opened since construction; a render does not reset it.
  std::int32_t totalPrize = 0;
  bool allowMorePicks = false;
  // Chests opened since the last render.
  std::int32_t totalPicks = 0;
  platform::Ref<platform::SceneObject> picksLeftButton;
  platform::Ref<platform::SceneObject> doubleButton;
  platform::Ref<platform::SceneObject> continueButton;
  platform::Ref<platform::SceneObject> noThanksButton;
  std::vector<platform::Ref<Pick>> picks;
  platform::Ref<platform::Text> bestPrizeText;

  // Shows the room with every chest closed and fresh prizes drawn from `picksOptions`, which the
  // call consumes: one entry leaves the list for every chest.
  void Render(std::vector<std::int32_t>& picksOptions, std::int32_t numberOfPicks,
              bool allowMorePicks);
  // Replaces the picks left (it does not add to them).
  void GivePicks(std::int32_t count);
  const std::vector<platform::Ref<Pick>>& GetPicks() const { return picks; }
  void Deactivate(float delay);

  // Deals the prizes to the chests in order, each drawn at random from what is left of the list.
  void SetPrizes(std::vector<std::int32_t>& pickOptions,
                 const std::vector<platform::Ref<Pick>>& chests);
  void UpdatePicksLeft();
  void ShowDouble();

  std::string_view Kind() const override { return "CanvasPicks"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Awake() override;

 private:
  void OnPickRequested(Pick& chest);
  void OnPickOpened(Pick& chest);
  platform::Routine deactivate(float delay);

  ScreenDeactivation deactivation_;
};

}  // namespace Canvases
