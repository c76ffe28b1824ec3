/*
 * Every update copies the economy's best score into the display and picks its colour by whether
 * the game in play has raised it. Games are told apart by their Board: when the manager names a
 * new one, the best score of that moment becomes the mark to pass.
 */
#include "scenes/main_hud_best.h"

#include <string>
#include <string_view>

#include "board/board.h"
#include "flow/economy_manager.h"
#include "flow/game_manager.h"
#include "platform/component.h"
#include "platform/json.h"
#include "platform/life.h"
#include "platform/ui.h"
#include "scenes/screens_theme.h"

namespace scenes {

namespace {

using namespace platform;
namespace th = screens_theme;

class HudBest : public Component {
 public:
  Ref<SceneObject> best;
  Ref<Text> text;
  Ref<GameManager> manager;

  std::string_view Kind() const override { return "HudBest"; }
  void Describe(JsonWriter& out) const override { out.Field("newBest", newBest_); }

 protected:
  void Update() override {
    SceneObject* group = best.get();
    Text* label = text.get();
    const EconomyManager* economy = EconomyManager::instance;
    if (!group || !label) return;
    // The group is hidden rather than left with an old number, and comes back below once an
    // economy exists.
    if (!economy) {
      if (group->activeSelf()) group->SetActive(false);
      return;
    }
    const int score = economy->GetHighScore();
    // A new board is a new game; between games the last one's look stays.
    if (const GameManager* m = manager.get()) {
      Board* board = m->CurrentBoard();
      if (board && board != game_.get()) {
        game_ = board;
        atStart_ = score;
      }
    }
    // Strictly above the mark: with 120 at the start, 120 stays plain and 121 turns gold.
    newBest_ = game_ && score > atStart_;
    if (!group->activeSelf()) group->SetActive(true);
    label->text = std::to_string(score);
    label->color = newBest_ ? th::kHudNewBestText : th::kHudBestText;
  }

 private:
  Ref<Board> game_;
  int atStart_ = 0;
  bool newBest_ = false;
};

}  // namespace

void BindHudBest(SceneObject& screens, GameManager& manager) {
  SceneObject* top = screens.FindPath("Game/Top");
  SceneObject* best = top ? top->FindChild("Best") : nullptr;
  SceneObject* text = best ? best->FindChild("Text") : nullptr;
  // A text found means that top and best were found too, so both can be used below.
  if (!text) return;
  auto& view = top->AddComponent<HudBest>();
  view.best = best;
  view.text = text->GetComponent<Text>();
  view.manager = &manager;
}

}  // namespace scenes
