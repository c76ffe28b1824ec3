// The screens' scene data: every widget the screens look up exists with the kind they need, the
// layout fits a portrait phone screen, and the small "Screens" scene opens the screens.
#include <string>
#include <vector>

#include "platform/ui.h"
#include "scenes/screens_preview.h"
#include "screens_fixture.h"
#include "tests/platform/pointer_driver.h"

namespace {

using namespace platform;

enum class Kind { Object, Text, Image, Button };

struct WidgetCase {
  const char* screen;
  const char* path;
  Kind kind;
};

const WidgetCase kWidgets[] = {
    {"MainMenu", "Level", Kind::Text},
    {"MainMenu", "Store/LockIcon", Kind::Object},
    {"MainMenu", "Start/ButtonStart", Kind::Button},
    {"MainMenu", "Store/ButtonStore", Kind::Button},
    {"MainMenu", "Settings/ButtonSettings", Kind::Button},
    {"MainMenu", "Settings/SettingsOpen/Music", Kind::Button},
    {"MainMenu", "Settings/SettingsOpen/Audio", Kind::Button},
    {"MainMenu", "Settings/SettingsOpen/NoAds", Kind::Button},
    {"Game", "Top/Score/Text", Kind::Text},
    {"Game", "Top/ProgressBar", Kind::Object},
    {"Game", "Top/ProgressBar/BarBg/lvlCurrent", Kind::Text},
    {"Game", "Top/ProgressBar/BarBg/lvlNext", Kind::Text},
    {"Game", "Top/ProgressBar/BarBg/Fill", Kind::Image},
    {"Game", "Top/Level", Kind::Text},
    {"TopPanel", "Highscore/Text", Kind::Text},
    {"TopPanel", "Gems/Text", Kind::Text},
    {"GameOver", "Title", Kind::Text},
    {"GameOver", "CtaButton", Kind::Button},
    {"GameOver", "CtaButton/Timer/Fill", Kind::Image},
    {"GameOver", "FinalScores/Score", Kind::Text},
    {"GameOver", "FinalScores/Gems", Kind::Object},
    {"GameOver", "FinalScores/Gems/Text", Kind::Text},
    {"GameOver", "FinalScores/NewBest", Kind::Object},
    {"GameOver", "FinalScores/bgSun", Kind::Object},
    {"GameOver", "ProgressBar/BarBg/lvlCurrent", Kind::Text},
    {"GameOver", "ProgressBar/BarBg/lvlNext", Kind::Text},
    {"GameOver", "ProgressBar/BarBg/Fill", Kind::Image},
    {"GameOver", "Continue/ButtonContinue", Kind::Button},
    {"GameOver", "NoThanks/Button", Kind::Button},
    {"GameOver", "Revive/Panel/fill", Kind::Image},
    {"GameOver", "Revive/ButtonRevive", Kind::Button},
    {"LevelComplete", "Title", Kind::Text},
    {"LevelComplete", "CtaButton", Kind::Button},
    {"LevelComplete", "CtaButton/Timer/Fill", Kind::Image},
    {"LevelComplete", "FinalScores/Score", Kind::Text},
    {"LevelComplete", "FinalScores/Gems/Text", Kind::Text},
    {"LevelComplete", "FinalScores/NewBest", Kind::Object},
    {"LevelComplete", "ProgressBar/BarBg/lvlCurrent", Kind::Text},
    {"LevelComplete", "ProgressBar/BarBg/lvlNext", Kind::Text},
    {"LevelComplete", "ProgressBar/BarBg/Fill", Kind::Image},
    {"LevelComplete", "Continue/Button", Kind::Button},
    {"LevelComplete", "NoThanks/Button", Kind::Button},
};

using ScreensSceneTest = screens_test::ScreensFixture;

TEST_F(ScreensSceneTest, EveryLookedUpWidgetExistsWithItsKind) {
  for (const WidgetCase& c : kWidgets) {
    SCOPED_TRACE(std::string(c.screen) + "/" + c.path);
    SceneObject* o = set.FindPath(std::string(c.screen) + "/" + c.path);
    ASSERT_NE(o, nullptr);
    if (c.kind == Kind::Text) {
      EXPECT_NE(o->GetComponent<Text>(), nullptr);
    }
    if (c.kind == Kind::Image) {
      EXPECT_NE(o->GetComponent<Image>(), nullptr);
    }
    if (c.kind == Kind::Button) {
      EXPECT_NE(o->GetComponent<Button>(), nullptr);
      EXPECT_NE(o->GetComponent<Image>(), nullptr) << "a button is drawn and can be pressed";
    }
  }
  // The timed fills empty round a dial, the bars from left to right; timers start full.
  EXPECT_EQ(set.FindPath("GameOver/Revive/Panel/fill")->GetComponent<Image>()->fillMethod,
            FillMethod::Radial);
  EXPECT_EQ(set.FindPath("GameOver/CtaButton/Timer/Fill")->GetComponent<Image>()->fillAmount(),
            1.0f);
  EXPECT_EQ(set.FindPath("Game/Top/ProgressBar/BarBg/Fill")->GetComponent<Image>()->fillMethod,
            FillMethod::Horizontal);

  // Rendering every screen finds every widget: nothing is reported.
  menu().Render({});
  hud().Render({});
  top().Render({});
  over().Render({});
  complete().Render({});
  EXPECT_TRUE(Log().empty()) << Log().front();
}

TEST_F(ScreensSceneTest, EveryWidgetFitsThePortraitScreenAndButtonsAreEasyToHit) {
  menu().Render({{"showNotification", "true"}});
  Click(menu(), "Settings/ButtonSettings");
  hud().Render({{"progressLevel", "1"}, {"progressNextLevel", "2"}, {"level", "1"}});
  top().Render({});
  over().Render({{"CtaButtonTime", "3"},
                 {"ReviveButtonTime", "3"},
                 {"Score", "1"},
                 {"Gems", "1"},
                 {"Title", "t"},
                 {"NewBest", "true"},
                 {"progressStart", "0"},
                 {"progressEnd", "1"},
                 {"progressLevel", "1"},
                 {"progressNextLevel", "2"}});
  complete().Render({{"CtaButtonTime", "3"},
                     {"progressStart", "0"},
                     {"progressEnd", "1"},
                     {"progressLevel", "1"},
                     {"progressNextLevel", "2"},
                     {"NewBest", "true"}});
  const Rect screen{0, 0, 1080, 1920};
  for (SceneObject* o : engine.scene().AllObjects()) {
    if (!o->activeInHierarchy()) continue;
    auto* rect = o->GetComponent<UIRect>();
    if (!rect) continue;
    const Rect r = rect->ScreenRect();
    SCOPED_TRACE(o->Path());
    EXPECT_GE(r.x, screen.x - 0.5f);
    EXPECT_GE(r.y, screen.y - 0.5f);
    EXPECT_LE(r.x + r.w, screen.w + 0.5f);
    EXPECT_LE(r.y + r.h, screen.h + 0.5f);
    if (o->GetComponent<Button>()) {
      EXPECT_GE(r.w, 100.0f);
      EXPECT_GE(r.h, 100.0f);
    }
    if (auto* text = o->GetComponent<Text>()) {
      EXPECT_GE(text->fontSize, 34.0f);
    }
  }
}

TEST_F(ScreensSceneTest, TheScreenSetCanLieBelowAnotherCanvas) {
  SceneObject& root = engine.scene().CreateRoot("Ui");
  root.AddComponent<UICanvas>();
  SceneObject& nested = scenes::BuildScreens(root);
  EXPECT_EQ(nested.name(), "Canvas");
  EXPECT_EQ(nested.GetComponent<UICanvas>(), nullptr);
  auto* nestedSet = nested.GetComponent<Canvases::Canvas>();
  ASSERT_NE(nestedSet, nullptr);
  ASSERT_TRUE(nestedSet->mainMenu);
  EXPECT_NE(nestedSet->mainMenu.get(), canvas.mainMenu.get());
  EXPECT_FALSE(nestedSet->mainMenu->object().activeSelf());
}

TEST(ScreensScene, OpensWithTheMenuAndTopPanelAndItsBarRendersTheScreens) {
  Engine engine(screens_test::QuietConfig());
  engine.scenes().Register("Screens", scenes::BuildScreensPreview);
  ASSERT_TRUE(engine.LoadSceneNow("Screens"));
  engine.Step(screens_test::kFrame);
  auto* set = engine.scene().Find("Canvas")->GetComponent<Canvases::Canvas>();
  ASSERT_NE(set, nullptr);
  EXPECT_TRUE(set->mainMenu->object().activeSelf());
  EXPECT_TRUE(set->topPanel->object().activeSelf());
  EXPECT_FALSE(set->gameOver->object().activeSelf());

  auto tap = [&engine](const char* name) {
    pointer_driver::Tap(
        engine,
        pointer_driver::CentreOf(*engine.scene().Find(std::string("PreviewBar/Bar/") + name)),
        screens_test::kFrame);
  };
  tap("Lost");
  EXPECT_TRUE(set->gameOver->object().activeSelf());
  EXPECT_TRUE(set->gameOver->reviveButton->activeSelf());
  tap("Won");
  EXPECT_TRUE(set->levelComplete->object().activeSelf());
  tap("HUD");
  EXPECT_TRUE(set->game->object().activeSelf());
  EXPECT_TRUE(engine.debug().lines().empty());

  // The game-over sample gives its gems once: its No thanks hands them out, both buttons go,
  // and the screen closes when the hand-out ends.
  set->levelComplete->object().SetActive(false);
  tap("Lost");
  Canvases::GameOver& over = *set->gameOver;
  int given = 0;
  over.OnGivingGems.AddListener([&given](int gems) { given += gems; });
  ASSERT_TRUE(over.noThanksButton->object().activeInHierarchy());
  const Vec2 c = over.noThanksButton->object().GetComponent<UIRect>()->ScreenRect().Center();
  engine.input().PointerDown(c);
  engine.input().PointerUp(c);
  engine.Step(screens_test::kFrame);
  EXPECT_EQ(given, 3);
  EXPECT_FALSE(over.noThanksButton->object().activeInHierarchy());
  EXPECT_FALSE(over.continueButton->object().activeInHierarchy());
  for (int i = 0; i < 30; ++i) engine.Step(screens_test::kFrame);
  EXPECT_EQ(over.gemsText->text, "0");
  EXPECT_FALSE(over.object().activeSelf()) << "closed once the hand-out ended";
  EXPECT_EQ(given, 3);
  tap("Lost");
  EXPECT_TRUE(over.noThanksButton->object().activeInHierarchy());
}

}  // namespace

namespace {

// Scene data that lacks a screen's widgets is reported, and the screen still renders, counts and
// hands out without touching what is not there.
TEST(BareScreens, MissingWidgetsAreReportedAndNothingBreaks) {
  platform::Engine engine(screens_test::QuietConfig());
  platform::SceneObject& root = engine.scene().CreateRoot("Bare");
  root.AddComponent<platform::UICanvas>();
  auto& menu = root.AddChild("Menu").AddComponent<Canvases::MainMenu>();
  auto& hud = root.AddChild("Hud").AddComponent<Canvases::Game>();
  auto& top = root.AddChild("Top").AddComponent<Canvases::TopPanel>();
  auto& over = root.AddChild("Over").AddComponent<Canvases::GameOver>();
  auto& complete = root.AddChild("Complete").AddComponent<Canvases::LevelComplete>();
  EXPECT_GE(engine.debug().lines().size(), 20u);
  for (const char* screen : {"MainMenu", "Game", "TopPanel", "GameOver", "LevelComplete"}) {
    bool named = false;
    for (const std::string& line : engine.debug().lines())
      named = named || line.rfind(screen, 0) == 0;
    EXPECT_TRUE(named) << screen;
  }

  const Options all{{"level", "3"},
                    {"showNotification", "true"},
                    {"VolumeOn", "true"},
                    {"MusicOn", "false"},
                    {"Score", "5"},
                    {"Gems", "2"},
                    {"HighScore", "9"},
                    {"progressLevel", "1"},
                    {"progressNextLevel", "2"},
                    {"progressStart", "0"},
                    {"progressEnd", "1"},
                    {"CtaButtonTime", "1"},
                    {"ReviveButtonTime", "1"},
                    {"Title", "t"},
                    {"ShouldGiveGems", "true"},
                    {"NewBest", "true"}};
  menu.Render(all);
  hud.Render(all);
  hud.UpdateProgress(2, 1);
  top.Render(all);
  top.BoostGems(3);
  over.Render(all);
  over.GiveGems();
  complete.Render(all);
  complete.GiveGems();
  for (int i = 0; i < 240; ++i) engine.Step(screens_test::kFrame);
  EXPECT_EQ(over.gems, 2);
  EXPECT_TRUE(menu.object().activeSelf());
}

}  // namespace
