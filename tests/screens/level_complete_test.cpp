// The level-complete screen: its differences from the game-over screen, the showcase's render on
// the engine clock, and the gem hand-out that ends after a fixed delay.
#include <string>
#include <vector>

#include "screens_fixture.h"

namespace {

using Events = std::vector<std::string>;
using platform::Rect;
using platform::UIRect;

// Renders the level-complete screen from option maps, presses its buttons and steps the engine,
// then compares what is visible and which events came, in order. The fixture records the events by
// name, with the gem count in brackets where one is passed. Taking the list empties it, so a test
// drops earlier events before the action it checks. Sixty frames are one second of game time, and
// the frame counts pin the moment an event is due.
struct LevelCompleteTest : screens_test::ScreensFixture {
  void SetUp() override {
    Canvases::LevelComplete& s = complete();
    Record(s.OnGiveGemsEnded, "OnGiveGemsEnded");
    Record(s.OnCtaButtonClicked, "OnCtaButtonClicked");
    Record(s.OnContinueButtonClicked, "OnContinueButtonClicked");
    Record(s.OnCtaButtonTimeEnd, "OnCtaButtonTimeEnd");
    Record(s.OnProgressFull, "OnProgressFull");
    Record(s.OnProgressAnimationEnd, "OnProgressAnimationEnd");
    Record(s.OnNoThanksButtonClicked, "OnNoThanksButtonClicked");
    Record(s.OnGivingGems, "OnGivingGems");
  }
  // The result follows the order of this path list, not the order on screen, so expected lists
  // must be written in the same order.
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    for (const char* path :
         {"Title", "CtaButton", "NoThanks", "Continue", "FinalScores/NewBest", "ProgressBar"})
      if (Visible(complete(), path)) out.push_back(path);
    return out;
  }
  // Leaves out the end of the progress animation, which follows a render by itself and would mix
  // with the events of a press. It is still taken from the record, so a later TakeEvents does not
  // see it.
  Events Presses() {
    Events out;
    for (std::string& e : TakeEvents())
      if (e != "OnProgressAnimationEnd") out.push_back(e);
    return out;
  }
  std::string Gems() { return TextAt(complete(), "FinalScores/Gems/Text"); }
  const Options kShowcase{
      {"CtaButtonTime", "5"},     {"Score", "9000"},       {"Gems", "2"},
      {"progressStart", "0.5"},   {"progressEnd", "0.75"}, {"progressLevel", "20"},
      {"progressNextLevel", "21"}};
};

TEST_F(LevelCompleteTest, TheGameManagersRenderShowsTheScoreAndContinueAndKeepsTheRest) {
  complete().Render({});
  complete().SetTitle("Great");
  complete().Render({{"Score", "900"}});
  EXPECT_EQ(TextAt(complete(), "FinalScores/Score"), "900");
  EXPECT_EQ(Shown(), (Events{"Title", "Continue"}));
  EXPECT_EQ(TextAt(complete(), "Title"), "Great") << "no key changes the title";
  EXPECT_EQ(Gems(), "0") << "as the scene data has it";

  complete().Render({{"Title", "ignored"}, {"ReviveButtonTime", "3"}, {"NewBest", "true"}});
  EXPECT_EQ(TextAt(complete(), "Title"), "Great");
  EXPECT_EQ(Shown(), (Events{"Title", "Continue", "FinalScores/NewBest"}));
  // The lone "-" is the malformed value behind the single log line, and the score stays at 900.
  // The wrong-case "newbest" counts as absent, which hides the badge again: it is not kept from
  // the render before.
  complete().Render({{"score", "1"}, {"Score", "-"}, {"newbest", "true"}});
  EXPECT_EQ(TextAt(complete(), "FinalScores/Score"), "900");
  EXPECT_EQ(Shown(), (Events{"Title", "Continue"}));
  EXPECT_EQ(Log().size(), 1u);

  Step();
  TakeEvents();
  Click(complete(), "Continue/Button");
  EXPECT_EQ(Presses(), (Events{"OnContinueButtonClicked"}));
  Step();
  EXPECT_FALSE(complete().object().activeSelf()) << "the scene data puts the screen away";
}

TEST_F(LevelCompleteTest, TheShowcaseRenderAnimatesThenCountsTheCtaThenSwapsBack) {
  complete().Render(kShowcase);
  EXPECT_EQ(Shown(), (Events{"Title", "CtaButton", "NoThanks", "ProgressBar"}));
  EXPECT_EQ(TextAt(complete(), "FinalScores/Score"), "9000");
  EXPECT_EQ(Gems(), "2");
  Step();
  EXPECT_EQ(FillAt(complete(), "ProgressBar/BarBg/Fill"), 0.5f);
  Step(80);
  EXPECT_TRUE(TakeEvents().empty());
  Step();  // about 1.33 seconds after the render
  EXPECT_EQ(TakeEvents(), (Events{"OnProgressAnimationEnd"}));
  // The count-down waits for the progress animation. Its first frame is the one that raised the
  // end event, so 299 more complete the 300 frames of five seconds. The fill is then at 0, and the
  // time-out event comes one frame later.
  Step(299);  // five seconds of counting, the first on the frame of the end event
  EXPECT_EQ(FillAt(complete(), "CtaButton/Timer/Fill"), 0.0f);
  EXPECT_TRUE(TakeEvents().empty());
  Step();
  EXPECT_EQ(TakeEvents(), (Events{"OnCtaButtonTimeEnd"}));
  EXPECT_EQ(Shown(), (Events{"Title", "Continue", "ProgressBar"}));
}

TEST_F(LevelCompleteTest, PressingTheCtaHidesItAndNoTimeOutFollows) {
  complete().Render({{"CtaButtonTime", "2"}});
  Step(30);
  TakeEvents();
  Click(complete(), "CtaButton");
  EXPECT_EQ(Presses(), (Events{"OnCtaButtonClicked"}));
  EXPECT_EQ(Shown(), (Events{"Title", "Continue"}));
  Step(300);
  EXPECT_TRUE(Presses().empty());
}

TEST_F(LevelCompleteTest, ARenderWithoutTheCtaLeavesNoThanksBesideContinue) {
  complete().Render({{"CtaButtonTime", "4"}});
  Step(30);
  complete().Render({});
  // Continue returns and the CTA goes, but a render without the key does not hide NoThanks, which
  // the earlier render had shown.
  EXPECT_EQ(Shown(), (Events{"Title", "NoThanks", "Continue"}));
  EXPECT_EQ(complete().ctaButtonTime, 4) << "a render does not reset the CTA's time";
  Click(complete(), "NoThanks/Button");
  EXPECT_EQ(Presses(), (Events{"OnNoThanksButtonClicked"}));
}

TEST_F(LevelCompleteTest, AHandOutEndsAfterTheDelayHoweverLongTheCountDownTakes) {
  complete().Render({{"Gems", "2"}});
  Step();
  TakeEvents();
  complete().GiveGems();
  EXPECT_EQ(Presses(), (Events{"OnGivingGems(2)"}));
  std::vector<std::string> labels{Gems()};
  for (int step = 0; step < 2; ++step) {
    Step(6);
    labels.push_back(Gems());
  }
  EXPECT_EQ(labels, (Events{"2", "1", "0"}));
  Step(6);
  EXPECT_TRUE(Presses().empty()) << "the count-down itself raises nothing";
  // Three steps of 6 frames have already passed, so this reaches frame 89, one short of the 90
  // that make up 1.5 seconds.
  Step(89 - 18);
  EXPECT_TRUE(Presses().empty());
  Step();  // 1.5 seconds
  EXPECT_EQ(Presses(), (Events{"OnGiveGemsEnded"}));

  // Twenty gems are still counting when the hand-out ends.
  complete().SetGems(20);
  complete().GiveGems();
  Step(90);
  EXPECT_EQ(Presses(), (Events{"OnGivingGems(20)", "OnGiveGemsEnded"}));
  // One gem goes every 6 frames, so 90 frames take 15 of the 20. The remaining five need 30 frames
  // more, well within the next 60.
  EXPECT_EQ(Gems(), "5");
  Step(60);
  EXPECT_EQ(Gems(), "0");

  complete().SetGems(0);
  complete().GiveGems();
  // With nothing to give, the end event is raised during the call, without OnGivingGems and
  // without the delay.
  EXPECT_EQ(Presses(), (Events{"OnGiveGemsEnded"}));
}

// The screen never hides its gems row itself: the card shows it only while there are gems to
// give, and the rows below close up over it.
TEST_F(LevelCompleteTest, TheGemsRowShowsOnlyWithGemsToGive) {
  // Returns the upper edge of Continue. Screen y grows upwards, so a smaller value means that the
  // button has moved down.
  auto continueTop = [this] {
    const Rect r = At(complete(), "Continue").GetComponent<UIRect>()->ScreenRect();
    return r.y + r.h;
  };
  complete().Render({{"Score", "900"}});  // what the game sends
  Step();
  EXPECT_FALSE(Visible(complete(), "FinalScores/Gems"));
  const float closed = continueTop();

  complete().SetGems(10);  // the level's reward, handed to the screen by the game
  complete().GiveGems();
  Step();
  EXPECT_TRUE(Visible(complete(), "FinalScores/Gems"));
  EXPECT_LT(continueTop(), closed) << "Continue moves down under the gems row";
  Step(120);
  EXPECT_EQ(Gems(), "0");
  EXPECT_TRUE(Visible(complete(), "FinalScores/Gems")) << "the count-down ends on 0, still shown";

  complete().Render({{"Gems", "0"}});
  Step();
  EXPECT_FALSE(Visible(complete(), "FinalScores/Gems"));
  EXPECT_EQ(continueTop(), closed);
  complete().Render({{"Gems", "2"}});  // the showcase's render
  Step();
  EXPECT_TRUE(Visible(complete(), "FinalScores/Gems"));
}

TEST_F(LevelCompleteTest, ContinueNeverGivesGems) {
  complete().Render({{"Gems", "3"}, {"ShouldGiveGems", "true"}});
  Step();
  TakeEvents();
  Click(complete(), "Continue/Button");
  // A hand-out would raise OnGivingGems during the press itself, so its absence shows without a
  // further step that ShouldGiveGems has no effect.
  EXPECT_EQ(Presses(), (Events{"OnContinueButtonClicked"}));
  EXPECT_EQ(Gems(), "3");
}

}  // namespace
