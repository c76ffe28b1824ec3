#include <set>
#include <utility>

#include "board_fixture.h"
#include "platform/json.h"
#include "platform/physics.h"

namespace board_test {
namespace {

using platform::Vec3;

class BoardTest : public BoardFixture {
 protected:
  // Every cell with (x + y) divisible by 3: no line is full, and no 3 x 3 square is free.
  void FillEveryThirdDiagonal(bool skipTopLeftWindow = false) {
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x) {
        if ((x + y) % 3 != 0) continue;
        if (skipTopLeftWindow && x < 3 && y < 3) continue;
        Fill(x, y);
      }
  }
  void Record() {
    tray->OnShapePlaced.AddListener([this](Shape&) { log.push_back("tray placed"); });
    tray->OnShapeCreated.AddListener([this](Shape&) { log.push_back("created"); });
    tray->OnAllShapeCreated.AddListener([this] { log.push_back("all"); });
    board->OnOneLinesRemoved.AddListener([this] { log.push_back("one"); });
    board->OnTwoLinesRemoved.AddListener([this] { log.push_back("two"); });
    board->OnThreeLinesRemoved.AddListener([this] { log.push_back("three"); });
    board->OnRowRemoved.AddListener([this] { log.push_back("row"); });
    board->OnColumnRemoved.AddListener([this] { log.push_back("column"); });
    board->OnGameOver.AddListener([this] { log.push_back("game over"); });
    board->OnGameComplete.AddListener([this] { log.push_back("complete"); });
    board->OnGameEnded.AddListener([this] { log.push_back("ended"); });
    board->OnShapePlaced.AddListener([this](Shape& s) {
      log.push_back("board placed");
      EXPECT_FALSE(s.placed);  // the shape's own listener comes after the board's
    });
  }
  // The mode's listener, added right after the copy as a mode does, before the board's start.
  void ListenAsAMode() {
    board->OnLinesRemoved.AddListener(
        [this](int n) { log.push_back("mode lines " + std::to_string(n)); });
  }
  std::vector<std::string> log;
};

TEST_F(BoardTest, OnePlacementSetsOffEverythingInOrder) {
  Copy({scenes::ShapeTemplate("Single")});
  ListenAsAMode();
  Record();
  Step(2);
  for (int i = 0; i < 10; ++i) {
    if (i != 5) Fill(i, 3);  // row 3 but its crossing with column 5
    if (i != 3) Fill(5, i);  // column 5 but the same cell
  }
  PlaceAndWait(Waiting(0), 0, 0);
  PlaceAndWait(Waiting(0), 9, 9);
  Shape& third = Waiting(0);
  for (GridBox* cell : grid->boxes)
    if (ShapeBox* piece = cell->box.get())
      piece->OnBoxBlasted.AddListener([this] { log.push_back("blast"); });
  third.GetBoxes()[0]->OnBoxBlasted.AddListener([this] { log.push_back("blast"); });
  third.GetBoxes()[0]->OnShapePlaced.AddListener([this, &third] {
    log.push_back("box relay");
    EXPECT_TRUE(third.placed);
  });
  engine.haptics().onPulse = [this] { log.push_back("pulse"); };

  DragTo(third, 5, 3);
  EXPECT_EQ(engine.audio().played().back(), "place");
  log.clear();  // the press's pulse
  const auto pulsesBefore = engine.haptics().pulses();
  Step(6);

  std::vector<std::string> expected = {"tray placed", "pulse", "mode lines 2",
                                       "pulse",       "two",   "row"};
  for (int i = 0; i < 10; ++i) expected.push_back("blast");
  expected.push_back("column");
  for (int i = 0; i < 9; ++i) expected.push_back("blast");
  for (const char* e : {"board placed", "created", "created", "created", "all", "box relay"})
    expected.push_back(e);
  EXPECT_EQ(log, expected);
  EXPECT_EQ(engine.audio().played().back(), "blast");

  // One pulse for the placement and ten, 0.01 s apart, for the lines.
  Step(12);
  EXPECT_EQ(engine.haptics().pulses(), pulsesBefore + 11);
  int occupied = 0;
  for (GridBox* b : grid->boxes) occupied += b->IsOccupied() ? 1 : 0;
  EXPECT_EQ(occupied, 2);
  // The blasted squares are removed after their burst.
  EXPECT_EQ(third.GetBoxes().size(), 1u);
  Step(10);
  EXPECT_EQ(third.GetBoxes().size(), 0u);
}

TEST_F(BoardTest, OnlyOneTwoAndThreeLinesHaveANumberedEvent) {
  Copy({scenes::ShapeTemplate("Single")});
  Record();
  Step(2);
  const std::pair<int, std::vector<std::string>> cases[] = {
      {1, {"one"}}, {2, {"two"}}, {3, {"three"}}, {4, {}}, {7, {}}};
  for (const auto& [lines, events] : cases) {
    log.clear();
    int reported = 0;
    board->OnLinesRemoved.AddListener(
        [&reported, lines = lines](int n) { reported += n == lines; });
    grid->OnLinesRemoved.Invoke(lines);
    EXPECT_EQ(reported, 1) << lines;
    EXPECT_EQ(log, events) << lines;
    board->OnLinesRemoved.RemoveAllListeners();
  }
}

TEST_F(BoardTest, GameOverOnlyWhenTheTrayHoldsShapesAndNoneFits) {
  Build("Single");
  FillEveryThirdDiagonal();
  Shape& single = Waiting(0);
  Shape& square =
      *tray->placeHolders[0]->Instantiate(scenes::ShapeTemplate("Square3")).GetComponent<Shape>();
  platform::SceneObject& gone =
      tray->placeHolders[1]->Instantiate(scenes::ShapeTemplate("Square3"));
  Shape* destroyed = gone.GetComponent<Shape>();
  platform::Destroy(gone);

  struct Case {
    const char* what;
    std::vector<platform::Ref<Shape>> shapes;
    bool over;
  };
  const Case cases[] = {
      {"empty tray", {}, false},
      {"only a shape that fits nowhere", {&square}, true},
      {"only the second fits", {&square, &single}, false},
      {"the first fits", {&single, &square}, false},
      {"a destroyed shape is skipped", {destroyed}, false},
      {"a destroyed shape beside one that fits nowhere", {destroyed, &square}, true},
  };
  for (const Case& c : cases) {
    tray->_trayShapes = c.shapes;
    int over = 0;
    board->OnGameOver.AddListener([&over] { ++over; });
    board->CheckForGameOver();
    EXPECT_EQ(over, c.over ? 1 : 0) << c.what;
    board->OnGameOver.RemoveAllListeners();
  }
}

TEST_F(BoardTest, ARefillThatFitsNowhereLosesRightAfterItIsMade) {
  Copy({scenes::ShapeTemplate("Single")});
  Record();
  Step(2);
  log.clear();
  FillEveryThirdDiagonal();
  tray->Shapes = {scenes::ShapeTemplate("Square3")};
  PlaceAndWait(Waiting(0), 1, 0);
  PlaceAndWait(Waiting(0), 2, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"tray placed", "board placed", "tray placed",
                                           "board placed"}));
  log.clear();
  PlaceAndWait(Waiting(0), 4, 0);
  // The test after the third placement finds the tray empty; the new set's test loses.
  EXPECT_EQ(log, (std::vector<std::string>{"tray placed", "board placed", "created", "created",
                                           "created", "all", "game over"}));
}

TEST_F(BoardTest, AGoalReachedByAPlacementStillGetsThatPlacementsGameOverTest) {
  Copy({scenes::ShapeTemplate("Square3")});
  board->OnLinesRemoved.AddListener([this](int n) {
    log.push_back("mode lines " + std::to_string(n));
    board->GameEnd(false);
  });
  Record();
  Step(2);
  log.clear();
  for (int x = 3; x < 10; ++x) Fill(x, 0);  // row 0 but the 3 x 3 square at its left
  for (int y = 1; y < 10; ++y)
    for (int x = 0; x < 10; ++x)
      if ((x + y) % 3 == 0 && !(x < 3 && y < 3)) Fill(x, y);
  PlaceAndWait(Waiting(0), 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"tray placed", "mode lines 1", "complete", "ended",
                                           "one", "row", "game over", "board placed"}));
  EXPECT_FALSE(input->enabled());
}

TEST_F(BoardTest, GameEndRaisesCompletionOnlyForAWinAndSwitchesInputOff) {
  Copy({scenes::ShapeTemplate("Single")});
  Record();
  Step(2);
  log.clear();
  board->GameEnd(true);
  EXPECT_EQ(log, std::vector<std::string>{"ended"});
  EXPECT_FALSE(input->enabled());
  log.clear();
  board->GameEnd(false);
  EXPECT_EQ(log, (std::vector<std::string>{"complete", "ended"}));
  EXPECT_FALSE(input->enabled());
}

TEST_F(BoardTest, APieceDroppedJustAfterAnotherTakesNoPartInThatOnesGameOverTest) {
  Copy({scenes::ShapeTemplate("Line2Lying")});
  Record();
  Step(2);
  // Free: three targets and one more spot where the next set fits, and single cells that keep
  // every row and column from filling. No two free cells of a row stand two apart, so the last
  // piece read at the grid's cell size (an offset of 1.5 rounds to 2) would fit nowhere.
  const std::set<std::pair<int, int>> freeCells = {{0, 0}, {1, 0}, {0, 2}, {1, 2}, {0, 4}, {1, 4},
                                                   {5, 5}, {6, 5}, {9, 0}, {9, 2}, {1, 7}, {0, 9},
                                                   {2, 1}, {3, 3}, {4, 4}, {7, 6}, {8, 8}};
  for (int y = 0; y < Grid::kSize; ++y)
    for (int x = 0; x < Grid::kSize; ++x)
      if (!freeCells.count({x, y})) Fill(x, y);

  PlaceAndWait(Waiting(0), 0, 0);
  log.clear();
  // The last two of the set, the second let go three frames after the first.
  DragTo(Waiting(0), 0, 2);
  DragTo(Waiting(1), 0, 4);
  Step(6);

  EXPECT_TRUE(Cell(0, 4).IsOccupied());
  EXPECT_EQ(log,
            (std::vector<std::string>{"tray placed", "board placed", "tray placed", "board placed",
                                      "created", "created", "created", "all"}));
  EXPECT_TRUE(input->enabled());
}

TEST_F(BoardTest, APieceHeldWhenTheGameEndsGoesBackToTheTrayAtOnce) {
  Build("Square2");
  for (bool lost : {false, true}) {
    SCOPED_TRACE(lost ? "lost" : "won");
    // The second round holds another piece on the same board, its input switched on again.
    input->SetEnabled(true);
    Shape& shape = Waiting(lost ? 1 : 0);
    const Vec3 home = shape.object().position();
    const Vec3 scale = shape.object().localScale();
    int dropped = 0;
    shape.OnShapeDropped.AddListener([&] { ++dropped; });
    Press(home);
    MoveTo(PointerFor(shape, 2, 2));
    ASSERT_EQ(LitCount(), 4);

    board->GameEnd(lost);
    EXPECT_FALSE(shape.dragging);
    EXPECT_EQ(shape.object().position(), home);
    EXPECT_EQ(shape.object().localScale(), scale);
    EXPECT_EQ(LitCount(), 0);
    EXPECT_EQ(dropped, 1);
    // The pointer goes on moving and is let go over free cells: nothing follows, nothing lands.
    MoveTo(PointerFor(shape, 5, 5));
    Release(PointerFor(shape, 5, 5));
    Step(10);
    EXPECT_EQ(shape.object().position(), home);
    EXPECT_EQ(LitCount(), 0);
    EXPECT_FALSE(Cell(5, 5).IsOccupied() || Cell(2, 2).IsOccupied());
    EXPECT_EQ(dropped, 1);
  }
}

// World extent of a collider, assuming no rotation.
std::pair<Vec3, Vec3> ColliderBounds(const platform::BoxCollider& c) {
  Vec3 s = Vec3::Scale(c.size(), c.object().lossyScale()) * 0.5f;
  Vec3 p = c.object().position();
  return {p - s, p + s};
}

TEST_F(BoardTest, FiveLongTrayPiecesStayOnScreenApartAndBelowTheGrid) {
  for (const char* name : {"Line5Lying", "Line5Standing"}) {
    SCOPED_TRACE(name);
    platform::Engine fresh(TestConfig());
    auto& cam = scenes::AddBoardCamera(fresh.scene());
    auto& root =
        fresh.scene().InstantiateRoot(scenes::BoardTemplate({scenes::ShapeTemplate(name)}));
    fresh.Step(kFrame);
    fresh.Step(kFrame);
    Board& b = *root.GetComponent<Board>();
    auto shapes = b.tray->GetShapesInTray();
    ASSERT_EQ(shapes.size(), 3u);
    const float gridBottom =
        b.grid->GetBox(0, 9)->object().position().y - b.grid->object().lossyScale().y / 2;
    float previousRight = -1e9f;
    float previousColliderRight = -1e9f;
    for (Shape* s : shapes) {
      float left = 1e9f, right = -1e9f;
      for (ShapeBox* box : s->GetBoxes()) {
        Vec3 p = box->object().position();
        left = std::min(left, p.x - 0.5f);
        right = std::max(right, p.x + 0.5f);
        Vec3 lo = cam.WorldToScreenPoint(p - Vec3{0.5f, 0.5f, 0});
        Vec3 hi = cam.WorldToScreenPoint(p + Vec3{0.5f, 0.5f, 0});
        EXPECT_GE(lo.x, 0);
        EXPECT_GE(lo.y, 0);
        EXPECT_LE(hi.x, 1080);
        EXPECT_LT(p.y + 0.5f, gridBottom);
      }
      EXPECT_GT(left, previousRight);
      previousRight = right;
      // Pick colliders: easy to hit, clear of the grid, and never overlapping a neighbour's.
      auto [lo, hi] = ColliderBounds(*s->object().GetComponent<platform::BoxCollider>());
      EXPECT_GE(hi.x - lo.x, 3.0f);
      EXPECT_LT(hi.y, gridBottom);
      EXPECT_LE(previousColliderRight, lo.x + 1e-4f);
      previousColliderRight = hi.x;
    }
  }
}

TEST_F(BoardTest, TheBoardSceneIsPlayable) {
  engine.scenes().Register("Board", scenes::BuildBoardScene);
  ASSERT_TRUE(engine.LoadSceneNow("Board"));
  camera = engine.mainCamera();
  ASSERT_NE(camera, nullptr);
  board = engine.scene().Find("Board")->GetComponent<Board>();
  tray = board->tray;
  grid = board->grid;
  input = board->object().GetComponent<DragAndDrop>();
  Step(2);
  ASSERT_EQ(tray->GetShapesInTray().size(), 3u);
  EXPECT_NEAR(grid->object().lossyScale().x, 1.5f, 1e-5f);

  // Every piece fits with its first square on column 5 of the top row of an empty grid.
  Shape& shape = Waiting(1);
  Press(shape.object().position());
  platform::JsonWriter out;
  out.BeginObject();
  shape.Describe(out);
  out.EndObject();
  EXPECT_EQ(out.str(),
            R"({"dragging":true,"placed":false,"size":)" + std::to_string(shape.Size()) + "}");
  MoveTo(PointerFor(shape, 5, 0));
  Release(PointerFor(shape, 5, 0));
  Step(6);
  EXPECT_TRUE(shape.placed);
  platform::JsonWriter cell;
  cell.BeginObject();
  Cell(5, 0).Describe(cell);
  cell.EndObject();
  EXPECT_EQ(cell.str().rfind(R"({"isOccupied":true,"box":"Board/Tray/PlaceHolderCenter/)", 0), 0u)
      << cell.str();
}

}  // namespace
}  // namespace board_test
