// The screens' scene data: every widget the screens look up exists with the kind they need, the
// layout fits a portrait phone screen, and the small "Screens" scene opens the screens.
#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui.h"
#include "scenes/screens_preview.h"
#include "screens_fixture.h"
#include "tests/platform/pointer_driver.h"

namespace {

using namespace platform;

// Tests the screen set on three fronts: a table of widget paths is looked up and the screens
// rendered, the layout is measured in screen pixels at several sizes, and a small preview scene is
// driven by taps. Tests built on the shared fixture start from its freshly built `set`, show what
// they need through Render and read the objects back; the size tests also set the screen size
// before their body runs. The preview and bare-scene tests make an engine of their own, since they
// need a scene without the fixture's set.
enum class Kind { Object, Text, Image, Button };

// A path relative to its screen: the test joins the two, so {"MainMenu", "Level"} is looked up
// from the set's root as "MainMenu/Level".
struct WidgetCase {
  const char* screen;
  const char* path;
  // Kind::Object asks for no more than existence; the other kinds also name a component the object
  // must carry.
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

// Works through the table first, then pins a few fill settings, and last renders the five screens
// to see that the log stays empty.
TEST_F(ScreensSceneTest, EveryLookedUpWidgetExistsWithItsKind) {
  for (const WidgetCase& c : kWidgets) {
    SCOPED_TRACE(std::string(c.screen) + "/" + c.path);
    SceneObject* o = set.FindPath(std::string(c.screen) + "/" + c.path);
    // Fatal, unlike the kind checks below, because they dereference `o`; a missing widget
    // therefore ends the test at its row, and the trace names it.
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
  // The streamed message is evaluated on failure alone, so front() is never called on an empty
  // log.
  EXPECT_TRUE(Log().empty()) << Log().front();
}

// Width and height in pixels, in the order SetScreenSize takes them.
struct ScreenSize {
  int w, h;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in ScreenSize's namespace;
// without it a failure would print the parameter as raw bytes.
void PrintTo(const ScreenSize& s, std::ostream* out) {
  *out << s.w << "x" << s.h;
}

// Phones tall and short, tablets, and a landscape desktop window.
const ScreenSize kScreenSizes[] = {{720, 1280},  {1080, 1920}, {1080, 2400}, {1440, 3200},
                                   {1536, 2048}, {1920, 1080}, {540, 960}};

class ScreensAtSize : public screens_test::ScreensFixture,
                      public ::testing::WithParamInterface<ScreenSize> {
 protected:
  // Runs once the fixture's members have built the screens, so the size changes under a finished
  // set and the layout has to follow it.
  void SetUp() override { engine.SetScreenSize(GetParam().w, GetParam().h); }
  // Screen pixels per reference pixel.
  float Scale() const {
    // The smaller ratio wins, so the 1080x1920 reference fits both ways. 1080x2400 gives min(1,
    // 1.25) = 1; the landscape 1920x1080 gives min(1.78, 0.5625) = 0.5625.
    return std::min(static_cast<float>(GetParam().w) / 1080,
                    static_cast<float>(GetParam().h) / 1920);
  }
};

TEST_P(ScreensAtSize, EveryWidgetFitsTheScreenAndButtonsAreEasyToHit) {
  // The options here and below are chosen to bring up optional widgets such as the notification,
  // the timed buttons and the new-best badge, because the loop skips whatever is inactive.
  menu().Render({{"showNotification", "true"}});
  // Opens the settings panel so that its switches are active and get measured too.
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
  Step();
  const Rect screen{0, 0, static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)};
  // Walks the whole engine scene rather than a list of widgets, so an object added to the scene
  // data is measured without a change here.
  for (SceneObject* o : engine.scene().AllObjects()) {
    if (!o->activeInHierarchy()) continue;
    auto* rect = o->GetComponent<UIRect>();
    // An object without a UIRect has no rectangle to compare.
    if (!rect) continue;
    const Rect r = rect->ScreenRect();
    SCOPED_TRACE(o->Path());
    // Half a pixel of slack on each side absorbs rounding: on a 720 pixel wide screen a right edge
    // at 720.4 passes and one at 721 fails.
    EXPECT_GE(r.x, screen.x - 0.5f);
    EXPECT_GE(r.y, screen.y - 0.5f);
    EXPECT_LE(r.x + r.w, screen.w + 0.5f);
    EXPECT_LE(r.y + r.h, screen.h + 0.5f);
    if (o->GetComponent<Button>()) {
      // The minimum is in reference pixels and shrinks with the screen: at 540x960 the scale is
      // 0.5, so a button needs 50 real pixels each way.
      EXPECT_GE(r.w, 100.0f * Scale());
      EXPECT_GE(r.h, 100.0f * Scale());
    }
    if (auto* text = o->GetComponent<Text>()) {
      // Compared without Scale(), unlike the rectangles: the limit applies to the component's own
      // font size, whatever the screen.
      EXPECT_GE(text->fontSize, 34.0f);
    }
    // A caption beside an icon (buttons, the new-best badge) keeps clear of it, so that a long
    // caption, which fills its box, does not touch the icon. A caption under its icon (the
    // settings switches) is not beside it.
    SceneObject* icon = o->FindChild("Icon");
    SceneObject* label = o->FindChild("Label");
    if (icon && label && icon->activeSelf() && label->activeSelf() &&
        icon->GetComponent<UIRect>() && label->GetComponent<UIRect>()) {
      const Rect i = icon->GetComponent<UIRect>()->ScreenRect();
      const Rect l = label->GetComponent<UIRect>()->ScreenRect();
      const float iconMiddle = i.y + i.h / 2;
      // Beside means that the icon's vertical middle falls within the caption's height and its
      // left edge lies left of the caption's centre. For a caption from y 100 to 140, an icon with
      // its middle at 120 may count, while one centred at 170 sits above and is left out.
      const bool beside = iconMiddle > l.y && iconMiddle < l.y + l.h && i.x < l.x + l.w / 2;
      if (beside) {
        // Measures from the icon's right edge to the caption's left edge. The next two checks
        // measure from the icon and the caption to the edges of the object holding both.
        EXPECT_GE(l.x - (i.x + i.w), 20 * Scale()) << "the caption's box reaches the icon";
        EXPECT_GE(i.x - r.x, 16 * Scale()) << "the icon at the very edge";
        EXPECT_GE(r.x + r.w - (l.x + l.w), 16 * Scale()) << "the caption at the very edge";
      }
    }
  }
}

// What the result screens are shown with: by the game (the score, gems from the level's reward,
// the new-best badge), by the showcase, and with every block at once.
struct CardCase {
  // Used as the trace, so a failure tells which card it came from.
  const char* name;
  // Picks the screen: true renders the game-over screen, false the level-complete one.
  bool lost;
  Options options;
  int gems = 0;  // handed to the level-complete screen after the render, as the game does
};

// A row without a fourth value leaves `gems` at 0, and SetGems is then not called. The showcase
// win is such a row: its gems come through the "Gems" option instead.
const CardCase kCards[] = {
    {"lost in play", true, {{"Score", "120"}}},
    {"lost in play with a new best", true, {{"Score", "120"}, {"NewBest", "true"}}},
    {"lost in the showcase", true, {{"ReviveButtonTime", "5"}}},
    {"lost with every block",
     true,
     {{"ReviveButtonTime", "5"},
      {"CtaButtonTime", "4"},
      {"Score", "120"},
      {"Gems", "3"},
      {"NewBest", "true"},
      {"Title", "Out of moves"}}},
    {"won without gems", false, {{"Score", "900"}}},
    {"won without gems with a new best", false, {{"Score", "900"}, {"NewBest", "true"}}},
    {"won in play", false, {{"Score", "900"}}, 10},
    {"won in play with a new best", false, {{"Score", "900"}, {"NewBest", "true"}}, 10},
    {"won in the showcase",
     false,
     {{"CtaButtonTime", "5"},
      {"Score", "9000"},
      {"Gems", "2"},
      {"progressStart", "0.5"},
      {"progressEnd", "0.75"},
      {"progressLevel", "20"},
      {"progressNextLevel", "21"}}},
};

// The card holds the rows its screen shows one under the other, none overlapping another, with no
// wide gap between them or at the card's ends; the card is on the screen and every button shown
// on it takes a press at its centre.
TEST_P(ScreensAtSize, TheResultCardsAreCompactOnScreenAndTheirButtonsPressable) {
  // Reference pixels to screen pixels, for the gap limits below.
  const float k = Scale();
  const Rect screen{0, 0, static_cast<float>(GetParam().w), static_cast<float>(GetParam().h)};
  for (const CardCase& c : kCards) {
    SCOPED_TRACE(c.name);
    // Both screens are put away before each case, so that one left up by the previous case cannot
    // take the presses asked about at the end. Render has to bring the wanted one back.
    over().object().SetActive(false);
    complete().object().SetActive(false);
    if (c.lost) {
      over().Render(c.options);
    } else {
      complete().Render(c.options);
      // Comes after Render, so the card is measured with the gems set on a screen that is already
      // up.
      if (c.gems > 0) complete().SetGems(c.gems);
    }
    Step();
    SceneObject& s = c.lost ? over().object() : complete().object();
    // Each result screen must have a direct child "Card" with a UIRect; the other measurements are
    // taken against it.
    const Rect card = s.FindChild("Card")->GetComponent<UIRect>()->ScreenRect();
    EXPECT_GE(card.y, screen.y);
    EXPECT_LE(card.y + card.h, screen.h);
    EXPECT_GE(card.x, screen.x);
    EXPECT_LE(card.x + card.w, screen.w);

    // The rows: the screen's children over the card and the blocks of "FinalScores", the score
    // with the caption above its number. The sun is a row of its own, holding what lies across it.
    SceneObject* sun = s.FindPath("FinalScores/bgSun");
    // A screen with no sun, or with it hidden, gets an empty rectangle, and no row is dropped on
    // its account.
    const bool sunShown = sun && sun->activeSelf();
    const Rect sunRect = sunShown ? sun->GetComponent<UIRect>()->ScreenRect() : Rect{};
    // Compares heights alone, with half a pixel of slack, so something wider than the sun can
    // still lie within it. An outer span from 100 to 300 contains an inner one from 120 to 170.
    auto within = [](Rect inner, Rect outer) {
      return inner.y >= outer.y - 0.5f && inner.y + inner.h <= outer.y + outer.h + 0.5f;
    };
    std::vector<std::pair<std::string, Rect>> rows;
    // Two levels are gathered into one list, since the blocks inside "FinalScores" are stacked
    // together with the screen's own children.
    for (SceneObject* parent : {&s, s.FindChild("FinalScores")})
      for (std::size_t i = 0; i < parent->childCount(); ++i) {
        SceneObject& o = parent->child(i);
        const std::string name = o.name();
        // "Card" is the background and "FinalScores" the container whose children are collected on
        // their own; counted as rows, both would overlap what they hold.
        if (!o.activeSelf() || !o.GetComponent<UIRect>() || name == "Card" || name == "FinalScores")
          continue;
        Rect r = o.GetComponent<UIRect>()->ScreenRect();
        if (name == "Score") {
          const Rect caption = o.FindChild("Caption")->GetComponent<UIRect>()->ScreenRect();
          // Stretches the row up to the top of the caption and leaves its bottom alone. A score at
          // y 500 under a caption at y 590 that is 40 high gets the height 590 + 40 - 500 = 130
          // and spans 500 to 630.
          r.h = caption.y + caption.h - r.y;
        }
        // What lies inside the sun's height is covered by the sun's own row; listed again, it
        // would count as an overlap.
        if (sunShown && name != "bgSun" && within(r, sunRect)) continue;
        rows.emplace_back(name, r);
      }
    // Y grows upwards, so the greatest y comes first and the rows run from the top of the card to
    // its foot.
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.second.y > b.second.y; });
    // With no rows the loop would check nothing, and the foot check would measure the whole card
    // as one gap.
    ASSERT_FALSE(rows.empty());
    // The edge the next row must stay under: the card's top at first, then the bottom of the row
    // just checked.
    float above = card.y + card.h;
    for (const auto& [name, r] : rows) {
      SCOPED_TRACE(name);
      EXPECT_GE(r.x, card.x);
      EXPECT_LE(r.x + r.w, card.x + card.w);
      // With a card top at 1000 and scale 1, a row at y 850 with height 120 has its top at 970:
      // under 1000.5, so no overlap, and 30 below the edge, inside the limit of 70. The next row
      // is then held against 850.
      EXPECT_LE(r.y + r.h, above + 0.5f) << "overlaps the row above";
      EXPECT_LE(above - (r.y + r.h), 70 * k) << "a wide gap above";
      above = r.y;
    }
    // After the loop `above` is the bottom of the lowest row, which must not hang below the card.
    EXPECT_GE(above, card.y);
    EXPECT_LE(above - card.y, 70 * k) << "a wide gap at the card's foot";

    // Asks the UI which button a press at the centre would reach. Comparing pointers also catches
    // a button that is on the screen but covered by another.
    for (Button* button : s.GetComponentsInChildren<Button>()) {
      SCOPED_TRACE(button->object().Path());
      EXPECT_EQ(
          engine.ui().ButtonAt(button->object().GetComponent<UIRect>()->ScreenRect().Center()),
          button);
    }
  }
}

// Runs both size tests once for each of the seven sizes.
INSTANTIATE_TEST_SUITE_P(Sizes, ScreensAtSize, ::testing::ValuesIn(kScreenSizes),
                         [](const auto& info) {
                           // Gives names such as "720x1280". GoogleTest wants parameter names that
                           // are unique and made of letters, digits and underscores, so a size may
                           // stand in the list once.
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// Builds a second set under a root that already has a UICanvas, next to the fixture's own set.
TEST_F(ScreensSceneTest, TheScreenSetCanLieBelowAnotherCanvas) {
  SceneObject& root = engine.scene().CreateRoot("Ui");
  root.AddComponent<UICanvas>();
  SceneObject& nested = scenes::BuildScreens(root);
  EXPECT_EQ(nested.name(), "Canvas");
  // The root above supplies the UICanvas, so the nested object must not add another.
  EXPECT_EQ(nested.GetComponent<UICanvas>(), nullptr);
  auto* nestedSet = nested.GetComponent<Canvases::Canvas>();
  ASSERT_NE(nestedSet, nullptr);
  ASSERT_TRUE(nestedSet->mainMenu);
  // The new set is wired to its own menu, not to the one the fixture built earlier.
  EXPECT_NE(nestedSet->mainMenu.get(), canvas.mainMenu.get());
  EXPECT_FALSE(nestedSet->mainMenu->object().activeSelf());
}

// Uses its own engine, where "Canvas" can be found by name without the fixture's set in the scene.
TEST(ScreensScene, OpensWithTheMenuAndTopPanelAndItsBarRendersTheScreens) {
  Engine engine(screens_test::QuietConfig());
  engine.scenes().Register("Screens", scenes::BuildScreensPreview);
  // The load goes by name, so the builder has to be registered first; the frame after it runs
  // before anything is looked up.
  ASSERT_TRUE(engine.LoadSceneNow("Screens"));
  engine.Step(screens_test::kFrame);
  auto* set = engine.scene().Find("Canvas")->GetComponent<Canvases::Canvas>();
  ASSERT_NE(set, nullptr);
  EXPECT_TRUE(set->mainMenu->object().activeSelf());
  EXPECT_TRUE(set->topPanel->object().activeSelf());
  EXPECT_FALSE(set->gameOver->object().activeSelf());

  // Looks the button up again on each tap and presses its centre. The name must be that of a child
  // of "PreviewBar/Bar", as the result is dereferenced unchecked.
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
  // The screens rendered from the bar so far must have reported nothing.
  EXPECT_TRUE(engine.debug().lines().empty());

  // The game-over sample gives its gems once: its No thanks hands them out, both buttons go,
  // and the screen closes when the hand-out ends.
  set->levelComplete->object().SetActive(false);
  tap("Lost");
  Canvases::GameOver& over = *set->gameOver;
  int given = 0;
  // Adds up instead of storing the last value, so a hand-out made twice would show as 6 and not
  // pass as 3.
  over.OnGivingGems.AddListener([&given](int gems) { given += gems; });
  ASSERT_TRUE(over.noThanksButton->object().activeInHierarchy());
  // The `tap` helper reaches only the preview bar, so this press is made by hand: the centre is
  // taken while the button is still shown, then down, up and one frame.
  const Vec2 c = over.noThanksButton->object().GetComponent<UIRect>()->ScreenRect().Center();
  engine.input().PointerDown(c);
  engine.input().PointerUp(c);
  engine.Step(screens_test::kFrame);
  // The full amount is raised at once, while the number on the screen takes longer to run down.
  EXPECT_EQ(given, 3);
  EXPECT_FALSE(over.noThanksButton->object().activeInHierarchy());
  EXPECT_FALSE(over.continueButton->object().activeInHierarchy());
  // Thirty frames are half a second, by which time the count has reached 0 and the screen has
  // closed. The total is checked again afterwards to show that nothing more was given.
  for (int i = 0; i < 30; ++i) engine.Step(screens_test::kFrame);
  EXPECT_EQ(over.gemsText->text, "0");
  EXPECT_FALSE(over.object().activeSelf()) << "closed once the hand-out ended";
  EXPECT_EQ(given, 3);
  tap("Lost");
  // A new render has to undo the hidden state the hand-out left on the button.
  EXPECT_TRUE(over.noThanksButton->object().activeInHierarchy());
}

}  // namespace

namespace {

// Scene data that lacks a screen's widgets is reported, and the screen still renders, counts and
// hands out without touching what is not there.
TEST(BareScreens, MissingWidgetsAreReportedAndNothingBreaks) {
  // Each screen component is added to an empty child, so its widget lookups find nothing.
  platform::Engine engine(screens_test::QuietConfig());
  platform::SceneObject& root = engine.scene().CreateRoot("Bare");
  root.AddComponent<platform::UICanvas>();
  auto& menu = root.AddChild("Menu").AddComponent<Canvases::MainMenu>();
  auto& hud = root.AddChild("Hud").AddComponent<Canvases::Game>();
  auto& top = root.AddChild("Top").AddComponent<Canvases::TopPanel>();
  auto& over = root.AddChild("Over").AddComponent<Canvases::GameOver>();
  auto& complete = root.AddChild("Complete").AddComponent<Canvases::LevelComplete>();
  // A lower bound, not the exact number, so the test still holds when a screen gains a lookup.
  EXPECT_GE(engine.debug().lines().size(), 20u);
  for (const char* screen : {"MainMenu", "Game", "TopPanel", "GameOver", "LevelComplete"}) {
    bool named = false;
    for (const std::string& line : engine.debug().lines())
      named = named || line.rfind(screen, 0) == 0;
    EXPECT_TRUE(named) << screen;
  }

  // One set of options serves the five screens, so each also receives keys meant for the others
  // and must cope with them.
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
  // Goes through rendering, counting and the gem hand-outs, the calls that would use the absent
  // widgets.
  menu.Render(all);
  hud.Render(all);
  hud.UpdateProgress(2, 1);
  top.Render(all);
  top.BoostGems(3);
  over.Render(all);
  over.GiveGems();
  complete.Render(all);
  complete.GiveGems();
  // Four seconds of frames, well past the one-second button times, so that timers and counts
  // started above run out while their widgets are absent.
  for (int i = 0; i < 240; ++i) engine.Step(screens_test::kFrame);
  // The value given by the "Gems" option is still there after GiveGems and the frames, though no
  // text shows it.
  EXPECT_EQ(over.gems, 2);
  EXPECT_TRUE(menu.object().activeSelf());
}

}  // namespace
