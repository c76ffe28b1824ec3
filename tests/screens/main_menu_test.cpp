// The main menu: render keys, the three switches and their events, pressed the way a player
// presses them.
#include <string>
#include <vector>

#include "screens_fixture.h"

namespace {

using Events = std::vector<std::string>;
using platform::Color;
using platform::Image;
using platform::Rect;
using platform::SceneObject;
using platform::UIRect;
using platform::Vec2;

// Sets up a rendered main menu with its events recorded, then drives it by option maps, direct
// calls and pointer presses. A switch set by a key, a call or a press goes the same way: the
// status changes, a clicked event is raised, then an on or off event chosen from the status. The
// settings button works alike for its panel. Order is part of what is checked, so the tests
// compare whole event lists and empty the record between steps. Listeners that change a status in
// the middle of this sequence show when it is read.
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
  // Expects the panel to be closed: the press toggles, so a second call would close it again. The
  // two events of the opening are dropped, so that a test starts with an empty record.
  void OpenSettings() {
    Click(menu(), "Settings/ButtonSettings");
    TakeEvents();
  }
};

// The flag reported says whether the render must add a log line. It separates an absent key, which
// leaves the level quietly, from a malformed value, which leaves it and is logged.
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
    // Put back to 3 before each row, so that "Level 3" means the render left the label alone and
    // not that an earlier row had set it.
    menu().SetLevel(3);
    const std::size_t before = Log().size();
    menu().Render(c.options);
    EXPECT_EQ(TextAt(menu(), "Level"), c.shown) << c.shown;
    EXPECT_EQ(Log().size() > before, c.reported) << c.shown;
  }
  // Reads the newest log line, so the row with the number too large for an int has to stay last in
  // the table.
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
  // The order of the rows matters, as one menu runs through them. An empty map or a wrong-case key
  // keeps the state of the row before, while "True" and "1" are present but not exactly "true" and
  // so hide the icon.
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

  // "True" is not exactly "true", so it switches the sound off. The sound was off already and both
  // events still come, while the wrong-case "musicOn" leaves the music alone.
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
  // The press raises MusicClicked and MusicOn. The listener's nested call adds MusicClicked and
  // MusicOff, and back in the outer call the status is read again, found off, and MusicOff is
  // raised once more. Choosing between on and off a single time would lose the last event.
  EXPECT_EQ(TakeEvents(),
            (Events{"MusicClicked", "MusicOn", "MusicClicked", "MusicOff", "MusicOff"}));
  EXPECT_FALSE(menu().musicStatus);
}

TEST_F(MainMenuTest, ButtonsRaiseTheirEventsWithAClickAndStartPutsTheMenuAway) {
  OpenSettings();
  Click(menu(), "Settings/SettingsOpen/NoAds");
  Click(menu(), "Settings/ButtonSettings");  // the open panel's veil covers the Store button
  Click(menu(), "Store/ButtonStore");
  EXPECT_EQ(TakeEvents(),
            (Events{"NoAdsClicked", "OnSettingsClicked", "OnSettingsClosed", "OnStoreClicked"}));
  const std::size_t clicks = engine.audio().playedCount();
  // Four presses have been made so far, counting the one in OpenSettings whose events were
  // dropped.
  EXPECT_GE(clicks, 4u);
  EXPECT_EQ(engine.audio().played().back(), "click");

  // Starts as false, so the check below fails both when the event never comes and when it comes
  // after the hide.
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

// The open panel lies over a veil that dims the whole menu. A press on the veil is a press on the
// settings button: the menu's own switch closes the panel, with its events; a press on the card
// between the buttons changes nothing.
TEST_F(MainMenuTest, TheOpenPanelLiesOverAVeilThatClosesItWhenPressed) {
  SceneObject& veil = At(menu(), "Settings/SettingsOpen/Veil");
  EXPECT_FALSE(veil.activeInHierarchy());
  OpenSettings();
  ASSERT_TRUE(veil.activeInHierarchy());
  const Rect screen{0, 0, static_cast<float>(engine.screenWidth()),
                    static_cast<float>(engine.screenHeight())};
  const Rect covered = veil.GetComponent<UIRect>()->ScreenRect();
  EXPECT_EQ(covered.x, screen.x);
  EXPECT_EQ(covered.y, screen.y);
  EXPECT_EQ(covered.w, screen.w);
  EXPECT_EQ(covered.h, screen.h);
  const Color dim = veil.GetComponent<Image>()->color;
  // Bounds instead of exact values: the veil must be dark and more than half opaque, but its shade
  // can be tuned without touching this test.
  EXPECT_GT(dim.a, 0.5f) << "the menu behind is dimmed";
  EXPECT_LT(dim.r + dim.g + dim.b, 0.5f);

  // Between the two switches, on the card.
  const Rect card = At(menu(), "Settings/SettingsOpen/Card").GetComponent<UIRect>()->ScreenRect();
  const Vec2 music = pointer_driver::CentreOf(At(menu(), "Settings/SettingsOpen/Music"));
  const Vec2 audio = pointer_driver::CentreOf(At(menu(), "Settings/SettingsOpen/Audio"));
  // Taps a bare screen point, so whatever lies on top there receives the press. If the card let it
  // through to the veil, the panel would close.
  pointer_driver::Tap(engine, {(music.x + audio.x) / 2, music.y}, screens_test::kFrame);
  EXPECT_TRUE(veil.activeInHierarchy());
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_TRUE(menu().settingsStatus);

  // Over the Store button, which the veil covers.
  const Vec2 store = pointer_driver::CentreOf(At(menu(), "Store/ButtonStore"));
  // The tap must land on the veil. Were the button's centre under the card, the press would change
  // nothing and the check below would fail for the wrong reason.
  ASSERT_FALSE(card.Contains(store));
  pointer_driver::Tap(engine, store, screens_test::kFrame);
  EXPECT_EQ(TakeEvents(), (Events{"OnSettingsClicked", "OnSettingsClosed"}));
  EXPECT_FALSE(menu().settingsStatus);
  EXPECT_FALSE(veil.activeInHierarchy());
  EXPECT_FALSE(Visible(menu(), "Settings/SettingsOpen/Music"));
  // Closed, the Store button takes presses again.
  pointer_driver::Tap(engine, store, screens_test::kFrame);
  EXPECT_EQ(TakeEvents(), (Events{"OnStoreClicked"}));
}

}  // namespace
