// The head-up display in play, through the real game and its screenshots on a tall and a common
// phone screen: the bar's end discs name the level and the next one and its fill grows with
// rounded ends, and the best score stands under the level, rising with a game that beats it. The
// pictures stay in build/test-shots for a look by eye.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "scenes/screens_theme.h"
#include "tests/app/sdl_test_util.h"
#include "tests/modes/main_fixture.h"
#include "tests/platform/screen_sizes.h"

namespace {

using platform::SceneObject;
using sdl_test::Distance;
using sdl_test::Rgb;
using sdl_test::Shoot;
using sdl_test::ToRgb;
namespace th = screens_theme;

SceneObject& At(platform::Engine& engine, const std::string& path) {
  SceneObject* o = engine.scene().Find(path);
  if (!o) throw std::runtime_error("no " + path);
  return *o;
}
platform::Rect RectOf(platform::Engine& engine, const std::string& path) {
  return At(engine, path).GetComponent<platform::UIRect>()->ScreenRect();
}
std::string TextOf(platform::Engine& engine, const std::string& path) {
  return At(engine, path).GetComponent<platform::Text>()->text;
}
// How many pixels of the rectangle are within a few steps of `colour`.
int Near(const sdl_test::Image& shot, platform::Rect r, platform::Color colour) {
  return static_cast<int>(r.w) * static_cast<int>(r.h) - shot.CountDifferent(r, ToRgb(colour), 24);
}

// Each test plays on a fresh game of its own (one hand per game, each with its own save).
class HudShots : public ::testing::TestWithParam<screen_sizes::ScreenSize> {
 protected:
  void Open(modes_test::MainHand& hand) {
    hand.engine.SetScreenSize(GetParam().w, GetParam().h);
    hand.Load();
  }
};

TEST_P(HudShots, TheBarsEndsNameTheLevelAndTheNextAndItsFillGrowsWithRoundedEnds) {
  modes_test::MainHand hand;
  platform::Engine& engine = hand.engine;
  Open(hand);
  hand.StartGame({"Single"});
  // Rows 3, 6 and 9 one cell short each, no column near full: three singles complete the level.
  hand.FillAllBut(modes_test::LinesShortAt({{3, 3}, {1, 6}, {4, 9}}));
  hand.Step();

  const std::string bar = "Canvas/Game/Top/ProgressBar/BarBg/";
  EXPECT_EQ(TextOf(engine, bar + "lvlCurrent"), "") << "the game's own labels stay empty";
  EXPECT_EQ(TextOf(engine, bar + "lvlCurrent/Shown"), "1");
  EXPECT_EQ(TextOf(engine, bar + "lvlNext/Shown"), "2");
  const platform::Rect near = RectOf(engine, bar + "lvlCurrent");
  const platform::Rect far = RectOf(engine, bar + "lvlNext");
  const platform::Rect fill = RectOf(engine, bar + "Fill");
  const float cy = fill.y + fill.h / 2;
  // A point on each disc beside its number.
  auto discAt = [cy](platform::Rect d) { return platform::Vec2{d.x + d.w * 0.2f, cy}; };

  // Empty: the track alone between the discs; the near disc gold, the far one not yet.
  auto empty = Shoot(engine, "_empty");
  const platform::Rect between{near.x + near.w + 2, cy - 3, far.x - near.x - near.w - 4, 6};
  EXPECT_EQ(empty->CountDifferent(between, ToRgb(th::kHudBarBackground), 12), 0);
  EXPECT_LE(Distance(empty->At(discAt(near)), ToRgb(th::kBarEnd)), 12);
  EXPECT_LE(Distance(empty->At(discAt(far)), ToRgb(th::kBarEndAhead)), 12);

  // A third: the fill ends a third of the way along, round at its end, not square.
  hand.Place(hand.Waiting(0), 3, 3);
  hand.Step(62);
  const float amount = At(engine, bar + "Fill").GetComponent<platform::Image>()->fillAmount();
  ASSERT_NEAR(amount, 1.0f / 3, 1e-4f);
  auto third = Shoot(engine, "_third");
  const float end = fill.x + fill.w * amount;
  const Rgb green = ToRgb(th::kBarFill), track = ToRgb(th::kHudBarBackground);
  EXPECT_LE(Distance(third->At(end - fill.h / 2, cy), green), 12);
  EXPECT_LE(Distance(third->At(end - 6, cy), green), 12);
  EXPECT_LE(Distance(third->At(end - 3, fill.y + fill.h - 3), track), 12) << "a square corner";
  EXPECT_LE(Distance(third->At(end - 3, fill.y + 2), track), 12) << "a square corner";
  EXPECT_LE(Distance(third->At(end + 6, cy), track), 12);
  EXPECT_LE(Distance(third->At(discAt(far)), ToRgb(th::kBarEndAhead)), 12);

  // Full: the far disc lights up as the near one.
  hand.Place(hand.Waiting(0), 1, 6);
  hand.Place(hand.Waiting(0), 4, 9);
  ASSERT_TRUE(hand.Shown(hand.canvas->levelComplete.get()));
  hand.Step(62);
  EXPECT_EQ(At(engine, bar + "Fill").GetComponent<platform::Image>()->fillAmount(), 1.0f);
  EXPECT_EQ(At(engine, bar + "lvlNext").GetComponent<platform::Image>()->color, th::kBarEnd);
  EXPECT_EQ(TextOf(engine, bar + "lvlNext/Shown"), "2") << "the level just played";
}

TEST_P(HudShots, TheBestScoreShowsTheStoredBestAndRisesWithAGameThatBeatsIt) {
  struct Case {
    int stored, after;
    bool raised;
  };
  // A blast of a row and a column at once gives 40 points.
  for (const Case& c : {Case{30, 40, true}, Case{100, 100, false}}) {
    SCOPED_TRACE(c.stored);
    modes_test::MainHand hand;
    platform::Engine& engine = hand.engine;
    engine.prefs().SetInt("_highScore", c.stored);
    Open(hand);
    hand.StartGame({"Single"});
    // Row 3 and column 6 full but for (6, 3).
    hand.FillAllBut(modes_test::LinesShortAt({{6, 3}}, {{6, 3}}));
    hand.Step();

    const std::string best = "Canvas/Game/Top/Best";
    ASSERT_TRUE(At(engine, best).activeInHierarchy());
    EXPECT_EQ(TextOf(engine, best + "/Text"), std::to_string(c.stored));
    auto before = Shoot(engine, c.raised ? "_best_before" : "_best_kept_before");
    const platform::Rect text = RectOf(engine, best + "/Text");
    EXPECT_GT(Near(*before, text, th::kHudBestText), 20) << "drawn";
    EXPECT_GT(Near(*before, RectOf(engine, best + "/Icon"), theme::kGold), 20) << "the trophy";

    hand.Place(hand.Waiting(0), 6, 3);
    hand.Step();
    ASSERT_FALSE(hand.Shown(hand.canvas->levelComplete.get())) << "still in play";
    EXPECT_EQ(TextOf(engine, best + "/Text"), std::to_string(c.after));
    EXPECT_EQ(engine.prefs().GetInt("_highScore", 0), c.after) << "as the game keeps it";
    auto after = Shoot(engine, c.raised ? "_best_raised" : "_best_kept");
    const platform::Color ink = c.raised ? th::kHudNewBestText : th::kHudBestText;
    EXPECT_EQ(At(engine, best + "/Text").GetComponent<platform::Text>()->color, ink);
    EXPECT_GT(Near(*after, text, ink), 20);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, HudShots, ::testing::ValuesIn(screen_sizes::kPhones),
                         screen_sizes::Name);

}  // namespace
