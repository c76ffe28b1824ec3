/*
 * Turns button presses and render options into events while holding the music, sound and settings
 * switches. Awake wires the buttons: some raise their event directly, others go through a Pressed
 * method that flips a switch first. Render sets the same switches through SetAudio and SetMusic,
 * so listeners hear of a change from either source in the same way.
 */
#include "screens/main_menu.h"

#include <string>

#include "platform/json.h"
#include "platform/scene_object.h"
#include "screens/child_lookup.h"
#include "screens/option_parse.h"

namespace Canvases {

namespace {

// Adds `listener` to the click of the button at `path` below `from`.
template <class F>
void OnClick(MainMenu& menu, const platform::SceneObject* from, std::string_view path, F listener) {
  // A button that is not found simply gets no listener, and the rest of the menu still works.
  if (auto* button = lookup::Widget<platform::Button>(menu, from, path))
    button->onClick.AddListener(platform::LifeOf(menu), std::move(listener));
}

}  // namespace

void MainMenu::Awake() {
  notification = lookup::Object(*this, &object(), "Store/LockIcon");
  if (notification) notification->SetActive(false);
  levelTxt = lookup::Widget<platform::Text>(*this, &object(), "Level");

  OnClick(*this, &object(), "Start/ButtonStart", [this] { OnStartClicked.Invoke(); });
  OnClick(*this, &object(), "Store/ButtonStore", [this] { OnStoreClicked.Invoke(); });
  platform::SceneObject* settings = lookup::Object(*this, &object(), "Settings");
  OnClick(*this, settings, "ButtonSettings", [this] { SettingsPressed(); });
  platform::SceneObject* panel = lookup::Object(*this, settings, "SettingsOpen");
  OnClick(*this, panel, "Music", [this] { MusicPressed(); });
  OnClick(*this, panel, "Audio", [this] { AudioPressed(); });
  OnClick(*this, panel, "NoAds", [this] { NoAdsClicked.Invoke(); });
}

void MainMenu::Render(const Options& options) {
  object().SetActive(true);
  if (std::optional<int> level = ReadInteger(options, "level", *this)) SetLevel(*level);
  if (std::optional<bool> show = ReadFlag(options, "showNotification"))
    if (notification) notification->SetActive(*show);
  // This goes through the setter, so "VolumeOn" = "false" raises Audioclicked and then AudioOff,
  // just as a press would. An absent key raises nothing.
  if (std::optional<bool> on = ReadFlag(options, "VolumeOn")) SetAudio(*on);
  if (std::optional<bool> on = ReadFlag(options, "MusicOn")) SetMusic(*on);
}

void MainMenu::SetLevel(int level) {
  if (levelTxt) levelTxt->text = "Level " + std::to_string(level);
}

void MainMenu::SetAudio(bool status) {
  audioStatus = status;
  Audioclicked.Invoke();
  // Tests the argument, not the field: an Audioclicked listener that changes audioStatus does not
  // alter which event follows.
  if (status)
    AudioOn.Invoke();
  else
    AudioOff.Invoke();
}

void MainMenu::SetMusic(bool status) {
  musicStatus = status;
  MusicClicked.Invoke();
  if (status)
    MusicOn.Invoke();
  else
    MusicOff.Invoke();
}

void MainMenu::SettingsPressed() {
  // Flipped before any event, so OnSettingsClicked listeners already see the new state.
  settingsStatus = !settingsStatus;
  OnSettingsClicked.Invoke();
  // Read after the click listeners, which may have changed it.
  if (settingsStatus)
    OnSettingsOpened.Invoke();
  else
    OnSettingsClosed.Invoke();
}

void MainMenu::MusicPressed() {
  musicStatus = !musicStatus;
  MusicClicked.Invoke();
  if (musicStatus) MusicOn.Invoke();
  // Read afresh: a MusicOn listener that switched the music off is followed by MusicOff.
  if (!musicStatus) MusicOff.Invoke();
}

void MainMenu::AudioPressed() {
  audioStatus = !audioStatus;
  // SetAudio stores the flipped value again and raises the events; from on, a press gives
  // Audioclicked, then AudioOff.
  SetAudio(audioStatus);
}

void MainMenu::Deactivate(float delay) {
  StartRoutine(deactivate(delay));
}

platform::Routine MainMenu::deactivate(float delay) {
  return deactivation_.Run(*this, OnDeactivated, delay);
}

void MainMenu::Describe(platform::JsonWriter& out) const {
  out.Field("musicStatus", musicStatus);
  out.Field("audioStatus", audioStatus);
  out.Field("settingsStatus", settingsStatus);
  out.Field("level", levelTxt ? levelTxt->text : std::string());
  // Reports the icon's own active flag, or false when there is no icon.
  out.Field("notification", notification && notification->activeSelf());
}

}  // namespace Canvases
