#include "scenes/main_scene.h"

#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/board_layout.h"
#include "board/grid.h"
#include "board/shape_box.h"
#include "effects/color_manager.h"
#include "flow/economy_manager.h"
#include "flow/game_manager.h"
#include "modes/bomb_game.h"
#include "modes/firework_game.h"
#include "modes/lines_game.h"
#include "modes/score_game.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/life.h"
#include "platform/render.h"
#include "platform/scene_object.h"
#include "platform/ui.h"
#include "scenes/board_scene.h"
#include "scenes/board_templates.h"
#include "scenes/common_widgets.h"
#include "scenes/effects_themes.h"
#include "scenes/main_economy.h"
#include "scenes/main_feel.h"
#include "scenes/main_feel_theme.h"
#include "scenes/main_hud_best.h"
#include "scenes/main_theme.h"
#include "scenes/screens_canvas.h"
#include "screens/main_menu.h"

namespace scenes {

namespace {

using namespace platform;
namespace mt = main_theme;

// The modes put a special piece at its cell's position relative to the grid; the grid lies under
// the board at its own offset and scale, so the piece is moved to where the cell is seen.
void ShowOverCell(ShapeBox& piece) {
  SceneObject* parent = piece.object().parent();
  Board* board = parent ? parent->GetComponentInParent<Board>() : nullptr;
  if (!board || !board->grid) return;
  Vec3 p = piece.object().position();
  Vec3 seen = board->grid->object().TransformPoint({p.x, p.y, 0});
  piece.object().SetPosition({seen.x, seen.y, ShapeBox::kPlacedDepth});
}

// A special piece of `base` drawn with the scene's own `material`, which the themes recolour.
Template SpecialPiece(Template base, MaterialPtr material) {
  return [base, material](SceneObject& root) {
    base(root);
    for (MeshRenderer* mesh : root.GetComponentsInChildren<MeshRenderer>(true))
      mesh->material = material;
    for (ShapeBox* piece : root.GetComponentsInChildren<ShapeBox>(true)) {
      piece->OnBoxPlaced.AddListener(LifeOf(*piece), [piece] { ShowOverCell(*piece); });
      // The burst that the piece's own blast look adds takes the theme's colour of the moment.
      piece->OnBoxBlasted.AddListener(LifeOf(*piece), [piece, material] {
        for (ParticleBurst* burst : piece->object().GetComponentsInChildren<ParticleBurst>(true))
          burst->color = material->color;
      });
    }
  };
}

void PlayOn(Event<>& event, const Component& owner, const char* sound) {
  Engine* engine = &owner.engine();
  event.AddListener(LifeOf(owner), [engine, sound] { engine->audio().PlaySound(sound); });
}

void AddHomeButton(SceneObject& parent, Vec2 anchor, Vec2 centre, float size,
                   GameManager& manager) {
  SceneObject& home = parent.AddChild("Home");
  PlaceUI(home, anchor, centre, {size, size});
  MakeRoundButton(home, "home", size, mt::kRoundButton)
      .onClick.AddListener(LifeOf(manager), [&manager] { manager.Home(); });
}

struct ChallengeLabels {
  Text* text;
  Text* count;
};

// The one-line description and the counter, in a panel under the head-up display. Its own canvas
// draws below the screen set, so result screens and the menu cover it. Hidden until play starts.
ChallengeLabels BuildChallengePanel(Scene& scene) {
  SceneObject& root = scene.CreateRoot("ChallengeCanvas");
  auto& canvas = root.AddComponent<UICanvas>();
  canvas.sortOrder = -1;
  canvas.inWorld = true;
  canvas.planeDepth = mt::kPanelDepth;
  SceneObject& panel = root.AddChild("ChallengePanel");
  PlaceUI(panel, {0.5f, 1}, {0, -mt::kPanelTop}, mt::kPanelSize);
  auto& backdrop = panel.AddComponent<Image>();
  backdrop.color = mt::kPanel;
  backdrop.cornerRadius = mt::kPanelRadius;
  backdrop.raycastTarget = false;

  Text& text =
      AddLabel(panel, "ChallengeText", theme::kTextSmall, mt::kChallengeText, TextAlign::Left);
  UIRect& textRect = *text.object().GetComponent<UIRect>();
  textRect.offsetMin.x = 50;
  textRect.offsetMax.x = -mt::kCountWidth;
  Text& count =
      AddLabel(panel, "ChallengeCount", theme::kTextMedium, mt::kCountText, TextAlign::Right);
  UIRect& countRect = *count.object().GetComponent<UIRect>();
  countRect.offsetMin.x = mt::kPanelSize.x - mt::kCountWidth;
  countRect.offsetMax.x = -50;
  panel.SetActive(false);
  return {&text, &count};
}

template <class Mode>
Mode& AddMode(SceneObject& modes, const char* name, const Template& board, ChallengeLabels labels) {
  SceneObject& o = modes.AddChild(name);
  auto& mode = o.AddComponent<Mode>();
  mode.boardTemplate = board;
  mode.challengeText = labels.text;
  mode.challengeCountText = labels.count;
  PlayOn(mode.OnGameComplete, mode, "complete");
  PlayOn(mode.OnGameOver, mode, "lose");
  return mode;
}

// With a game in progress kept, the menu's Start reads CONTINUE and its hint says what it does.
void ShowGameInProgress(GameManager& manager, SceneObject& canvas) {
  Text* caption = nullptr;
  if (SceneObject* o = canvas.FindPath("MainMenu/Start/ButtonStart/Label"))
    caption = o->GetComponent<Text>();
  Text* hint = nullptr;
  if (SceneObject* o = canvas.FindPath("MainMenu/Hint")) hint = o->GetComponentInChildren<Text>();
  manager.OnGameInProgress.AddListener(LifeOf(manager), [caption, hint] {
    if (caption) caption->text = "CONTINUE";
    if (hint) hint->text = "Start goes on with the game you left.";
  });
}

// Keeps the glow behind the grid wherever the board's layout puts it (under the display in
// portrait, at the left in landscape), grown with the cell. Without a board it stays put.
class GlowFollowsGrid : public Component {
 public:
  Ref<SpriteRenderer> glow;
  std::string_view Kind() const override { return "GlowFollowsGrid"; }

 protected:
  void Update() override {
    SpriteRenderer* sprite = glow.get();
    if (!sprite) return;
    if (!layout_) layout_ = engine().scene().FindComponent<BoardLayout>();
    BoardLayout* layout = layout_.get();
    if (!layout || !layout->grid) return;
    const Vec3 at = layout->grid->position();
    sprite->object().SetPosition({at.x, at.y, mt::kGlowPosition.z});
    const float grow = layout->ScreenScale() / mt::kGlowCell;
    sprite->size = {mt::kGlowSize.x * grow, mt::kGlowSize.y * grow};
  }

 private:
  Ref<BoardLayout> layout_;
};

void MoveUp(SceneObject* object, float by) {
  if (!object) return;
  if (auto* rect = object->GetComponent<UIRect>()) {
    rect->offsetMin.y += by;
    rect->offsetMax.y += by;
  }
}

}  // namespace

void BuildMainScene(Scene& scene) {
  Camera& camera = AddBoardCamera(scene);
  Engine& engine = camera.engine();
  engine.audio().PlayMusic("music");

  SceneObject& glow = scene.CreateRoot("Backdrop");
  glow.SetLocalPosition(mt::kGlowPosition);
  auto& glowSprite = glow.AddComponent<SpriteRenderer>();
  glowSprite.sprite = SpriteKind::RadialGlow;
  glowSprite.size = mt::kGlowSize;
  glowSprite.color = theme::kBlue;
  glow.AddComponent<GlowFollowsGrid>().glow = &glowSprite;

  scene.CreateRoot("EconomyManager").AddComponent<EconomyManager>();

  ChallengeLabels labels = BuildChallengePanel(scene);
  MaterialPtr fireworkMaterial = MakeMaterial("Firework", mt::kFirework);
  MaterialPtr bombMaterial = MakeMaterial("Bomb", mt::kBomb);
  const PieceSkins skins = BuildPieceSkins(scene);
  SceneObject& feedback = BuildFeedbackCanvas(scene);
  const Template board = WithBlastFeedback(BoardTemplate(skins.shapes), feedback);
  SceneObject& modes = scene.CreateRoot("Modes");
  auto& lines = AddMode<LinesGame>(modes, "LinesGame", board, labels);
  auto& score = AddMode<ScoreGame>(modes, "ScoreGame", board, labels);
  auto& fireworks = AddMode<FireworkGame>(modes, "FireworkGame", board, labels);
  fireworks.fireworkTemplate =
      WithSpecialBlast(SpecialPiece(FireworkTemplate(), fireworkMaterial), "firework");
  auto& bombs = AddMode<BombGame>(modes, "BombGame", board, labels);
  bombs.fireworkTemplate = WithSpecialBlast(SpecialPiece(BombTemplate(), bombMaterial), "bomb",
                                            main_feel_theme::kBombFlame);

  SceneObject& canvas = BuildScreens(scene);
  // The top panel is not shown during play: the head-up display takes its band.
  MoveUp(canvas.FindPath("Game/Top"), mt::kHudLift);
  BindResultEntrances(canvas, feedback);
  BindScoreRollUp(canvas);

  SceneObject& managerObject = scene.CreateRoot("GameManager");
  auto& manager = managerObject.AddComponent<GameManager>();
  manager.linesGame = &lines;
  manager.scoreGame = &score;
  manager.fireworkGame = &fireworks;
  manager.bombGame = &bombs;
  engine.audio().SetVolumeParameters("FXVolume", "MusicVolume");
  manager.audioMixer = &engine.audio().mixer();
  manager.canvasObject = &canvas;
  // The tray's pieces by name, in the skins they are drawn in, for a kept game to name.
  const std::vector<std::string_view> names = ShapeTemplateNames();
  for (std::size_t i = 0; i < names.size() && i < skins.shapes.size(); ++i)
    manager.pieceTemplates.emplace_back(std::string(names[i]), skins.shapes[i]);
  ShowGameInProgress(manager, canvas);
  BindHudBest(canvas, manager);

  BuildGameEconomy(scene, canvas, *skins.shop,
                   {&lines.OnGameComplete, &score.OnGameComplete, &fireworks.OnGameComplete,
                    &bombs.OnGameComplete});

  if (SceneObject* top = canvas.FindPath("Game/Top"))
    AddHomeButton(*top, {1, 1}, mt::kHudHomeCentre, mt::kHomeSize, manager);
  for (const char* screen : {"GameOver", "LevelComplete"})
    if (SceneObject* o = canvas.FindChild(screen))
      AddHomeButton(*o, {0.5f, 0}, {0, mt::kResultHomeBottom}, mt::kResultHomeSize, manager);

  SceneObject& themes = scene.CreateRoot("ColorThemes");
  ColorManager& colors =
      effects_scene::AddBoardThemes(themes, camera, fireworkMaterial, bombMaterial, glowSprite);
  if (SceneObject* menu = canvas.FindChild("MainMenu")) {
    SceneObject& button = menu->AddChild("Theme");
    PlaceUI(button, {0, 1}, mt::kThemeButtonCentre, {mt::kThemeButtonSize, mt::kThemeButtonSize});
    Button& themeButton = MakeRoundButton(button, "theme", mt::kThemeButtonSize, mt::kRoundButton);
    themeButton.onClick.AddListener(LifeOf(colors), [&colors] { colors.NextColor(); });
    BindMenuTheme(canvas, themeButton, camera);
    // Made after the menu, it would stand over the open settings panel's veil: it steps aside
    // while the panel is open.
    if (auto* mainMenu = menu->GetComponent<Canvases::MainMenu>()) {
      const LifeHandle life = LifeOf(button);
      mainMenu->OnSettingsOpened.AddListener(life, [&button] { button.SetActive(false); });
      mainMenu->OnSettingsClosed.AddListener(life, [&button] { button.SetActive(true); });
    }
  }
}

}  // namespace scenes
