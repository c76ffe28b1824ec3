/*
 * Builds a scene for trying out the screens: a camera, the screen set, and a bar of five buttons
 * under a root of its own. A start component renders the menu and the top panel once, and after
 * that each button renders one screen with fixed sample values. Everything reaches the screens
 * through the references held by the one Canvases::Canvas, and each is tested before use, so a
 * screen that is absent is skipped. The game-over screen also gets listeners that put its buttons
 * away and close it.
 */
#include "scenes/screens_preview.h"

#include <functional>
#include <iterator>
#include <string>

#include "platform/camera.h"
#include "platform/life.h"
#include "platform/ui.h"
#include "scenes/screens_canvas.h"
#include "scenes/screens_theme.h"
#include "screens/canvas.h"
#include "screens/game.h"
#include "screens/game_over.h"
#include "screens/level_complete.h"
#include "screens/main_menu.h"
#include "screens/options.h"
#include "screens/top_panel.h"

namespace scenes {

namespace {

using namespace platform;

// Opens the main menu and the top panel at start; the screen set has hidden every screen on its
// creation.
class ScreensPreview : public Component {
 public:
  // Filled in by BuildScreensPreview right after the component is added; while it is empty, Start
  // renders nothing.
  Ref<Canvases::Canvas> canvas;
  std::string_view Kind() const override { return "ScreensPreview"; }

 protected:
  void Start() override {
    if (!canvas) return;
    if (auto* menu = canvas->mainMenu.get()) menu->Render({{"level", "5"}});
    if (auto* top = canvas->topPanel.get()) top->Render({{"HighScore", "205"}, {"Gems", "5"}});
  }
};

// The timed buttons' fill images run empty and a render does not refill them; the preview does,
// so that every showing counts down again.
void Refill(Ref<Image> image) {
  if (image) image->SetFillAmount(1);
}

// A press that gives the gems hands them out once: the two buttons go while the gems count
// down, and the screen closes when the hand-out ends. The next render shows them again.
void CloseAfterHandOut(Canvases::GameOver& screen) {
  SceneObject& o = screen.object();
  // The groups are looked up once, by name, and kept as Refs. The handler tests each one again
  // when it runs, so a missing group is passed over.
  Ref<SceneObject> continueGroup = o.FindChild("Continue");
  Ref<SceneObject> noThanksGroup = o.FindChild("NoThanks");
  auto putAway = [continueGroup, noThanksGroup] {
    if (SceneObject* g = continueGroup.get()) g->SetActive(false);
    if (SceneObject* g = noThanksGroup.get()) g->SetActive(false);
  };
  // The last listener captures the screen by reference, so all three are tied to the screen's own
  // life and cannot run after it is gone.
  const LifeHandle life = LifeOf(screen);
  screen.OnContinueButtonWithGemsClicked.AddListener(life, putAway);
  screen.OnNoThanksButtonWithGemsClicked.AddListener(life, putAway);
  screen.OnGiveGemsEnded.AddListener(life, [&screen] { screen.Deactivate(0); });
}

// Builds the bar from a table of captions and handlers. The button count and widths follow from
// the table, so a new sample needs only a new entry.
void BuildBar(Scene& scene, Canvases::Canvas& canvas) {
  SceneObject& root = scene.CreateRoot("PreviewBar");
  // Above the menu's order of -2 and the head-up display's of -1, so the bar is drawn over them.
  root.AddComponent<UICanvas>().sortOrder = 10;
  SceneObject& bar = root.AddChild("Bar");
  // Centred 60 above the bottom edge and 120 tall, the bar covers the lowest 120 reference pixels.
  PlaceUI(bar, {0.5f, 0}, {0, 60}, {1080, 120});
  auto& background = bar.AddComponent<Image>();
  background.color = Color::Hex(0x000000, 0.6f);
  background.shape = ImageShape::Rect;

  struct Entry {
    const char* name;
    std::function<void()> open;
  };
  // The handlers outlive this call, so they capture this pointer by value. They are tied to their
  // button's life, not the canvas's, so the screen set has to stay as long as the bar does.
  Canvases::Canvas* set = &canvas;
  const Entry entries[] = {
      {"Menu",
       [set] {
         if (auto* s = set->mainMenu.get())
           s->Render({{"level", "5"}, {"showNotification", "true"}});
       }},
      {"HUD",
       [set] {
         if (auto* s = set->game.get()) {
           s->Render({{"Score", "5"},
                      {"progressLevel", "20"},
                      {"progressNextLevel", "21"},
                      {"level", "20"}});
           s->UpdateProgress(4, 3);
         }
       }},
      {"Lost",
       [set] {
         if (auto* s = set->gameOver.get()) {
           // Both countdown images are filled again here, since this screen has two timed buttons;
           // the "Won" sample has one.
           Refill(s->ctaButtonFill);
           Refill(s->reviveButtonFill);
           s->Render({{"ReviveButtonTime", "5"},
                      {"CtaButtonTime", "4"},
                      {"Score", "120"},
                      {"Gems", "3"},
                      {"ShouldGiveGems", "true"},
                      {"NewBest", "true"},
                      {"Title", "Out of moves"}});
         }
       }},
      {"Won",
       [set] {
         if (auto* s = set->levelComplete.get()) {
           Refill(s->ctaButtonFill);
           s->Render({{"CtaButtonTime", "5"},
                      {"Score", "9000"},
                      {"Gems", "2"},
                      {"progressStart", "0.5"},
                      {"progressEnd", "0.75"},
                      {"progressLevel", "20"},
                      {"progressNextLevel", "21"}});
         }
       }},
      {"Top",
       [set] {
         if (auto* s = set->topPanel.get()) s->Render({{"HighScore", "205"}, {"Gems", "5"}});
       }},
  };
  // With five entries each slot is 216 wide: the first button is centred at 108 and the last at
  // 972, and each is 200 wide, leaving 16 between neighbours.
  const float width = 1080.0f / static_cast<float>(std::size(entries));
  for (std::size_t i = 0; i < std::size(entries); ++i) {
    SceneObject& o = bar.AddChild(entries[i].name);
    PlaceUI(o, {0, 0.5f}, {width * (static_cast<float>(i) + 0.5f), 0}, {width - 16, 96});
    auto& image = o.AddComponent<Image>();
    image.color = theme::kPanelLight;
    auto& button = o.AddComponent<Button>();
    button.onClick.AddListener(LifeOf(o), entries[i].open);
    SceneObject& label = o.AddChild("Label");
    StretchUI(label);
    auto& text = label.AddComponent<Text>();
    text.text = entries[i].name;
    text.fontSize = theme::kTextSmall;
    text.bold = true;
  }
}

}  // namespace

void BuildScreensPreview(Scene& scene) {
  SceneObject& cameraObject = scene.CreateRoot("Main Camera");
  cameraObject.SetLocalPosition({0, 0, -10});
  auto& camera = cameraObject.AddComponent<Camera>();
  camera.backgroundColor = theme::kBackgroundDeep;

  SceneObject& screens = BuildScreens(scene);
  // Dereferenced without a test: the object BuildScreens returns must carry the Canvas component
  // itself.
  auto& canvas = *screens.GetComponent<Canvases::Canvas>();
  auto& preview = screens.AddComponent<ScreensPreview>();
  preview.canvas = &canvas;
  // Found among the screens, which are all active while the scene is built.
  if (auto* over = screens.GetComponentInChildren<Canvases::GameOver>()) CloseAfterHandOut(*over);
  BuildBar(scene, canvas);
}

}  // namespace scenes
