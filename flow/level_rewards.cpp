#include "flow/level_rewards.h"

#include <algorithm>
#include <string>

#include "flow/economy_manager.h"
#include "platform/json.h"
#include "screens/canvas_picks.h"
#include "screens/level_complete.h"
#include "screens/options.h"
#include "screens/pick.h"
#include "screens/top_panel.h"

namespace {

constexpr std::int32_t kFirstReward = 10;
constexpr std::int32_t kMostReward = 30;

}  // namespace

std::int32_t LevelRewards::GemsForLevel(int level) {
  if (level < 1) level = 1;
  // In 64 bits: the level may be as large as an int.
  const long long gems = kFirstReward + (static_cast<long long>(level) - 1) / 2;
  return static_cast<std::int32_t>(std::min<long long>(gems, kMostReward));
}

void LevelRewards::Start() {
  const platform::LifeHandle self = platform::LifeOf(*this);
  if (Canvases::LevelComplete* screen = levelComplete.get()) {
    // The hand-out reaches the balance, written at once, when it starts.
    screen->OnGivingGems.AddListener(self, [](int gems) {
      if (EconomyManager::instance) EconomyManager::instance->AddToTotalGems(gems);
    });
    screen->OnGiveGemsEnded.AddListener(self, [this] {
      if (!chestDue_) return;
      chestDue_ = false;
      OpenChestRoom();
    });
  }
  if (Canvases::CanvasPicks* room = chestRoom.get()) {
    room->object().SetActive(false);
    room->OnContinueButtonClicked.AddListener(self, [this] { CloseChestRoom(); });
    for (const platform::Ref<Canvases::Pick>& ref : room->GetPicks())
      if (Canvases::Pick* chest = ref.get())
        chest->OnItemPicked.AddListener(self, [this, ref] {
          Canvases::Pick* opened = ref.get();
          if (!opened || !EconomyManager::instance) return;
          EconomyManager::instance->AddToTotalGems(opened->GetPrize());
          if (Canvases::TopPanel* panel = topPanel.get()) panel->BoostGems(opened->GetPrize());
        });
  }
}

void LevelRewards::OnLevelCompleted() {
  pending_ = true;
}

void LevelRewards::Update() {
  Canvases::LevelComplete* screen = levelComplete.get();
  if (pending_ && screen && screen->object().activeInHierarchy()) {
    pending_ = false;
    HandOut();
  }
  // Out of picks: the room offers no more, so its Continue closes it.
  Canvases::CanvasPicks* room = chestRoom.get();
  if (chestOpen_ && room && room->object().activeInHierarchy() && room->picksCounter < 1)
    if (platform::SceneObject* cont = room->continueButton.get(); cont && !cont->activeSelf())
      cont->SetActive(true);
}

void LevelRewards::HandOut() {
  EconomyManager* economy = EconomyManager::instance;
  Canvases::LevelComplete* screen = levelComplete.get();
  if (!economy || !screen) return;
  // The game has stored the next level by now.
  lastCompleted_ = std::max(1, economy->GetLevel() - 1);
  const std::int32_t gems = GemsForLevel(lastCompleted_);
  if (Canvases::TopPanel* panel = topPanel.get())
    panel->Render({{"HighScore", std::to_string(economy->GetHighScore())},
                   {"Gems", std::to_string(economy->GetTotalGems())}});
  chestDue_ = chestRoom && chestEvery > 0 && lastCompleted_ % chestEvery == 0;
  if (chestDue_) ShowContinue(false);
  screen->SetGems(gems);
  screen->GiveGems();
}

void LevelRewards::OpenChestRoom() {
  Canvases::CanvasPicks* room = chestRoom.get();
  if (!room) return;
  std::vector<std::int32_t> prizes = chestPrizes;
  room->Render(prizes, chestPicks, false);
  chestOpen_ = true;
}

void LevelRewards::CloseChestRoom() {
  chestOpen_ = false;
  if (Canvases::CanvasPicks* room = chestRoom.get()) room->Deactivate(0);
  ShowContinue(true);
}

void LevelRewards::ShowContinue(bool shown) {
  if (Canvases::LevelComplete* screen = levelComplete.get())
    if (platform::SceneObject* group = screen->object().FindChild("Continue"))
      group->SetActive(shown);
}

void LevelRewards::Describe(platform::JsonWriter& out) const {
  out.Field("lastCompleted", lastCompleted_);
  out.Field("handOutPending", pending_);
  out.Field("chestDue", chestDue_);
  out.Field("chestOpen", chestOpen_);
}
