// The main scene's feedback on play, seen through the real game: the pop-up over a blast, and a
// result screen that comes in only once the deciding move has played, its buttons dead till then.
#include <gtest/gtest.h>

#include "effects/screen_entrance.h"
#include "tests/modes/main_fixture.h"

namespace modes_test {
namespace {

using platform::SceneObject;

class PlayFeel : public MainFixture {
 protected:
  SceneObject* Popup() { return engine.scene().Find("FeedbackCanvas/Popups/ScorePopup"); }
  std::string Label(SceneObject& popup, const char* child) {
    SceneObject* o = popup.FindPath(std::string(child) + "/Label");
    return o ? Text(o->GetComponent<platform::Text>()) : "<none>";
  }
  platform::Vec2 CellScreen(int x, int y) { return Screen(CellBox(x, y).object().position()); }
  float Alpha(const platform::Component* screen) {
    auto* group = screen->object().GetComponent<platform::CanvasGroup>();
    return group ? group->alpha : 1.0f;
  }
};

TEST_F(PlayFeel, ABlastPopsUpItsPointsOverTheClearedLinesWithPraiseForTwoOrMore) {
  struct Case {
    const char* name;
    Cells rows, columns;  // the lines a single at `at` completes
    Cell at;
    const char* points;
    const char* praise;
  };
  // Row 3 alone, and row 3 with column 6 crossing it at the missing cell.
  const Case cases[] = {
      {"one row", {{3, 3}}, {}, {3, 3}, "+10", "<none>"},
      {"row and column", {{6, 3}}, {{6, 3}}, {6, 3}, "+40", "Great!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load();
    StartGame({"Single"});
    FillAllBut(LinesShortAt(c.rows, c.columns));

    const int before = std::stoi(Text(canvas->game->scoreText.get()));
    Drop(Waiting(0), c.at.first, c.at.second);
    ASSERT_TRUE(StepUntil([&] { return Popup() != nullptr; }));
    SceneObject& popup = *Popup();
    EXPECT_EQ(Label(popup, "Points"), c.points);
    EXPECT_EQ(Label(popup, "Praise"), c.praise);
    EXPECT_EQ(PlayedCount("praise"), std::string(c.praise) == "<none>" ? 0 : 1);
    EXPECT_EQ(PlayedCount("glide"), 0) << "a placed piece does not glide";
    // The game's score label has the new score at once; the one drawn rolls up to it.
    const std::string score = std::to_string(before + std::stoi(std::string(c.points).substr(1)));
    EXPECT_EQ(Text(canvas->game->scoreText.get()), score);
    SceneObject* shown = engine.scene().Find("Canvas/Game/Top/Score/Shown");
    ASSERT_NE(shown, nullptr);
    EXPECT_LT(std::stoi(Text(shown->GetComponent<platform::Text>())), std::stoi(score));

    // It appears over the cleared lines: inside the grid, within the row's span across and
    // within two cells of the row up and down.
    const platform::Rect r = popup.GetComponent<platform::UIRect>()->ScreenRect();
    const platform::Vec2 centre = r.Center();
    const platform::Vec2 left = CellScreen(0, 3), right = CellScreen(9, 3);
    const float cell = CellScreen(1, 3).x - left.x;
    EXPECT_GT(centre.x, left.x);
    EXPECT_LT(centre.x, right.x);
    EXPECT_LT(std::fabs(centre.y - left.y), 2 * cell) << centre.y << " vs " << left.y;

    // It rises, then goes.
    Step(20);
    ASSERT_EQ(Popup(), &popup);
    EXPECT_GT(popup.GetComponent<platform::UIRect>()->ScreenRect().Center().y, centre.y);
    Step(60);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_EQ(Text(shown->GetComponent<platform::Text>()), score);
  }
}

TEST_F(PlayFeel, ALostGameShowsItsNoticeFirstAndTheScreenTakesPressesOnlyOnceIn) {
  Load();
  StartGame({"Square2"});
  FillAllBut(LastSquareBlastsRowZero());

  Place(Waiting(0), 2, 0);
  Canvases::GameOver& over = *canvas->gameOver;
  ASSERT_TRUE(Shown(&over)) << "the screen is shown on the frame the game decides";
  EXPECT_EQ(Text(over.scoreText.get()), "10");
  SceneObject* notice = engine.scene().Find("FeedbackCanvas/LossNotice");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->activeInHierarchy());
  EXPECT_EQ(Text(notice->FindPath("Line")->GetComponent<platform::Text>()), "No more space");
  EXPECT_EQ(Alpha(&over), 0.0f) << "not drawn while the blast plays";

  // A press on Continue while the screen is not in does nothing.
  Board* old = CurrentBoard();
  pointer_driver::Click(engine, ButtonCentre(kLostContinue), kFrame);
  EXPECT_EQ(CurrentBoard(), old);
  Step(18);  // half a second after the decision
  EXPECT_EQ(Alpha(&over), 0.0f);
  EXPECT_TRUE(notice->activeInHierarchy());
  EXPECT_EQ(PlayedCount("entrance"), 0);

  // Its sound marks the start of its fade, once.
  ASSERT_TRUE(StepUntil([&] { return Alpha(&over) > 0; }));
  EXPECT_EQ(PlayedCount("entrance"), 1);
  WaitUntilPressable(kLostContinue);
  EXPECT_EQ(PlayedCount("entrance"), 1);
  EXPECT_EQ(Alpha(&over), 1.0f);
  EXPECT_FALSE(notice->activeInHierarchy());
  EXPECT_FALSE(over.object().GetComponent<ScreenEntrance>()->entering());
  const platform::Rect in = over.object().GetComponent<platform::UIRect>()->ScreenRect();
  EXPECT_EQ(in.y, 0.0f) << "in place once in";
  EXPECT_TRUE(over.newBest->activeSelf()) << "the first score is a new best";
  Click(kLostContinue);
  EXPECT_NE(CurrentBoard(), old) << "Continue retries once the screen is in";

  // The same score again is no new best.
  UseShapes({"Square2"});
  Step(2);
  FillAllBut(LastSquareBlastsRowZero());
  Place(Waiting(0), 2, 0);
  ASSERT_TRUE(Shown(&over));
  WaitUntilPressable(kLostContinue);
  EXPECT_EQ(Text(over.scoreText.get()), "10");
  EXPECT_FALSE(over.newBest->activeSelf());
}

TEST_F(PlayFeel, AHeldPieceShowsWhereItGoesAndTheLineItCompletesAndAPieceThatFitsNowhereIsDim) {
  Load();
  StartGame({"Square3", "Single"});
  // Row 3 is full but for (6, 3); every other free cell stands alone, so no 3 x 3 square fits.
  FillAllBut(LinesShortAt({{6, 3}}));
  Step();
  Shape* single = nullptr;
  Shape* square = nullptr;
  for (Shape* s : tray().GetShapesInTray()) (s->Size() == 1 ? single : square) = s;
  ASSERT_NE(single, nullptr);
  ASSERT_NE(square, nullptr) << "the seed gives both kinds";
  auto tintOf = [](Shape& s) {
    return s.GetBoxes().front()->object().GetComponent<platform::MeshRenderer>()->tint;
  };
  EXPECT_LT(tintOf(*square).a, 1.0f) << "fits nowhere: dimmed";
  EXPECT_EQ(tintOf(*single).a, 1.0f);

  auto preview = [&](int x, int y) -> platform::MeshRenderer* {
    SceneObject* o = CellBox(x, y).object().FindChild("Preview");
    auto* mesh = o ? o->GetComponent<platform::MeshRenderer>() : nullptr;
    return mesh && mesh->enabled() ? mesh : nullptr;
  };
  const platform::MaterialPtr colour =
      single->GetBoxes().front()->object().GetComponent<platform::MeshRenderer>()->material;
  Press(single->object().position());
  MoveTo(PointerFor(*single, 6, 3));
  Step();
  ASSERT_NE(preview(6, 3), nullptr) << "the cell it would take";
  EXPECT_EQ(preview(6, 3)->material, colour);
  for (int x : {0, 5, 9}) {
    ASSERT_NE(preview(x, 3), nullptr) << "the row it would complete, cell " << x;
    EXPECT_EQ(preview(x, 3)->material, colour);
    EXPECT_LT(preview(x, 3)->tint.a, preview(6, 3)->tint.a) << "fainter than the piece's cell";
  }
  EXPECT_EQ(preview(6, 4), nullptr) << "column 6 stays incomplete";
  EXPECT_EQ(preview(0, 0), nullptr);

  // Over a cell that completes nothing, only that cell; let go where it does not fit, none.
  MoveTo(PointerFor(*single, 4, 4));
  Step();
  EXPECT_NE(preview(4, 4), nullptr);
  EXPECT_EQ(preview(0, 3), nullptr);
  MoveTo(PointerFor(*single, 1, 0));
  Step();
  EXPECT_EQ(preview(1, 0), nullptr) << "an occupied cell";
  const Vec3 letGo = single->object().position();
  EXPECT_EQ(PlayedCount("glide"), 0);
  Release(PointerFor(*single, 1, 0));
  Step();
  EXPECT_EQ(PlayedCount("glide"), 1) << "the glide home has its sound";
  // It glides home from where it was let go rather than jumping there.
  const Vec3 home = single->originPos;
  const Vec3 on = single->object().position();
  EXPECT_FALSE(on == home);
  const float whole = std::hypot(letGo.x - home.x, letGo.y - home.y);
  const float left = std::hypot(on.x - home.x, on.y - home.y);
  EXPECT_GT(left, 0.0f);
  EXPECT_LT(left, whole);
  ASSERT_TRUE(StepUntil([&] { return single->object().position() == home; }));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(preview(x, y), nullptr) << x << "," << y;

  // Room made on the grid: the square fits again and is drawn as it is.
  EXPECT_LT(tintOf(*square).a, 1.0f);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) CellBox(x, y).isOccupied = false;
  Step();
  EXPECT_EQ(tintOf(*square).a, 1.0f) << "fits once three rows of three are free";
}

TEST_F(PlayFeel, TheThemeButtonRecoloursTheMenuToo) {
  Load();
  auto& backdrop = *engine.scene().Find("Canvas/MainMenu")->GetComponent<platform::Image>();
  const platform::Color before = backdrop.color;
  for (int press = 0; press < 2; ++press) {
    const platform::Color sky = camera->backgroundColor;
    Click("Canvas/MainMenu/Theme");
    ASSERT_FALSE(camera->backgroundColor == sky) << "the theme changes";
    const platform::Color after = backdrop.color;
    EXPECT_FALSE(after == before) << press;
    // Nearer the theme's background than it was.
    auto far = [&](platform::Color c) {
      return std::fabs(c.r - camera->backgroundColor.r) +
             std::fabs(c.g - camera->backgroundColor.g) +
             std::fabs(c.b - camera->backgroundColor.b);
    };
    EXPECT_LT(far(after), far(before)) << press;
  }
  // Built after the menu, it would stand over the open settings panel's veil: it steps aside.
  Click("Canvas/MainMenu/Settings/ButtonSettings");
  EXPECT_FALSE(engine.scene().Find("Canvas/MainMenu/Theme")->activeInHierarchy());
  Click("Canvas/MainMenu/Settings/ButtonSettings");
  EXPECT_TRUE(engine.scene().Find("Canvas/MainMenu/Theme")->activeInHierarchy());
}

}  // namespace
}  // namespace modes_test
