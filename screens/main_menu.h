// The main menu: the current level, Start, the store button with its notification icon, and the
// settings button with a panel holding the Music, Audio (sound effects) and No-ads buttons. Every
// press becomes an event; the menu holds the music, sound and settings-panel switches and raises an
// On or Off event whenever one is set. It never reads or writes the preferences store, and it does
// not show the settings panel or change the switch icons itself: scene data binds those to the
// events.
#pragma once

#include <string_view>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/life.h"
#include "platform/ui.h"
#include "screens/options.h"
#include "screens/screen_deactivation.h"

namespace Canvases {

class MainMenu : public platform::Component {
 public:
  platform::Event<> OnStartClicked;
  platform::Event<> OnStoreClicked;
  platform::Event<> OnSettingsClicked;
  platform::Event<> OnSettingsOpened;
  platform::Event<> OnSettingsClosed;
  platform::Event<> NoAdsClicked;
  platform::Event<> MusicClicked;
  platform::Event<> MusicOn;
  platform::Event<> MusicOff;
  platform::Event<> Audioclicked;
  platform::Event<> AudioOn;
  platform::Event<> AudioOff;
  platform::Event<> OnDeactivated;
  bool musicStatus = true;
  bool audioStatus = true;
  bool settingsStatus = false;
  platform::Ref<platform::Text> levelTxt;
  platform::Ref<platform::SceneObject> notification;

  // Shows the menu, then applies "level", "showNotification", "VolumeOn" and "MusicOn".
  void Render(const Options& options);
  void SetLevel(int level);
  // Both raise their events also when the switch already had that value.
  void SetAudio(bool audioStatus);
  void SetMusic(bool musicStatus);
  void Deactivate(float delay);

  std::string_view Kind() const override { return "MainMenu"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Awake() override;

 private:
  void SettingsPressed();
  void MusicPressed();
  void AudioPressed();
  platform::Routine deactivate(float delay);

  ScreenDeactivation deactivation_;
};

}  // namespace Canvases
