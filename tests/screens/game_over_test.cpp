// The game-over screen: what each render shows, the buttons, the gem hand-out, the progress
// animation and the timed buttons' frame-by-frame order on the engine clock.
#include <string>
#include <vector>

#include "screens_fixture.h"

namespace {

using Events = std::vector<std::string>;

// Records each of the screen's events by name in the order they fire, so a test can compare whole
// sequences; OnGivingGems is recorded with its amount, as in "OnGivingGems(3)". A test usually
// renders, steps frames, takes the events so far to clear them, then clicks and compares what
// follows.
struct GameOverTest : screens_test::ScreensFixture {
  void SetUp() override {
    Canvases::GameOver& s = over();
    Record(s.OnGiveGemsEnded, "OnGiveGemsEnded");
    Record(s.OnCtaButtonClicked, "OnCtaButtonClicked");
    Record(s.OnContinueButtonClicked, "OnContinueButtonClicked");
    Record(s.OnContinueButtonWithGemsClicked, "OnContinueButtonWithGemsClicked");
    Record(s.OnCtaButtonTimeEnd, "OnCtaButtonTimeEnd");
    Record(s.OnProgressFull, "OnProgressFull");
    Record(s.OnProgressAnimationEnd, "OnProgressAnimationEnd");
    Record(s.OnReviveButtonClicked, "OnReviveButtonClicked");
    Record(s.OnReviveButtonTimeEnd, "OnReviveButtonTimeEnd");
    Record(s.OnGivingGems, "OnGivingGems");
    Record(s.OnNoThanksButtonClicked, "OnNoThanksButtonClicked");
    Record(s.OnNoThanksButtonWithGemsClicked, "OnNoThanksButtonWithGemsClicked");
  }
  // The visible widgets among those a render shows or hides.
  std::vector<std::string> Shown() {
    // The result follows the order of this list, not the order on the screen, so expected lists
    // must be written the same way: "FinalScores/NewBest" comes after "Continue".
    std::vector<std::string> out;
    for (const char* path :
         {"FinalScores/bgSun", "FinalScores/Score", "FinalScores/Gems", "Title", "CtaButton",
          "Revive", "NoThanks", "Continue", "FinalScores/NewBest", "ProgressBar"})
      if (Visible(over(), path)) out.push_back(path);
    return out;
  }
  // The events of this frame and after, without the progress animation's end.
  Events Presses() {
    // That event comes once after every render, even one without progress keys, and would
    // otherwise turn up among the button events.
    Events out;
    for (std::string& e : TakeEvents())
      if (e != "OnProgressAnimationEnd") out.push_back(e);
    return out;
  }
  // Both fills run from 1, the full time, down to 0, when it has run out.
  float CtaFill() { return FillAt(over(), "CtaButton/Timer/Fill"); }
  float ReviveFill() { return FillAt(over(), "Revive/Panel/fill"); }
};

TEST_F(GameOverTest, TheGameManagersRenderShowsTheScoreAndContinue) {
  over().Render({{"Score", "120"}});
  EXPECT_EQ(Shown(), (Events{"FinalScores/bgSun", "FinalScores/Score", "Continue"}));
  EXPECT_EQ(TextAt(over(), "FinalScores/Score"), "120");
  // Lets the render's own end event fire and be dropped before the press.
  Step();
  TakeEvents();
  Click(over(), "Continue/ButtonContinue");
  EXPECT_EQ(Presses(), (Events{"OnContinueButtonClicked"}));
  Step();
  EXPECT_FALSE(over().object().activeSelf()) << "the scene data puts the screen away";
}

// One render and the widgets it must leave visible, listed in the order Shown() returns them.
struct RenderCase {
  const char* name;
  Options options;
  Events shown;
};

TEST_F(GameOverTest, EachRenderShowsExactlyWhatItsKeysAskFor) {
  // All cases run on one screen, so each render must also hide what the case before it left up. A
  // score or gems bring the sun, and a CTA or Revive time puts NoThanks in place of Continue. The
  // title appears even with an empty text, because the key's presence counts. Keys are
  // case-sensitive, and the progress bar needs all four of its keys.
  const RenderCase cases[] = {
      {"nothing", {}, {"Continue"}},
      {"revive", {{"ReviveButtonTime", "5"}}, {"Revive", "NoThanks"}},
      {"cta and gems",
       {{"CtaButtonTime", "4"}, {"Gems", "3"}},
       {"FinalScores/bgSun", "FinalScores/Gems", "CtaButton", "NoThanks"}},
      {"title and badge",
       {{"Title", ""}, {"NewBest", "true"}, {"Score", "1"}},
       {"FinalScores/bgSun", "FinalScores/Score", "Title", "Continue", "FinalScores/NewBest"}},
      {"wrong case",
       {{"score", "1"}, {"title", "x"}, {"newBest", "true"}, {"ctaButtonTime", "2"}},
       {"Continue"}},
      {"badge wants exactly true", {{"NewBest", "True"}}, {"Continue"}},
      {"three progress keys of four",
       {{"progressStart", "0"}, {"progressEnd", "1"}, {"progressLevel", "1"}},
       {"Continue"}},
  };
  for (const RenderCase& c : cases) {
    over().Render(c.options);
    EXPECT_EQ(Shown(), c.shown) << c.name;
  }
  // Neither an unknown key nor an incomplete set of progress keys is reported.
  EXPECT_TRUE(Log().empty());
}

TEST_F(GameOverTest, AMalformedValueLeavesWhatItDrivesUnchanged) {
  // Valid values first, so that there is something to keep when the next render brings bad ones.
  over().Render({{"Score", "50"}, {"Gems", "2"}});
  // The whole text must be a whole number: "2.0" and "3s" are refused as well as "fifty". Each
  // refusal logs one line, three in all.
  over().Render({{"Score", "fifty"}, {"Gems", "2.0"}, {"CtaButtonTime", "3s"}});
  EXPECT_EQ(TextAt(over(), "FinalScores/Score"), "50");
  EXPECT_EQ(over().gems, 2);
  // Both blocks stay up with the sun behind them, the CTA stays hidden and Continue stays.
  EXPECT_EQ(Shown(),
            (Events{"FinalScores/bgSun", "FinalScores/Score", "FinalScores/Gems", "Continue"}));
  EXPECT_EQ(Log().size(), 3u);

  // Each value is read on its own: the start is taken although the end is refused, and the end
  // keeps its 0. The refusal adds the fourth log line, which quotes the key and the value.
  over().SetProgress("0.25", "x", "1", "2");
  EXPECT_EQ(over().progressStart, 0.25f);
  EXPECT_EQ(over().progressEnd, 0.0f);
  EXPECT_EQ(Log().size(), 4u);
  EXPECT_NE(Log().back().find("\"progressEnd\" = \"x\""), std::string::npos) << Log().back();
}

TEST_F(GameOverTest, ReviveCountsDownAndItsPressSwapsNoThanksForContinue) {
  over().Render({{"ReviveButtonTime", "5"}});
  // 60 of the 300 frames in five seconds are gone, so the fill stands at 1 - 60 / 300 = 0.8.
  Step(60);
  EXPECT_NEAR(ReviveFill(), 0.8f, 1e-4f);
  TakeEvents();
  Click(over(), "Revive/ButtonRevive");
  EXPECT_EQ(Presses(), (Events{"OnReviveButtonClicked"}));
  EXPECT_EQ(Shown(), (Events{"Revive", "Continue"}));
  const float fill = ReviveFill();
  Step();
  EXPECT_LT(ReviveFill(), fill) << "the Revive stays up and keeps counting";
  // 62 frames have been counted: the 60 above, the one of the click and the single step after it.
  // The remaining 238 bring the fill to 0, and the time-out follows on the next frame.
  Step(300 - 62);
  EXPECT_EQ(ReviveFill(), 0.0f) << "five seconds of counting";
  EXPECT_TRUE(Presses().empty());
  Step();
  EXPECT_EQ(Presses(), (Events{"OnReviveButtonTimeEnd"}));
  EXPECT_FALSE(Visible(over(), "Revive"));
}

TEST_F(GameOverTest, ACtaTimesOutOnTheFirstFrameAfterItsSeconds) {
  over().Render({{"CtaButtonTime", "2"}});
  // Two seconds are 120 frames. The fill is empty on the 120th, but the button stays up and the
  // event waits for the 121st.
  Step(120);
  EXPECT_EQ(CtaFill(), 0.0f);
  EXPECT_TRUE(Visible(over(), "CtaButton"));
  EXPECT_TRUE(Presses().empty());
  Step();
  EXPECT_EQ(Presses(), (Events{"OnCtaButtonTimeEnd"}));
  EXPECT_EQ(Shown(), (Events{"Continue"}));
}

TEST_F(GameOverTest, TheCtaCountsBeforeTheReviveAndTheRevivesTimeOutComesFirst) {
  over().Render({{"CtaButtonTime", "1"}, {"ReviveButtonTime", "1"}});
  // The CTA's second takes frames 1 to 60 and the Revive's frames 61 to 120. An empty CTA
  // therefore does not time out while the Revive still has time to count.
  Step(60);
  EXPECT_EQ(CtaFill(), 0.0f);
  EXPECT_EQ(ReviveFill(), 1.0f) << "the Revive waits while the CTA counts";
  Step(60);
  EXPECT_EQ(ReviveFill(), 0.0f);
  EXPECT_TRUE(Presses().empty());
  // Both are empty by now, yet only one times out per frame: the Revive on frame 121, the CTA on
  // frame 122.
  Step();
  EXPECT_EQ(Presses(), (Events{"OnReviveButtonTimeEnd"}));
  EXPECT_TRUE(Visible(over(), "CtaButton"));
  Step();
  EXPECT_EQ(Presses(), (Events{"OnCtaButtonTimeEnd"}));
  EXPECT_EQ(Shown(), (Events{"Continue"}));
}

// The press takes the CTA away after about ten of its 180 frames, so the Revive need not wait for
// the rest, and Continue replaces NoThanks.
TEST_F(GameOverTest, APressedCtaLetsTheReviveCountAtOnce) {
  over().Render({{"CtaButtonTime", "3"}, {"ReviveButtonTime", "3"}});
  Step(10);
  Click(over(), "CtaButton");
  EXPECT_EQ(Presses(), (Events{"OnCtaButtonClicked"}));
  EXPECT_EQ(Shown(), (Events{"Revive", "Continue"}));
  EXPECT_LT(ReviveFill(), 1.0f) << "the Revive counted on the frame of the press";
}

TEST_F(GameOverTest, ATimeOfZeroEmptiesOnTheFirstCountingFrameAndTimesOutOnTheNext) {
  over().Render({{"CtaButtonTime", "0"}});
  Step();
  EXPECT_EQ(CtaFill(), 0.0f);
  EXPECT_TRUE(Presses().empty());
  Step();
  EXPECT_EQ(Presses(), (Events{"OnCtaButtonTimeEnd"}));

  // The fill is not refilled by a render: the next CTA finds it empty and times out at once.
  over().Render({{"CtaButtonTime", "5"}});
  Step();
  EXPECT_EQ(Presses(), (Events{"OnCtaButtonTimeEnd"}));
  // The new time is stored although the empty fill ended the countdown at once.
  EXPECT_EQ(over().ctaButtonTime, 5);
  over().Render({});
  EXPECT_EQ(over().ctaButtonTime, 3) << "every render starts from three seconds";
}

TEST_F(GameOverTest, ContinueAndNoThanksHandOutTheGemsFirstWhenAsked) {
  // The top panel starts at 10, so the three gems handed out must bring it to 13.
  top().Render({{"Gems", "10"}});
  over().Render({{"Gems", "3"}, {"ShouldGiveGems", "true"}});
  Step();
  TakeEvents();
  Click(over(), "Continue/ButtonContinue");
  EXPECT_EQ(Presses(), (Events{"OnGivingGems(3)", "OnContinueButtonWithGemsClicked"}));
  std::vector<std::string> labels{TextAt(over(), "FinalScores/Gems/Text")};
  // The label drops by one every 6 frames, a tenth of a second: 3, 2, 1, 0 after 18 frames. The
  // end event follows another 6 frames later, on frame 24.
  for (int step = 0; step < 3; ++step) {
    Step(6);
    labels.push_back(TextAt(over(), "FinalScores/Gems/Text"));
  }
  EXPECT_EQ(labels, (Events{"3", "2", "1", "0"}));
  EXPECT_TRUE(Presses().empty());
  Step(6);  // 0.4 seconds after the press
  EXPECT_EQ(Presses(), (Events{"OnGiveGemsEnded"}));
  // Only the label counts down. The field keeps its 3, which is why the next press can hand out
  // the same gems again.
  EXPECT_EQ(over().gems, 3);
  EXPECT_EQ(TextAt(top(), "Gems/Text"), "13") << "the scene data boosts the top panel";
  EXPECT_TRUE(over().object().activeSelf()) << "a hand-out does not put the screen away";

  // Again: the same gems once more.
  Click(over(), "Continue/ButtonContinue");
  EXPECT_EQ(Presses(), (Events{"OnGivingGems(3)", "OnContinueButtonWithGemsClicked"}));

  // No-thanks, with and without the hand-out.
  over().Render({{"CtaButtonTime", "9"}});
  // Longer than the 24 frames of the hand-out just started, so that its end event is taken here
  // and not mixed with the next press.
  Step(30);
  TakeEvents();
  Click(over(), "NoThanks/Button");
  EXPECT_EQ(Presses(), (Events{"OnGivingGems(3)", "OnNoThanksButtonWithGemsClicked"}));
  over().Render({{"CtaButtonTime", "9"}, {"ShouldGiveGems", "false"}});
  Click(over(), "NoThanks/Button");
  EXPECT_EQ(Presses(), (Events{"OnNoThanksButtonClicked"}));
  // Neither press hides its button.
  EXPECT_TRUE(Visible(over(), "NoThanks"));
}

// With nothing to count down, the hand-out ends inside the press itself: its end event comes
// before the click event and OnGivingGems does not fire.
TEST_F(GameOverTest, NoGemsToGiveEndsTheHandOutAtOnce) {
  over().Render({{"Gems", "0"}, {"ShouldGiveGems", "true"}});
  Step();
  TakeEvents();
  Click(over(), "Continue/ButtonContinue");
  EXPECT_EQ(Presses(), (Events{"OnGiveGemsEnded", "OnContinueButtonWithGemsClicked"}));
  // A negative amount ends at once in the same way as zero.
  over().SetGems(-4);
  over().GiveGems();
  EXPECT_EQ(Presses(), (Events{"OnGiveGemsEnded"}));
}

TEST_F(GameOverTest, TheProgressAnimationRunsBeforeTheEndEventsAndTheTimedButtons) {
  over().Render({{"progressStart", "0.5"},
                 {"progressEnd", "0.75"},
                 {"progressLevel", "20"},
                 {"progressNextLevel", "21"},
                 {"CtaButtonTime", "1"}});
  EXPECT_TRUE(Visible(over(), "ProgressBar"));
  EXPECT_EQ(TextAt(over(), "ProgressBar/BarBg/lvlCurrent"), "20");
  EXPECT_EQ(TextAt(over(), "ProgressBar/BarBg/lvlNext"), "21");
  const float fill0 = FillAt(over(), "ProgressBar/BarBg/Fill");
  EXPECT_EQ(fill0, 0.0f) << "setting the progress does not touch the fill";
  // The first frame only puts the fill at its start of 0.5; the movement towards 0.75 begins on
  // the next.
  Step();
  EXPECT_EQ(FillAt(over(), "ProgressBar/BarBg/Fill"), 0.5f);
  // 1 / 0.75 seconds: the fill reaches the end on the 81st frame, the end shows on the 82nd.
  Step(80);
  EXPECT_EQ(FillAt(over(), "ProgressBar/BarBg/Fill"), 0.75f);
  EXPECT_EQ(CtaFill(), 1.0f) << "the CTA does not count during the animation";
  EXPECT_TRUE(TakeEvents().empty());
  Step();
  EXPECT_EQ(TakeEvents(), (Events{"OnProgressAnimationEnd"}));
  EXPECT_LT(CtaFill(), 1.0f) << "the countdown starts on the frame of the end event";
  // The CTA counted its first frame together with the end event, frame 82. Its 60 frames are over
  // on frame 141, and it times out on 142, the last one stepped here.
  Step(60);
  EXPECT_EQ(TakeEvents(), (Events{"OnCtaButtonTimeEnd"}));

  // Once per render: a render without progress keys brings the end event again.
  over().Render({});
  Step(3);
  EXPECT_EQ(TakeEvents(), (Events{"OnProgressAnimationEnd"}));
}

TEST_F(GameOverTest, AnEndAtOrBelowTheFillEndsAtOnceAndAnEndAboveOneNeverEnds) {
  over().Render({{"progressStart", "0"},
                 {"progressEnd", "1"},
                 {"progressLevel", "1"},
                 {"progressNextLevel", "2"}});
  // By the same rule an end of 1 takes one second, so 90 frames leave room for it. OnProgressFull
  // follows the end event in the same sequence.
  Step(90);
  EXPECT_EQ(TakeEvents(), (Events{"OnProgressAnimationEnd", "OnProgressFull"}));

  // The fill is full: an end of 0.5 ends on the first frame without moving it.
  over().Render({{"progressStart", "0"},
                 {"progressEnd", "0.5"},
                 {"progressLevel", "1"},
                 {"progressNextLevel", "2"}});
  Step();
  // OnProgressFull comes again although the end asked for is 0.5: what counts is that the fill
  // itself stands at 1.
  EXPECT_EQ(TakeEvents(), (Events{"OnProgressAnimationEnd", "OnProgressFull"}));
  EXPECT_EQ(FillAt(over(), "ProgressBar/BarBg/Fill"), 1.0f);

  // Emptied by hand, so that the animation has a way to run again. The fill is held at 1 and can't
  // reach 1.5, so the end event never comes and the CTA waits for it without counting.
  At(over(), "ProgressBar/BarBg/Fill").GetComponent<platform::Image>()->SetFillAmount(0);
  over().Render({{"progressStart", "0"},
                 {"progressEnd", "1.5"},
                 {"progressLevel", "1"},
                 {"progressNextLevel", "2"},
                 {"CtaButtonTime", "1"}});
  Step(600);
  EXPECT_EQ(FillAt(over(), "ProgressBar/BarBg/Fill"), 1.0f);
  EXPECT_TRUE(TakeEvents().empty());
  EXPECT_EQ(CtaFill(), 1.0f) << "the timed buttons never count";
}

TEST_F(GameOverTest, TheCountdownPausesWhileTheScreenIsHidden) {
  over().Render({{"ReviveButtonTime", "2"}});
  Step(60);
  over().object().SetActive(false);
  // 300 frames are more than twice the whole two seconds, so any counting while hidden would have
  // emptied the fill. It must still stand at half, with 60 frames to go.
  Step(300);
  over().object().SetActive(true);
  EXPECT_NEAR(ReviveFill(), 0.5f, 1e-4f);
  Step(60);
  EXPECT_EQ(ReviveFill(), 0.0f);
}

}  // namespace
