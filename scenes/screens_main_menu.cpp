#include "scenes/screens_main_menu.h"

#include <algorithm>
#include <string>
#include <vector>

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

// The switches of the open panel in their row order, with the label shown under each.
struct SettingsEntry {
  const char* name;
  const char* icon;
  const char* label;
};
constexpr SettingsEntry kSettingsEntries[] = {
    {"Music", "music", "Music"}, {"Audio", "sound", "Sound"}, {"NoAds", "noads", "No ads"}};

// A round button of the open panel with its label under it; a switch also has its "Off" mark.
SceneObject& BuildEntry(SceneObject& panel, const SettingsEntry& entry, bool isSwitch) {
  SceneObject& o = Centred(panel, entry.name, {0, 0}, {th::kSwitchSize, th::kSwitchSize});
  MakeRoundButton(o, entry.icon, th::kSwitchSize);
  if (isSwitch) {
    SceneObject& off = Centred(o, "Off", {0, 0}, {th::kSwitchSize * 0.6f, th::kSwitchSize * 0.6f});
    AddImage(off, theme::kRed, ImageShape::Icon).icon = "close";
    off.SetActive(false);
  }
  // Under the button, wider than it so that a longer word keeps on one line.
  SceneObject& label =
      Box(o, "Label", {0.5f, 0}, {0, -th::kSwitchLabelGap - th::kSwitchLabelHeight / 2},
          {th::kSwitchSpacing, th::kSwitchLabelHeight});
  AddText(label, entry.label, theme::kTextSmall, th::kSwitchLabel);
  return o;
}

// Puts the shown buttons of the open panel side by side under the card's title, the card as wide
// as their row.
void LayOutSettings(SceneObject& panel) {
  std::vector<SceneObject*> shown;
  for (const SettingsEntry& entry : kSettingsEntries)
    if (SceneObject* o = panel.FindChild(entry.name); o && o->activeSelf()) shown.push_back(o);
  const float n = static_cast<float>(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const float x = (static_cast<float>(i) - (n - 1) / 2) * th::kSwitchSpacing;
    PlaceUI(*shown[i], kCentre, {x, th::kSettingsCardY - th::kSwitchRowDrop},
            {th::kSwitchSize, th::kSwitchSize});
  }
  if (SceneObject* card = panel.FindChild("Card")) {
    // Each button with its label takes one spacing of the row.
    const float row = n * th::kSwitchSpacing + 2 * th::kSettingsPadding;
    PlaceUI(*card, kCentre, {0, th::kSettingsCardY},
            {std::max(row, th::kSettingsCardMinWidth), th::kSettingsCardHeight});
  }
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

  // Last, so the open panel lies over everything else of the menu. The settings button stays
  // over the panel's veil: a second press closes the panel, as does a press on the veil.
  SceneObject& settings = Stretched(screen, "Settings");
  SceneObject& panel = Stretched(settings, "SettingsOpen");
  SceneObject& gear =
      Box(settings, "ButtonSettings", {1, 1}, {-120, -th::kTopBand - 100}, th::kSettingsSize);
  Button& gearButton = MakeRoundButton(gear, "settings", th::kSettingsSize.x);

  SceneObject& veil = Stretched(panel, "Veil");
  AddImage(veil, th::kSettingsVeil, ImageShape::Rect, 0).raycastTarget = true;
  auto& veilButton = veil.AddComponent<Button>();
  veilButton.pressedLook = false;
  // The same as a press on the settings button, so the menu's own switch closes the panel.
  veilButton.onClick.AddListener(LifeOf(veil), [&gearButton] { gearButton.onClick.Invoke(); });
  // The card takes presses, so that one between the buttons leaves the panel open.
  SceneObject& card = Centred(panel, "Card", {0, 0}, {0, th::kSettingsCardHeight});
  AddImage(card, th::kSettingsCard, ImageShape::RoundedRect, th::kSettingsCardRadius)
      .raycastTarget = true;
  UIRect& heading = StretchUI(card.AddChild("Title"));
  heading.anchorMin.y = 1;
  heading.offsetMin.y = -th::kSettingsTitleHeight;
  AddText(heading.object(), "Settings", theme::kTextLarge);
  SceneObject& music = BuildEntry(panel, kSettingsEntries[0], true);
  SceneObject& audio = BuildEntry(panel, kSettingsEntries[1], true);
  BuildEntry(panel, kSettingsEntries[2], false);
  LayOutSettings(panel);
  panel.SetActive(false);

  const LifeHandle panelLife = LifeOf(panel);
  menu.OnSettingsOpened.AddListener(panelLife, [&panel] { panel.SetActive(true); });
  menu.OnSettingsClosed.AddListener(panelLife, [&panel] { panel.SetActive(false); });
  BindSwitchLook(music, menu.MusicOn, menu.MusicOff);
  BindSwitchLook(audio, menu.AudioOn, menu.AudioOff);
  menu.OnStartClicked.AddListener(LifeOf(menu), [&menu] { menu.Deactivate(0); });
}

void HideSettingsEntry(SceneObject& menuScreen, const char* name) {
  SceneObject* panel = menuScreen.FindPath("Settings/SettingsOpen");
  SceneObject* entry = panel ? panel->FindChild(name) : nullptr;
  if (!entry) return;
  entry->SetActive(false);
  LayOutSettings(*panel);
}

}  // namespace scenes
