// Screenshot sequences of the main scene's feedback, drawn with the software renderer on a tall
// and a common phone screen: frames around a loss and around a double clear. The pictures stay
// in build/test-shots for a look by eye.
#include <gtest/gtest.h>

#include <string>

#include "scenes/main_feel_theme.h"
#include "scenes/screens_theme.h"
#include "tests/app/sdl_test_util.h"
#include "tests/modes/main_fixture.h"
#include "tests/platform/screen_sizes.h"

namespace {

using modes_test::Cell;
using modes_test::Cells;
using platform::SceneObject;
using platform::Vec3;
using sdl_test::Distance;
using sdl_test::Rgb;
using sdl_test::Shoot;
using sdl_test::ToRgb;

class PlayFeelShots : public modes_test::MainFixture,
                      public ::testing::WithParamInterface<screen_sizes::ScreenSize> {
 protected:
  void SetUp() override { engine.SetScreenSize(GetParam().w, GetParam().h); }
  std::string Tag(const char* what) {
    return "_" + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h) + "_" + what;
  }
  platform::Rect RectOf(std::string_view path) {
    SceneObject* o = engine.scene().Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<platform::UIRect>()->ScreenRect() : platform::Rect{};
  }
  // The share of the rectangle's pixels within a few steps of `colour`.
  float Share(const sdl_test::Image& shot, platform::Rect r, platform::Color colour) {
    const float all = r.w * r.h;
    return all > 0 ? 1 - static_cast<float>(shot.CountDifferent(r, ToRgb(colour), 12)) / all : 0;
  }
};

TEST_P(PlayFeelShots, ALossShowsItsNoticeOverTheBoardBeforeTheResultScreenComesIn) {
  Load();
  StartGame({"Square2"});
  FillAllBut(modes_test::LastSquareBlastsRowZero());
  Place(Waiting(0), 2, 0);
  ASSERT_TRUE(Shown(canvas->gameOver.get()));

  // The frame that decided the loss, and a third of a second on: the notice over the board, no
  // trace of the result screen's green Continue button where it will stand.
  const platform::Rect button = RectOf(kLostContinue);
  const platform::Rect line = RectOf("FeedbackCanvas/LossNotice/Line");
  for (int frames : {0, 20}) {
    Step(frames);
    auto shot = Shoot(engine, Tag(frames == 0 ? "loss_decided" : "loss_notice"));
    EXPECT_LT(Share(*shot, button, screens_theme::kContinueButton), 0.05f) << frames;
    // The line's letters stand out of its dark pill.
    EXPECT_GT(Share(*shot, line, theme::kWhite), 0.03f) << frames;
  }
  Step(24);
  Shoot(engine, Tag("loss_coming_in"));
  WaitUntilPressable(kLostContinue);
  auto in = Shoot(engine, Tag("loss_in"));
  EXPECT_GT(Share(*in, RectOf(kLostContinue), screens_theme::kContinueButton), 0.3f);
  // The score, its caption over its number, stands in the middle of the sun behind it.
  const platform::Rect sun = RectOf("Canvas/GameOver/FinalScores/bgSun");
  const platform::Rect number = RectOf("Canvas/GameOver/FinalScores/Score");
  const platform::Rect caption = RectOf("Canvas/GameOver/FinalScores/Score/Caption");
  EXPECT_NEAR((number.y + caption.y + caption.h) / 2, sun.Center().y, 1);
  EXPECT_NEAR(number.Center().x, sun.Center().x, 1);
}

TEST_P(PlayFeelShots, ADoubleClearShowsItsPointsAndPraiseOverTheLines) {
  Load();
  StartGame({"Single"});
  // Row 3 and column 6 full but for (6, 3).
  FillAllBut(modes_test::LinesShortAt({{6, 3}}, {{6, 3}}));
  Shoot(engine, Tag("clear_before"));
  Drop(Waiting(0), 6, 3);
  ASSERT_TRUE(StepUntil([&] { return engine.scene().Find("FeedbackCanvas/Popups/ScorePopup"); }));
  Step(4);
  auto shot = Shoot(engine, Tag("clear_popup"));
  // White digits over the points' box, golden letters over the praise's.
  EXPECT_GT(Share(*shot, RectOf("FeedbackCanvas/Popups/ScorePopup/Points/Label"), theme::kWhite),
            0.05f);
  EXPECT_GT(Share(*shot, RectOf("FeedbackCanvas/Popups/ScorePopup/Praise/Label"),
                  main_feel_theme::kPraise),
            0.05f);
  Step(30);
  Shoot(engine, Tag("clear_rising"));
}

TEST_P(PlayFeelShots, AHeldPieceLightsItsCellsAndTheRowItCompletesAndAPieceThatFitsNowhereIsDim) {
  Load();
  StartGame({"Square3", "Single"});
  FillAllBut(modes_test::LinesShortAt({{6, 3}}));  // row 3 full but for (6, 3)
  Step();
  Shape* single = nullptr;
  Shape* square = nullptr;
  for (Shape* s : tray().GetShapesInTray()) (s->Size() == 1 ? single : square) = s;
  ASSERT_TRUE(single && square);
  auto colourOf = [](Shape& s) {
    return s.GetBoxes().front()->object().GetComponent<platform::MeshRenderer>()->material->color;
  };
  Press(single->object().position());
  MoveTo(PointerFor(*single, 6, 3));
  Step();
  auto shot = Shoot(engine, Tag("held"));
  // The square that fits nowhere is drawn far from its own colour; the row's cells take on the
  // held piece's colour (half clear over the dark cells, so nearer to it than a bare cell).
  const Rgb squareSeen = shot->At(Screen(square->GetBoxes().front()->object().position()));
  EXPECT_GT(Distance(squareSeen, ToRgb(colourOf(*square))), 40);
  const Rgb lit = shot->At(Screen(CellBox(0, 3).object().position()));
  const Rgb bare = shot->At(Screen(CellBox(0, 5).object().position()));
  const Rgb piece = ToRgb(colourOf(*single));
  EXPECT_LT(Distance(lit, piece), Distance(bare, piece));
  Release(PointerFor(*single, 6, 3));
}

TEST_P(PlayFeelShots, TheLevelCompleteScreenComesInAfterTheLastBlastHasPlayed) {
  Load();
  StartGame({"Single"});
  // Rows 1, 4 and 7 one cell short each; every other free cell stands alone.
  FillAllBut(modes_test::LinesShortAt({{1, 1}, {4, 4}, {7, 7}}));
  Place(Waiting(0), 1, 1);
  Place(Waiting(0), 4, 4);
  Drop(Waiting(0), 7, 7);
  ASSERT_TRUE(StepUntil([&] { return Shown(canvas->levelComplete.get()); }));
  const platform::Rect button = RectOf(kWonContinue);
  auto decided = Shoot(engine, Tag("won_decided"));
  EXPECT_LT(Share(*decided, button, screens_theme::kContinueButton), 0.05f);
  EXPECT_EQ(PlayedCount("entrance"), 0) << "heard as the screen starts to come in, not before";
  Step(20);
  auto blast = Shoot(engine, Tag("won_blast"));
  EXPECT_LT(Share(*blast, button, screens_theme::kContinueButton), 0.05f);
  WaitUntilPressable(kWonContinue);
  auto in = Shoot(engine, Tag("won_in"));
  EXPECT_GT(Share(*in, RectOf(kWonContinue), screens_theme::kContinueButton), 0.3f);
  EXPECT_EQ(PlayedCount("entrance"), 1);
  // The level's reward is handed out on the card: its gems row is up and drawn.
  EXPECT_GT(Share(*in, RectOf("Canvas/LevelComplete/FinalScores/Gems/Icon"), theme::kCyan), 0.1f);
}

TEST_P(PlayFeelShots, ABombBlastHasABurstAndASoundOfItsOwn) {
  engine.prefs().SetInt("_level", 4);
  Load();
  StartGame({"Single"});
  ASSERT_EQ(manager->currentModeName(), "Bombs");
  const Cell bomb = CellsHolding("Bomb").front();
  // The bomb's row full but for one cell; nothing else near full.
  Cells keep;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      if (y != bomb.second) keep.insert({x, y});
  const int spare = bomb.first == 0 ? 1 : 0;
  keep.insert({spare, bomb.second});
  FillAllBut(keep);
  platform::SceneObject& piece = CellBox(bomb).box->object();
  Drop(Waiting(0), spare, bomb.second);
  ASSERT_TRUE(StepUntil([&] { return piece.FindChild("Burst") != nullptr; }));
  EXPECT_EQ(PlayedCount("bomb"), 1);
  EXPECT_EQ(PlayedCount("blast"), 1);
  Step(6);
  Shoot(engine, Tag("bomb_burst"));
}

INSTANTIATE_TEST_SUITE_P(Screens, PlayFeelShots, ::testing::ValuesIn(screen_sizes::kPhones),
                         screen_sizes::Name);

}  // namespace
