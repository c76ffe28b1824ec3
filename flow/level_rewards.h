// What a completed level pays. Each completed level hands out gems through the level-complete
// screen's own count-down: the gems go to the balance (and the save) on the frame the screen is
// shown, so leaving during its entrance loses none, while the count-down itself waits until the
// screen is fully in. The top panel then comes up above it with the balance from before and
// counts up step for step with the screen's label; once counted, the label keeps the given
// amount ("+N"). After every fourth completed
// level (one turn of the four challenges) the chest room opens once the hand-out ends, before the
// next level: three picks, each chest's prize to the balance at once; the level-complete screen's
// Continue waits until the room is closed with its own Continue, which appears when the picks
// are used up.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"
#include "platform/life.h"
#include "platform/routine.h"
#include "platform/scene_object.h"

namespace Canvases {
class LevelComplete;
class TopPanel;
class CanvasPicks;
}  // namespace Canvases

class LevelRewards : public platform::Component {
 public:
  // Set by scene data.
  platform::Ref<Canvases::LevelComplete> levelComplete;
  platform::Ref<Canvases::TopPanel> topPanel;
  platform::Ref<Canvases::CanvasPicks> chestRoom;
  // Dealt afresh to the chests at every visit.
  std::vector<std::int32_t> chestPrizes;
  std::int32_t chestPicks = 3;
  // The room opens after every level whose number is a multiple of this.
  int chestEvery = 4;

  // Gems for completing `level`: 10 at level 1, one more every second level, at most 30.
  static std::int32_t GemsForLevel(int level);

  // A level was completed: the hand-out follows once the level-complete screen is up. Scene data
  // binds it to every mode's OnGameComplete.
  void OnLevelCompleted();
  void OpenChestRoom();
  void CloseChestRoom();

  std::string_view Kind() const override { return "LevelRewards"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Credit();
  void HandOut();
  void ShowContinue(bool shown);
  // Counts the top panel up by what the screen's label has counted down, each frame just after
  // the screen's own count-down step, then leaves "+gems" on the label.
  platform::Routine FollowCountDown(std::int32_t gems);

  bool pending_ = false;  // a completed level waits for its screen to be shown
  bool waiting_ = false;  // credited; the visible hand-out waits for the screen to be in
  std::int32_t credited_ = 0;
  bool chestDue_ = false;   // the chest room opens when the hand-out ends
  bool chestOpen_ = false;  // the room is up, not yet closed
  int lastCompleted_ = 0;
};
