/*
 * Update polls the screens each frame: it stores the best score as a game begins, compares it when
 * a result appears, and keeps that answer until the result closes.
 */
#include "scenes/main_best_badge.h"

#include "flow/economy_manager.h"
#include "platform/json.h"
#include "platform/scene_object.h"
#include "screens/canvas.h"
#include "screens/game.h"
#include "screens/game_over.h"
#include "screens/level_complete.h"

namespace scenes {

namespace {

bool Up(const platform::Component* screen) {
  return screen && screen->object().activeInHierarchy();
}

}  // namespace

void BestBadge::Update() {
  const Canvases::Canvas* set = screens.get();
  const EconomyManager* economy = EconomyManager::instance;
  if (!set || !economy) return;
  const int best = economy->GetHighScore();
  Canvases::GameOver* lost = set->gameOver.get();
  Canvases::LevelComplete* won = set->levelComplete.get();
  const bool result = Up(lost) || Up(won);
  if (!result) {
    if (Up(set->game.get()) && !inGame_) {
      inGame_ = true;
      bestAtStart_ = best;
    }
    if (!Up(set->game.get())) inGame_ = false;
    newBest_ = false;
    return;
  }
  // Only the first result frame compares, so the raised best score must be in the economy by then:
  // 120 at the start and 150 now gives true, an equal score false. Clearing inGame_ keeps the
  // answer for later frames.
  if (inGame_) {
    newBest_ = best > bestAtStart_;
    inGame_ = false;
  }
  if (!newBest_) return;
  for (platform::SceneObject* badge :
       {Up(lost) ? lost->newBest.get() : nullptr, Up(won) ? won->newBest.get() : nullptr})
    if (badge && !badge->activeSelf()) badge->SetActive(true);
}

void BestBadge::Describe(platform::JsonWriter& out) const {
  out.Field("newBest", newBest_);
}

}  // namespace scenes
