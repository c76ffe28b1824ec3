#include "scenes/screens_canvas.h"

#include <string>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/life.h"
#include "platform/ui.h"
#include "scenes/screens_theme.h"
#include "screens/canvas.h"
#include "screens/game.h"
#include "screens/game_over.h"
#include "screens/level_complete.h"
#include "screens/main_menu.h"
#include "screens/top_panel.h"

namespace scenes {

namespace {

using namespace platform;
namespace th = screens_theme;

constexpr Vec2 kCentre{0.5f, 0.5f};

// --- small builders
// -------------------------------------------------------------------------------

SceneObject& Box(SceneObject& parent, const char* name, Vec2 anchor, Vec2 centre, Vec2 size) {
  SceneObject& o = parent.AddChild(name);
  PlaceUI(o, anchor, centre, size);
  return o;
}

SceneObject& Centred(SceneObject& parent, const char* name, Vec2 centre, Vec2 size) {
  return Box(parent, name, kCentre, centre, size);
}

SceneObject& Stretched(SceneObject& parent, const char* name, float inset = 0) {
  SceneObject& o = parent.AddChild(name);
  StretchUI(o, inset);
  return o;
}

Text& AddText(SceneObject& o, const std::string& text, float size, Color color = theme::kWhite,
              bool bold = true) {
  auto& label = o.AddComponent<Text>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.bold = bold;
  return label;
}

// A picture that lets presses through to whatever lies under it.
Image& AddImage(SceneObject& o, Color color, ImageShape shape = ImageShape::RoundedRect,
                float radius = 24) {
  auto& image = o.AddComponent<Image>();
  image.color = color;
  image.shape = shape;
  image.cornerRadius = radius;
  image.raycastTarget = false;
  return image;
}

Image& AddIcon(SceneObject& parent, const char* name, const char* icon, Vec2 anchor, Vec2 centre,
               float size, Color color = theme::kWhite) {
  SceneObject& o = Box(parent, name, anchor, centre, {size, size});
  Image& image = AddImage(o, color, ImageShape::Icon);
  image.icon = icon;
  return image;
}

// A full-screen backdrop that also keeps presses from reaching the screens below.
void AddBackdrop(SceneObject& screen, Color color) {
  Image& image = AddImage(screen, color, ImageShape::Rect);
  image.raycastTarget = true;
}

void PlayClick(Button& button) {
  Engine* engine = &button.engine();
  button.onClick.AddListener(LifeOf(button), [engine] { engine->audio().PlaySound("click"); });
}

// Makes `o` a rounded button of `color` with an optional icon at its left end and a caption.
Button& MakeButton(SceneObject& o, Color color, const std::string& caption, float fontSize,
                   const char* icon = nullptr, float iconSize = 0) {
  Image& image = o.AddComponent<Image>();
  image.color = color;
  image.cornerRadius = th::kButtonRadius;
  Button& button = o.AddComponent<Button>();
  PlayClick(button);
  if (icon) AddIcon(o, "Icon", icon, {0, 0.5f}, {iconSize / 2 + 36, 0}, iconSize);
  if (!caption.empty()) {
    SceneObject& label = Stretched(o, "Label");
    if (icon) label.GetComponent<UIRect>()->offsetMin.x = iconSize + 40;
    AddText(label, caption, fontSize);
  }
  return button;
}

// A round button holding only an icon.
Button& MakeRoundButton(SceneObject& o, const char* icon, float size) {
  Image& image = o.AddComponent<Image>();
  image.color = th::kRoundButton;
  image.shape = ImageShape::Circle;
  Button& button = o.AddComponent<Button>();
  PlayClick(button);
  AddIcon(o, "Icon", icon, kCentre, {0, 0}, size * 0.6f);
  return button;
}

// "BarBg" with "Fill", "lvlCurrent" and "lvlNext", filling `bar`.
void BuildProgressBar(SceneObject& bar, float fill) {
  SceneObject& bg = Stretched(bar, "BarBg");
  AddImage(bg, th::kBarBackground, ImageShape::RoundedRect, th::kBarHeight / 2);
  SceneObject& fillObject = Stretched(bg, "Fill", 10);
  // Clear of the two level labels at the ends.
  fillObject.GetComponent<UIRect>()->offsetMin.x = th::kBarEndSize / 2;
  fillObject.GetComponent<UIRect>()->offsetMax.x = -th::kBarEndSize / 2;
  Image& fillImage = AddImage(fillObject, th::kBarFill, ImageShape::RoundedRect, 25);
  fillImage.fillMethod = FillMethod::Horizontal;
  fillImage.SetFillAmount(fill);
  const Vec2 end{th::kBarEndSize, th::kBarEndSize};
  SceneObject& current = Box(bg, "lvlCurrent", {0, 0.5f}, {0, 0}, end);
  AddImage(current, th::kBarEnd, ImageShape::Circle);
  AddText(current, "1", theme::kTextSmall, theme::kBackgroundDeep);
  SceneObject& next = Box(bg, "lvlNext", {1, 0.5f}, {0, 0}, end);
  AddImage(next, th::kBarEnd, ImageShape::Circle);
  AddText(next, "2", theme::kTextSmall, theme::kBackgroundDeep);
}

// Keeps a button's caption clear of a countdown at its right end.
void LeaveRoomRight(SceneObject& button, float px) {
  button.FindChild("Label")->GetComponent<UIRect>()->offsetMax.x = -px;
}

// A radial countdown: a dark disc with the full "fill" pie over it, inside `timer`.
Image& BuildTimer(SceneObject& timer, const char* fillName) {
  AddImage(timer, th::kTimerBackground, ImageShape::Circle);
  SceneObject& fill = Stretched(timer, fillName, 10);
  Image& image = AddImage(fill, th::kTimerFill, ImageShape::Circle);
  image.fillMethod = FillMethod::Radial;
  image.SetFillAmount(1);
  return image;
}

// --- main menu
// ------------------------------------------------------------------------------------

// Music and Audio: the icon dims and the "Off" mark shows while the switch is off.
void BindSwitchLook(SceneObject& button, Event<>& on, Event<>& off) {
  Image* icon = button.FindChild("Icon")->GetComponent<Image>();
  SceneObject* mark = button.FindChild("Off");
  const LifeHandle life = LifeOf(button);
  on.AddListener(life, [icon, mark] {
    icon->color = theme::kWhite;
    mark->SetActive(false);
  });
  off.AddListener(life, [icon, mark] {
    icon->color = th::kSwitchOff;
    mark->SetActive(true);
  });
}

SceneObject& BuildSwitch(SceneObject& panel, const char* name, const char* icon, float y) {
  SceneObject& o = Centred(panel, name, {0, y}, {th::kSwitchSize, th::kSwitchSize});
  MakeRoundButton(o, icon, th::kSwitchSize);
  SceneObject& off = Centred(o, "Off", {0, 0}, {th::kSwitchSize * 0.6f, th::kSwitchSize * 0.6f});
  AddImage(off, theme::kRed, ImageShape::Icon).icon = "close";
  off.SetActive(false);
  return o;
}

void BuildMainMenu(SceneObject& screen) {
  StretchUI(screen);
  // A canvas of its own under the head-up display's, so that a press reaches the display while
  // both are up.
  screen.AddComponent<UICanvas>().sortOrder = th::kMenuSortOrder;
  AddBackdrop(screen, th::kMenuBackground);
  auto& menu = screen.AddComponent<Canvases::MainMenu>();

  SceneObject& title = Box(screen, "Title", {0.5f, 1}, {0, -560}, {1000, 160});
  AddText(title, "BLOCK PUZZLE", theme::kTextHuge, theme::kGold);
  // A row of blocks under the title, in the pieces' colours.
  SceneObject& blocks = Box(screen, "Blocks", {0.5f, 1}, {0, -710}, {520, 100});
  const Color colours[] = {theme::kRed, theme::kOrange, theme::kGreen, theme::kBlue,
                           theme::kPurple};
  for (int i = 0; i < 5; ++i) {
    const std::string name = "Block" + std::to_string(i);
    SceneObject& block =
        Box(blocks, name.c_str(), {0.5f, 0.5f}, {static_cast<float>(i - 2) * 104, 0}, {92, 92});
    AddImage(block, colours[i], ImageShape::RoundedRect, 16);
  }

  SceneObject& level = Centred(screen, "Level", {0, 110}, {800, 120});
  AddText(level, "Level 1", theme::kTextLarge);

  SceneObject& start = Centred(screen, "Start", {0, -110}, th::kStartSize);
  MakeButton(Stretched(start, "ButtonStart"), th::kStartButton, "PLAY", theme::kTextLarge, "play",
             120);

  SceneObject& store = Centred(screen, "Store", {0, -380}, th::kStoreSize);
  MakeButton(Stretched(store, "ButtonStore"), th::kStoreButton, "Store", theme::kTextMedium,
             "store", 90);
  // The notification badge on the store button's corner; the menu hides it on creation.
  SceneObject& badge = Box(store, "LockIcon", {1, 1}, {-14, -14}, {84, 84});
  AddImage(badge, th::kNotification, ImageShape::Circle);
  AddIcon(badge, "Icon", "lock", kCentre, {0, 0}, 52);

  SceneObject& hint = Box(screen, "Hint", {0.5f, 0}, {0, 230}, {980, 140});
  AddText(hint, "Drag pieces onto the grid. Fill a row or a column to blast it.",
          theme::kTextSmall * 0.8f, theme::kTextDim, false);

  // Last, so the open panel lies over everything else of the menu.
  SceneObject& settings =
      Box(screen, "Settings", {1, 1}, {-120, -th::kTopBand - 100}, th::kSettingsSize);
  MakeRoundButton(Stretched(settings, "ButtonSettings"), "settings", th::kSettingsSize.x);
  SceneObject& panel = Box(settings, "SettingsOpen", {0.5f, 0},
                           {0, -th::kSettingsPanelSize.y / 2 - 20}, th::kSettingsPanelSize);
  AddImage(panel, theme::kPanel, ImageShape::RoundedRect, 60).raycastTarget = true;
  SceneObject& music = BuildSwitch(panel, "Music", "music", 160);
  SceneObject& audio = BuildSwitch(panel, "Audio", "sound", 0);
  SceneObject& noAds = Centred(panel, "NoAds", {0, -160}, {th::kSwitchSize, th::kSwitchSize});
  MakeRoundButton(noAds, "noads", th::kSwitchSize);
  panel.SetActive(false);

  const LifeHandle panelLife = LifeOf(panel);
  menu.OnSettingsOpened.AddListener(panelLife, [&panel] { panel.SetActive(true); });
  menu.OnSettingsClosed.AddListener(panelLife, [&panel] { panel.SetActive(false); });
  BindSwitchLook(music, menu.MusicOn, menu.MusicOff);
  BindSwitchLook(audio, menu.AudioOn, menu.AudioOff);
  menu.OnStartClicked.AddListener(LifeOf(menu), [&menu] { menu.Deactivate(0); });
}

// --- head-up display and top panel
// ----------------------------------------------------------------

void BuildHud(SceneObject& screen) {
  StretchUI(screen);
  // A canvas of its own that stands in the world, so a dragged piece passes over it; under the
  // rest of the set for clicks.
  auto& canvas = screen.AddComponent<UICanvas>();
  canvas.sortOrder = th::kHudSortOrder;
  canvas.inWorld = true;
  canvas.planeDepth = th::kHudDepth;
  screen.AddComponent<Canvases::Game>();
  SceneObject& top =
      Box(screen, "Top", {0.5f, 1}, {0, -th::kTopBand - th::kHudSize.y / 2}, th::kHudSize);
  AddImage(top, Color::Hex(0x000000, 0.25f), ImageShape::RoundedRect, 40);

  SceneObject& score = Box(top, "Score", {0.5f, 1}, {0, -70}, {480, 120});
  AddText(Stretched(score, "Text"), "0", 104, theme::kGold);
  SceneObject& level = Box(top, "Level", {0, 1}, {150, -70}, {260, 80});
  AddText(level, "Level 1", theme::kTextSmall, theme::kTextDim);

  SceneObject& bar = Box(top, "ProgressBar", {0.5f, 0}, {0, 55}, {840, th::kBarHeight});
  BuildProgressBar(bar, 0);
}

void BuildTopPanel(SceneObject& screen) {
  PlaceUI(screen, {0.5f, 1}, {0, -th::kTopBand / 2}, {1080, th::kTopBand});
  AddImage(screen, th::kTopPanelBackground, ImageShape::Rect).raycastTarget = true;
  auto& panel = screen.AddComponent<Canvases::TopPanel>();
  panel.gemsBoostSpeed = th::kGemsBoostSpeed;

  SceneObject& best = Box(screen, "Highscore", {0, 0.5f}, {270, -10}, th::kPillSize);
  AddImage(best, th::kPill, ImageShape::RoundedRect, 75);
  AddIcon(best, "Icon", "trophy", {0, 0.5f}, {80, 0}, 96, theme::kGold);
  SceneObject& bestText = Stretched(best, "Text");
  bestText.GetComponent<UIRect>()->offsetMin.x = 150;
  AddText(bestText, "0", theme::kTextLarge);

  SceneObject& gems = Box(screen, "Gems", {1, 0.5f}, {-270, -10}, th::kPillSize);
  AddImage(gems, th::kPill, ImageShape::RoundedRect, 75);
  AddIcon(gems, "Icon", "gem", {0, 0.5f}, {80, 0}, 96, theme::kCyan);
  SceneObject& gemsText = Stretched(gems, "Text");
  gemsText.GetComponent<UIRect>()->offsetMin.x = 150;
  AddText(gemsText, "0", theme::kTextLarge);
}

// --- result screens
// -------------------------------------------------------------------------------

void BuildCard(SceneObject& screen, const std::string& heading, Color headingColour) {
  AddBackdrop(screen, th::kResultBackdrop);
  SceneObject& card = Centred(screen, "Card", {0, -20}, th::kCardSize);
  AddImage(card, th::kCard, ImageShape::RoundedRect, 60);
  SceneObject& head = Centred(screen, "Heading", {0, 590}, {900, 150});
  AddText(head, heading, theme::kTextLarge * 1.2f, headingColour);
}

// "Gems" with its "Icon" and "Text", inside "FinalScores".
void BuildGemsBlock(SceneObject& scores, float y) {
  SceneObject& gems = Centred(scores, "Gems", {0, y}, {420, 110});
  AddIcon(gems, "Icon", "gem", {0, 0.5f}, {70, 0}, 90, theme::kCyan);
  SceneObject& text = Stretched(gems, "Text");
  text.GetComponent<UIRect>()->offsetMin.x = 130;
  AddText(text, "0", theme::kTextLarge, theme::kCyan);
}

void BuildNewBest(SceneObject& scores) {
  SceneObject& badge = Box(scores, "NewBest", {0.5f, 1}, {270, -40}, {300, 90});
  AddImage(badge, theme::kGold, ImageShape::RoundedRect, 45);
  AddIcon(badge, "Icon", "star", {0, 0.5f}, {48, 0}, 64, theme::kBackgroundDeep);
  SceneObject& label = Stretched(badge, "Label");
  label.GetComponent<UIRect>()->offsetMin.x = 70;
  AddText(label, "NEW BEST", theme::kTextSmall * 0.85f, theme::kBackgroundDeep);
}

// "Score" with the label on the object itself and a caption above it, inside "FinalScores".
void BuildScoreBlock(SceneObject& scores, float y) {
  SceneObject& score = Centred(scores, "Score", {0, y}, {800, 170});
  AddText(score, "0", 150);
  SceneObject& caption = Box(score, "Caption", {0.5f, 1}, {0, 20}, {400, 60});
  AddText(caption, "SCORE", theme::kTextSmall, theme::kTextDim);
}

// The CTA: the button on "CtaButton" itself, with its countdown at "Timer"/"Fill".
void BuildCta(SceneObject& screen, float y) {
  SceneObject& cta = Centred(screen, "CtaButton", {0, y}, th::kTimedButtonSize);
  MakeButton(cta, th::kCtaButton, "Double it", theme::kTextMedium, "video", 100);
  LeaveRoomRight(cta, 160);
  SceneObject& timer = Box(cta, "Timer", {1, 0.5f}, {-85, 0}, {130, 130});
  BuildTimer(timer, "Fill");
}

// A group `name` holding a button `button`.
Button& BuildGroupButton(SceneObject& screen, const char* name, const char* button, float y,
                         Vec2 size, Color colour, const std::string& caption, float fontSize,
                         const char* icon = nullptr) {
  SceneObject& group = Centred(screen, name, {0, y}, size);
  return MakeButton(Stretched(group, button), colour, caption, fontSize, icon, 100);
}

void BuildGameOver(SceneObject& screen) {
  StretchUI(screen);
  BuildCard(screen, "Game Over", theme::kRed);
  auto& over = screen.AddComponent<Canvases::GameOver>();

  SceneObject& title = Centred(screen, "Title", {0, 480}, {900, 100});
  AddText(title, "Out of moves", theme::kTextMedium);

  SceneObject& scores = Centred(screen, "FinalScores", {0, 200}, {900, 420});
  SceneObject& sun = Centred(scores, "bgSun", {0, 0}, {600, 600});
  AddImage(sun, th::kSunHalo, ImageShape::Circle);
  AddImage(Stretched(sun, "Core", 90), th::kSun, ImageShape::Circle);
  BuildScoreBlock(scores, 70);
  BuildGemsBlock(scores, -130);
  BuildNewBest(scores);

  SceneObject& bar = Centred(screen, "ProgressBar", {0, -60}, {820, th::kBarHeight});
  BuildProgressBar(bar, 0);

  SceneObject& revive = Centred(screen, "Revive", {0, -240}, th::kTimedButtonSize);
  SceneObject& reviveButton = Stretched(revive, "ButtonRevive");
  MakeButton(reviveButton, th::kReviveButton, "Revive", theme::kTextMedium, "heart", 100);
  LeaveRoomRight(reviveButton, 160);
  // The countdown sits over the button's right end and lets presses through to it.
  SceneObject& timer = Box(revive, "Panel", {1, 0.5f}, {-85, 0}, {130, 130});
  BuildTimer(timer, "fill");

  BuildCta(screen, -430);
  BuildGroupButton(screen, "Continue", "ButtonContinue", -610, th::kContinueSize,
                   th::kContinueButton, "Continue", theme::kTextLarge, "restart");
  BuildGroupButton(screen, "NoThanks", "Button", -610, th::kNoThanksSize, th::kNoThanksButton,
                   "No thanks", theme::kTextSmall);

  over.OnContinueButtonClicked.AddListener(LifeOf(over), [&over] { over.Deactivate(0); });
}

void BuildLevelComplete(SceneObject& screen) {
  StretchUI(screen);
  BuildCard(screen, "Level Complete!", theme::kGreen);
  auto& complete = screen.AddComponent<Canvases::LevelComplete>();

  SceneObject& title = Centred(screen, "Title", {0, 480}, {900, 100});
  AddText(title, "Well done!", theme::kTextMedium);
  SceneObject& stars = Centred(screen, "Stars", {0, 385}, {420, 130});
  for (int i = 0; i < 3; ++i) {
    const std::string name = "Star" + std::to_string(i);
    AddIcon(stars, name.c_str(), "star", kCentre,
            {static_cast<float>(i - 1) * 140, i == 1 ? 10.f : 0}, i == 1 ? 130 : 104, theme::kGold);
  }

  SceneObject& scores = Centred(screen, "FinalScores", {0, 130}, {900, 360});
  BuildScoreBlock(scores, 50);
  BuildGemsBlock(scores, -120);
  BuildNewBest(scores);

  SceneObject& bar = Centred(screen, "ProgressBar", {0, -90}, {820, th::kBarHeight});
  BuildProgressBar(bar, 0);

  BuildCta(screen, -290);
  BuildGroupButton(screen, "Continue", "Button", -480, th::kContinueSize, th::kContinueButton,
                   "Continue", theme::kTextLarge, "play");
  // Below Continue: after a CTA render the two may stand together.
  BuildGroupButton(screen, "NoThanks", "Button", -620, th::kNoThanksSize, th::kNoThanksButton,
                   "No thanks", theme::kTextSmall);

  complete.OnContinueButtonClicked.AddListener(LifeOf(complete),
                                               [&complete] { complete.Deactivate(0); });
}

}  // namespace

void BuildScreenSet(SceneObject& set) {
  const bool nested = set.parent() && set.parent()->GetComponentInParent<UICanvas>();
  if (nested)
    StretchUI(set);
  else
    set.AddComponent<UICanvas>();
  set.AddComponent<Canvases::Canvas>();

  // Drawn in this order: the head-up display over the menu, the result screens over both, and
  // the top panel over everything.
  BuildMainMenu(set.AddChild("MainMenu"));
  BuildHud(set.AddChild("Game"));
  SceneObject& over = set.AddChild("GameOver");
  BuildGameOver(over);
  SceneObject& complete = set.AddChild("LevelComplete");
  BuildLevelComplete(complete);
  SceneObject& top = set.AddChild("TopPanel");
  BuildTopPanel(top);

  auto& panel = *top.GetComponent<Canvases::TopPanel>();
  const LifeHandle panelLife = LifeOf(panel);
  over.GetComponent<Canvases::GameOver>()->OnGivingGems.AddListener(
      panelLife, [&panel](int gems) { panel.BoostGems(gems); });
  complete.GetComponent<Canvases::LevelComplete>()->OnGivingGems.AddListener(
      panelLife, [&panel](int gems) { panel.BoostGems(gems); });
}

SceneObject& BuildScreens(Scene& scene) {
  return scene.InstantiateRoot(BuildScreenSet, "Canvas");
}

SceneObject& BuildScreens(SceneObject& parent) {
  return parent.Instantiate(BuildScreenSet, "Canvas");
}

}  // namespace scenes
