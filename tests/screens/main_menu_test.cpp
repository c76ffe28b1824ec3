// The main menu: render keys, the three switches and their events, pressed the way a player
// presses them.
#include <string>
#include <vector>

#include "screens_fixture.h"

namespace {

using Events = std::vector<std::string>;

struct MainMenuTest : screens_test::ScreensFixture {
  void SetUp() override {
    Canvases::MainMenu& m = menu();
    Record(m.OnStartClicked, "OnStartClicked");
    Record(m.OnStoreClicked, "OnStoreClicked");
    Record(m.OnSettingsClicked, "OnSettingsClicked");
    Record(m.OnSettingsOpened, "OnSettingsOpened");
    Record(m.OnSettingsClosed, "OnSettingsClosed");
    Record(m.NoAdsClicked, "NoAdsClicked");
    Record(m.MusicClicked, "MusicClicked");
    Record(m.MusicOn, "MusicOn");
    Record(m.MusicOff, "MusicOff");
    Record(m.Audioclicked, "Audioclicked");
    Record(m.AudioOn, "AudioOn");
    Record(m.AudioOff, "AudioOff");
    m.Render({});
    Step();
  }
  void OpenSettings() {
    Click(menu(), "Settings/ButtonSettings");
    TakeEvents();
  }
};

struct LevelCase {
  Options options;
  const char* shown;
  bool reported;
};

TEST_F(MainMenuTest, RenderShowsTheLevelFromAnIntegerAndOtherwiseLeavesIt) {
  const LevelCase cases[] = {
      {{{"level", "7"}}, "Level 7", false},   {{{"level", "007"}}, "Level 7", false},
      {{{"level", "-2"}}, "Level -2", false}, {{}, "Level 3", false},
      {{{"Level", "9"}}, "Level 3", false},   {{{"level", "7a"}}, "Level 3", true},
      {{{"level", ""}}, "Level 3", true},     {{{"level", "9999999999"}}, "Level 3", true},
  };
  for (const LevelCase& c : cases) {
    menu().SetLevel(3);
    const std::size_t before = Log().size();
    menu().Render(c.options);
    EXPECT_EQ(TextAt(menu(), "Level"), c.shown) << c.shown;
    EXPECT_EQ(Log().size() > before, c.reported) << c.shown;
  }
  EXPECT_NE(Log().back().find("\"level\" = \"9999999999\""), std::string::npos) << Log().back();
}

TEST_F(MainMenuTest, TheNotificationIconFollowsTheFlagAndKeepsItsStateWithoutTheKey) {
  EXPECT_FALSE(ShownSelf(menu(), "Store/LockIcon")) << "hidden from creation on";
  struct {
    Options options;
    bool shown;
  } cases[] = {
      {{{"showNotification", "true"}}, true},
      {{}, true},
      {{{"ShowNotification", "false"}}, true},
      {{{"showNotification", "True"}}, false},
      {{{"showNotification", "true"}}, true},
      {{{"showNotification", "1"}}, false},
      {{}, false},
  };
  for (const auto& c : cases) {
    menu().Render(c.options);
    EXPECT_EQ(ShownSelf(menu(), "Store/LockIcon"), c.shown);
  }
}

TEST_F(MainMenuTest, SwitchKeysSetTheSwitchesAndRaiseClickedThenOnOrOff) {
  menu().Render({{"MusicOn", "true"}, {"VolumeOn", "false"}});
  EXPECT_EQ(TakeEvents(), (Events{"Audioclicked", "AudioOff", "MusicClicked", "MusicOn"}))
      << "sound before music, whatever the order of the map";
  EXPECT_FALSE(menu().audioStatus);
  EXPECT_TRUE(menu().musicStatus);

  menu().Render({{"VolumeOn", "True"}, {"musicOn", "false"}});
  EXPECT_EQ(TakeEvents(), (Events{"Audioclicked", "AudioOff"}));
  menu().Render({{"level", "2"}});
  EXPECT_TRUE(TakeEvents().empty());

  // Setting a switch to the value it has still raises both events.
  menu().SetAudio(true);
  menu().SetAudio(true);
  EXPECT_EQ(TakeEvents(), (Events{"Audioclicked", "AudioOn", "Audioclicked", "AudioOn"}));
}

TEST_F(MainMenuTest, TheSettingsButtonTogglesThePanelThroughItsEvents) {
  EXPECT_FALSE(Visible(menu(), "Settings/SettingsOpen"));
  Click(menu(), "Settings/ButtonSettings");
  EXPECT_TRUE(menu().settingsStatus);
  EXPECT_TRUE(Visible(menu(), "Settings/SettingsOpen"));
  Click(menu(), "Settings/ButtonSettings");
  EXPECT_FALSE(menu().settingsStatus);
  EXPECT_FALSE(Visible(menu(), "Settings/SettingsOpen"));
  EXPECT_EQ(TakeEvents(), (Events{"OnSettingsClicked", "OnSettingsOpened", "OnSettingsClicked",
                                  "OnSettingsClosed"}));

  // The open or closed event follows the status as the click listeners leave it.
  menu().OnSettingsClicked.AddListener([this] { menu().settingsStatus = false; });
  Click(menu(), "Settings/ButtonSettings");
  EXPECT_EQ(TakeEvents(), (Events{"OnSettingsClicked", "OnSettingsClosed"}));
}

TEST_F(MainMenuTest, MusicAndAudioPressesFlipTheirSwitchAndTheIconsFollow) {
  OpenSettings();
  Click(menu(), "Settings/SettingsOpen/Music");
  EXPECT_FALSE(menu().musicStatus);
  EXPECT_TRUE(ShownSelf(menu(), "Settings/SettingsOpen/Music/Off"));
  Click(menu(), "Settings/SettingsOpen/Music");
  EXPECT_TRUE(menu().musicStatus);
  EXPECT_FALSE(ShownSelf(menu(), "Settings/SettingsOpen/Music/Off"));
  EXPECT_EQ(TakeEvents(), (Events{"MusicClicked", "MusicOff", "MusicClicked", "MusicOn"}));

  Click(menu(), "Settings/SettingsOpen/Audio");
  EXPECT_FALSE(menu().audioStatus);
  EXPECT_TRUE(ShownSelf(menu(), "Settings/SettingsOpen/Audio/Off"));
  EXPECT_EQ(TakeEvents(), (Events{"Audioclicked", "AudioOff"}));
  // A call sets the icon the same way as a press.
  menu().SetAudio(true);
  EXPECT_FALSE(ShownSelf(menu(), "Settings/SettingsOpen/Audio/Off"));
}

TEST_F(MainMenuTest, AMusicOnListenerThatSwitchesTheMusicOffIsFollowedByMusicOff) {
  OpenSettings();
  Click(menu(), "Settings/SettingsOpen/Music");  // off
  TakeEvents();
  menu().MusicOn.AddListener([this] { menu().SetMusic(false); });
  Click(menu(), "Settings/SettingsOpen/Music");
  EXPECT_EQ(TakeEvents(),
            (Events{"MusicClicked", "MusicOn", "MusicClicked", "MusicOff", "MusicOff"}));
  EXPECT_FALSE(menu().musicStatus);
}

TEST_F(MainMenuTest, ButtonsRaiseTheirEventsWithAClickAndStartPutsTheMenuAway) {
  OpenSettings();
  Click(menu(), "Settings/SettingsOpen/NoAds");
  Click(menu(), "Store/ButtonStore");
  EXPECT_EQ(TakeEvents(), (Events{"NoAdsClicked", "OnStoreClicked"}));
  const std::size_t clicks = engine.audio().playedCount();
  EXPECT_GE(clicks, 3u);
  EXPECT_EQ(engine.audio().played().back(), "click");

  bool visibleAtDeactivated = false;
  menu().OnDeactivated.AddListener(
      [this, &visibleAtDeactivated] { visibleAtDeactivated = menu().object().activeSelf(); });
  Click(menu(), "Start/ButtonStart");
  EXPECT_EQ(TakeEvents(), (Events{"OnStartClicked"}));
  EXPECT_TRUE(menu().object().activeSelf()) << "hidden on a later frame";
  Step();
  EXPECT_TRUE(visibleAtDeactivated);
  EXPECT_FALSE(menu().object().activeSelf());
  EXPECT_EQ(engine.audio().playedCount(), clicks + 1);
}

}  // namespace
