#include "flow/level_rewards.h"

#include <algorithm>
#include <optional>
#include <string>

#include "flow/economy_manager.h"
#include "platform/json.h"
#include "platform/ui.h"
#include "platform/wrapping.h"
#include "screens/canvas_picks.h"
#include "screens/level_complete.h"
#include "screens/option_parse.h"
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
    // Continue pressed before the hand-out could start: the gems are in the balance already,
    // and the next level is played without a count-down of them.
    screen->OnContinueButtonClicked.AddListener(self, [this] { waiting_ = false; });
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
  const bool shown = screen && screen->object().activeInHierarchy();
  if (pending_ && shown) {
    pending_ = false;
    Credit();
  }
  if (waiting_ && !shown) waiting_ = false;
  if (waiting_) {
    // In once it takes presses: a screen that comes in gradually holds them back until then.
    const auto* group = screen->object().GetComponent<platform::CanvasGroup>();
    if (!group || group->interactable) {
      waiting_ = false;
      HandOut();
    }
  }
  // Out of picks: the room offers no more, so its Continue closes it.
  Canvases::CanvasPicks* room = chestRoom.get();
  if (chestOpen_ && room && room->object().activeInHierarchy() && room->picksCounter < 1)
    if (platform::SceneObject* cont = room->continueButton.get(); cont && !cont->activeSelf())
      cont->SetActive(true);
}

void LevelRewards::Credit() {
  EconomyManager* economy = EconomyManager::instance;
  Canvases::LevelComplete* screen = levelComplete.get();
  if (!economy || !screen) return;
  // The game has stored the next level by now.
  lastCompleted_ = std::max(1, economy->GetLevel() - 1);
  credited_ = GemsForLevel(lastCompleted_);
  economy->AddToTotalGems(credited_);
  chestDue_ = chestRoom && chestEvery > 0 && lastCompleted_ % chestEvery == 0;
  if (chestDue_) ShowContinue(false);
  // The screen comes in reading what it is about to give.
  screen->SetGems(credited_);
  waiting_ = true;
}

void LevelRewards::HandOut() {
  EconomyManager* economy = EconomyManager::instance;
  Canvases::LevelComplete* screen = levelComplete.get();
  if (!economy || !screen) return;
  if (Canvases::TopPanel* panel = topPanel.get())
    panel->Render(
        {{"HighScore", std::to_string(economy->GetHighScore())},
         {"Gems", std::to_string(platform::WrapAdd(economy->GetTotalGems(), -credited_))}});
  screen->GiveGems();
  // Started after the screen's count-down, so it runs after it in every frame.
  if (credited_ > 0) StartRoutine(FollowCountDown(credited_));
}

platform::Routine LevelRewards::FollowCountDown(std::int32_t gems) {
  std::int32_t counted = 0;
  for (;;) {
    Canvases::LevelComplete* screen = levelComplete.get();
    platform::Text* label = screen ? screen->gemsText.get() : nullptr;
    if (!label || !screen->object().activeInHierarchy()) co_return;
    const std::optional<int> left = ParseInteger(label->text);
    if (!left) co_return;
    const std::int32_t given = std::clamp(gems - *left, 0, gems);
    // Read back, like the panel's own boosts, so a chest prize counting up meanwhile adds its own.
    Canvases::TopPanel* panel = topPanel.get();
    platform::Text* balance = panel ? panel->gemsText.get() : nullptr;
    if (given > counted && balance && panel->object().activeInHierarchy())
      if (const std::optional<int> shown = ParseInteger(balance->text))
        balance->text = std::to_string(platform::WrapAdd(*shown, given - counted));
    counted = given;
    if (*left <= 0) {
      label->text = "+" + std::to_string(gems);
      co_return;
    }
    co_await platform::WaitForSeconds(0);
  }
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
  out.Field("handOutWaiting", waiting_);
  out.Field("chestDue", chestDue_);
  out.Field("chestOpen", chestOpen_);
}
