// The head-up display (score, level, the gliding progress bar) and the top panel (high score,
// gems and the gem boost), on the engine clock.
#include <climits>
#include <string>
#include <vector>

#include "screens_fixture.h"

namespace {

using screens_test::kFrame;

// Renders the score display and the top panel from option maps, steps the engine and reads back
// label texts, visibility and the bar's fill. Sixty frames make one second of game time, so the
// frame counts stand for durations. Labels, fills and log lines carry over within a test, so later
// expectations build on earlier steps. The gem count lives in its label: a boost reads the number
// there, adds one, writes it back and waits.
struct HudTest : screens_test::ScreensFixture {
  float Fill() { return FillAt(hud(), "Top/ProgressBar/BarBg/Fill"); }
};

TEST_F(HudTest, TheModesStartRenderShowsScoreEmptyBarLabelsAndTheLevel) {
  hud().Render({{"Score", "0"}, {"progressLevel", ""}, {"progressNextLevel", ""}, {"level", "12"}});
  EXPECT_EQ(TextAt(hud(), "Top/Score/Text"), "0");
  EXPECT_TRUE(Visible(hud(), "Top/ProgressBar"));
  EXPECT_EQ(TextAt(hud(), "Top/ProgressBar/BarBg/lvlCurrent"), "");
  EXPECT_EQ(TextAt(hud(), "Top/ProgressBar/BarBg/lvlNext"), "");
  EXPECT_TRUE(Visible(hud(), "Top/Level"));
  EXPECT_EQ(TextAt(hud(), "Top/Level"), "Level 12");
}

TEST_F(HudTest, AbsentMalformedAndWrongCaseKeysHideOrKeepTheirElements) {
  hud().Render({});
  EXPECT_FALSE(Visible(hud(), "Top/ProgressBar")) << "hidden from creation on";
  EXPECT_FALSE(Visible(hud(), "Top/Level")) << "no level: the label is hidden";

  hud().Render(
      {{"Score", "40"}, {"progressLevel", "3"}, {"progressNextLevel", "4"}, {"level", "3"}});
  struct {
    Options options;
    const char* score;
    const char* current;
    bool level;
  } cases[] = {
      // Only one of the two progress keys: the bar keeps its labels.
      {{{"progressLevel", "9"}}, "40", "3", false},
      {{{"progressNextLevel", "9"}, {"level", "3"}}, "40", "3", true},
      {{{"score", "7"}, {"ProgressLevel", "8"}, {"progressNextLevel", "8"}}, "40", "3", false},
      {{{"Score", "7.5"}, {"Level", "2"}}, "40", "3", false},
      {{{"Score", "-15"}, {"level", "text is shown as it is"}}, "-15", "3", true},
  };
  // The rows run in order on one screen, so score 40 and label 3 last from the render above until
  // a row changes them. The level label differs: a row without the exact key hides it.
  for (const auto& c : cases) {
    hud().Render(c.options);
    EXPECT_EQ(TextAt(hud(), "Top/Score/Text"), c.score);
    EXPECT_TRUE(Visible(hud(), "Top/ProgressBar")) << "nothing hides the bar again";
    EXPECT_EQ(TextAt(hud(), "Top/ProgressBar/BarBg/lvlCurrent"), c.current);
    EXPECT_EQ(Visible(hud(), "Top/Level"), c.level);
  }
  EXPECT_EQ(TextAt(hud(), "Top/Level"), "Level text is shown as it is");
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_NE(Log()[0].find("\"Score\" = \"7.5\""), std::string::npos) << Log()[0];
}

TEST_F(HudTest, TheFillGlidesLinearlyOverOneSecondOfGameTime) {
  hud().Render({{"level", "1"}});
  Step(70);  // the first glide, from 0 to 0, has ended
  // The first argument is the total, the second the part reached: 1 of 4 makes a target of 0.25,
  // and 30 of 60 frames bring the fill to 0.125.
  hud().UpdateProgress(4, 1);
  Step(30);
  EXPECT_NEAR(Fill(), 0.125f, 1e-4f);
  Step(29);
  EXPECT_LT(Fill(), 0.25f);
  Step();  // the sixtieth frame
  EXPECT_EQ(Fill(), 0.25f);
  Step(60);
  EXPECT_EQ(Fill(), 0.25f);

  // A new glide starts from the fill reached so far, so the bar never jumps.
  hud().UpdateProgress(4, 3);
  Step(30);
  const float midway = Fill();
  EXPECT_NEAR(midway, 0.5f, 1e-4f);
  // The new target is 2 of 4, or 0.5, close to where the fill already stands. The glide has to
  // start from that fill, not from the old target of 0.75.
  hud().UpdateProgress(4, 2);
  EXPECT_EQ(hud().startFill, midway);
  Step();
  EXPECT_NEAR(Fill(), midway + (0.5f - midway) * kFrame, 1e-5f);

  // A target above 1 stops at a full bar.
  hud().UpdateProgress(3, 4);
  Step(120);
  EXPECT_EQ(Fill(), 1.0f);
}

TEST_F(HudTest, TheGlideFollowsScaledTimeAndPausesWhileHidden) {
  hud().Render({});
  Step();
  hud().UpdateProgress(2, 2);
  engine.time().SetTimeScale(0.5f);
  Step(60);
  EXPECT_NEAR(Fill(), 0.5f, 1e-4f);
  hud().object().SetActive(false);
  Step(200);
  // Shows the screen again without keys. The glide resumes at 0.5, since the 200 hidden frames did
  // not count, and its other half second takes 60 frames at half speed.
  hud().Render({});
  EXPECT_NEAR(Fill(), 0.5f, 1e-4f);
  Step(59);
  EXPECT_LT(Fill(), 1.0f);
  Step();
  EXPECT_EQ(Fill(), 1.0f);
}

TEST_F(HudTest, AFreshHudShowsAnEmptyFillFromItsFirstFrame) {
  // Leaves an amount in the fill before the first render; the opening glide from 0 to 0 must
  // overwrite it on its first frame.
  At(hud(), "Top/ProgressBar/BarBg/Fill").GetComponent<platform::Image>()->SetFillAmount(0.6f);
  hud().Render({});
  Step();
  EXPECT_EQ(Fill(), 0.0f);
  // A total of 0 cannot make a share; the glide is left as it is.
  hud().UpdateProgress(0, 1);
  EXPECT_EQ(hud().targetFill, 0.0f);
  EXPECT_EQ(Log().size(), 1u);
}

using TopPanelTest = screens_test::ScreensFixture;

TEST_F(TopPanelTest, RenderSetsHighScoreAndGemsFromIntegersOnly) {
  top().Render({{"Gems", "5"}, {"HighScore", "205"}});
  EXPECT_EQ(TextAt(top(), "Highscore/Text"), "205");
  EXPECT_EQ(TextAt(top(), "Gems/Text"), "5");
  top().Render({{"Highscore", "1"}, {"gems", "2"}});
  top().Render({{"HighScore", "1,000"}, {"Gems", "5 "}});
  EXPECT_EQ(TextAt(top(), "Highscore/Text"), "205");
  EXPECT_EQ(TextAt(top(), "Gems/Text"), "5");
  // One line each for "1,000" and "5 " with its trailing space. The wrong-case keys before them
  // count as absent and log nothing.
  EXPECT_EQ(Log().size(), 2u);
  top().Render({{"HighScore", "-3"}});
  EXPECT_EQ(TextAt(top(), "Highscore/Text"), "-3");
}

TEST_F(TopPanelTest, ABoostAddsOneGemAtOnceAndOnePerWait) {
  top().Render({{"Gems", "10"}});
  top().gemsBoostSpeed = 0.5f;
  const std::size_t routines = engine.routineCount();
  top().BoostGems(3);
  EXPECT_EQ(TextAt(top(), "Gems/Text"), "11") << "the first step runs during the call";
  Step(29);
  EXPECT_EQ(TextAt(top(), "Gems/Text"), "11");
  Step();
  EXPECT_EQ(TextAt(top(), "Gems/Text"), "12");
  Step(30);
  EXPECT_EQ(TextAt(top(), "Gems/Text"), "13");
  // The third gem came on frame 60, but the routine still sits out the wait after it, so it is
  // alive on frame 89 and gone on frame 90.
  Step(29);
  EXPECT_EQ(engine.routineCount(), routines + 1);
  Step();
  EXPECT_EQ(engine.routineCount(), routines) << "ends half a second after the last step";
  EXPECT_EQ(TextAt(top(), "Gems/Text"), "13");

  top().BoostGems(0);
  top().BoostGems(-4);
  EXPECT_EQ(TextAt(top(), "Gems/Text"), "13");
  EXPECT_EQ(engine.routineCount(), routines);
}

TEST_F(TopPanelTest, BoostsRunningTogetherEachAddTheirOwnCount) {
  top().Render({{"Gems", "0"}});
  top().gemsBoostSpeed = 0;  // a wait of 0 resumes on the next frame
  top().BoostGems(2);
  top().BoostGems(3);
  // Both boosts take their first step during the call, giving 2. The next frame adds one for each,
  // giving 4, and the longer boost then adds its last gem.
  EXPECT_EQ(TextAt(top(), "Gems/Text"), "2");
  Step();
  EXPECT_EQ(TextAt(top(), "Gems/Text"), "4");
  Step(5);
  EXPECT_EQ(TextAt(top(), "Gems/Text"), "5");
}

TEST_F(TopPanelTest, ABoostEndsOnALabelThatIsNotANumberOrWhenThePanelIsHidden) {
  top().Render({});
  top().gemsBoostSpeed = 0.1f;
  At(top(), "Gems/Text").GetComponent<platform::Text>()->text = "many";
  top().BoostGems(2);
  EXPECT_EQ(TextAt(top(), "Gems/Text"), "many");
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_NE(Log()[0].find("many"), std::string::npos);

  top().SetGems(1);
  top().BoostGems(5);
  Step(6);
  EXPECT_EQ(TextAt(top(), "Gems/Text"), "3");
  top().object().SetActive(false);
  Step(60);
  top().Render({});
  Step(60);
  // The boost of five went from 1 to 2 at once and to 3 after six frames. Hiding ended its
  // routine, so the other three gems are lost.
  EXPECT_EQ(TextAt(top(), "Gems/Text"), "3") << "the gems not yet added are not added later";

  // A hidden panel refuses to start a boost at all.
  top().object().SetActive(false);
  top().BoostGems(2);
  EXPECT_EQ(TextAt(top(), "Gems/Text"), "3");
}

TEST_F(TopPanelTest, TheGemsLabelWrapsRoundLikeEveryOtherCounter) {
  top().Render({{"Gems", std::to_string(INT_MAX)}});
  // One past the largest int has to come out as the smallest. A plain signed addition would
  // overflow here, which C++ leaves undefined.
  top().BoostGems(1);
  EXPECT_EQ(TextAt(top(), "Gems/Text"), std::to_string(INT_MIN));
}

}  // namespace
