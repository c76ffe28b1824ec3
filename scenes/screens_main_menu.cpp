#include <string>

#include "platform/event.h"
#include "platform/life.h"
#include "scenes/common_widgets.h"
#include "scenes/screens_parts.h"
#include "scenes/screens_theme.h"
#include "screens/main_menu.h"

namespace scenes {

using namespace platform;
namespace th = screens_theme;

namespace {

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

SceneObject& BuildSwitch(SceneObject& panel, const char* name, const char* icon, float x) {
  SceneObject& o = Centred(panel, name, {x, 0}, {th::kSwitchSize, th::kSwitchSize});
  MakeRoundButton(o, icon, th::kSwitchSize);
  SceneObject& off = Centred(o, "Off", {0, 0}, {th::kSwitchSize * 0.6f, th::kSwitchSize * 0.6f});
  AddImage(off, theme::kRed, ImageShape::Icon).icon = "close";
  off.SetActive(false);
  return o;
}

}  // namespace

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
  // The open panel is a row to the left of the button, in the band above the title.
  SceneObject& panel = Box(settings, "SettingsOpen", {0, 0.5f},
                           {-th::kSettingsPanelSize.x / 2 - 20, 0}, th::kSettingsPanelSize);
  AddImage(panel, theme::kPanel, ImageShape::RoundedRect, 60).raycastTarget = true;
  SceneObject& music = BuildSwitch(panel, "Music", "music", -160);
  SceneObject& audio = BuildSwitch(panel, "Audio", "sound", 0);
  SceneObject& noAds = Centred(panel, "NoAds", {160, 0}, {th::kSwitchSize, th::kSwitchSize});
  MakeRoundButton(noAds, "noads", th::kSwitchSize);
  panel.SetActive(false);

  const LifeHandle panelLife = LifeOf(panel);
  menu.OnSettingsOpened.AddListener(panelLife, [&panel] { panel.SetActive(true); });
  menu.OnSettingsClosed.AddListener(panelLife, [&panel] { panel.SetActive(false); });
  BindSwitchLook(music, menu.MusicOn, menu.MusicOff);
  BindSwitchLook(audio, menu.AudioOn, menu.AudioOff);
  menu.OnStartClicked.AddListener(LifeOf(menu), [&menu] { menu.Deactivate(0); });
}

}  // namespace scenes
