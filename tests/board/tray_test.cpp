/*
 * Follows the tray through a game: it makes one shape per place, counts down as they are placed,
 * makes the next set after the third placement, and can be cleared or described as JSON. Most
 * tests note the tray's events as strings in one list, or compare its counter with the list of
 * waiting shapes, so that order is checked as well as number. Waiting(i) indexes the shapes still
 * in the tray, so an index can mean another shape after each placement.
 */
#include "board_fixture.h"
#include "platform/json.h"

namespace board_test {
namespace {

class TrayTest : public BoardFixture {};

TEST_F(TrayTest, StartMakesOneShapePerPlaceThenReportsTheSet) {
  // The listeners below must be in place before the first frame, because that is when the tray
  // makes its shapes and reports them.
  Copy(scenes::ShapeTemplates());
  std::vector<std::string> events;
  tray->OnShapeCreated.AddListener(
      [&events](Shape& s) { events.push_back("created " + s.object().parent()->name()); });
  tray->OnAllShapeCreated.AddListener([&events] { events.push_back("all"); });
  Step();
  EXPECT_EQ(events,
            (std::vector<std::string>{"created PlaceHolderLeft", "created PlaceHolderCenter",
                                      "created PlaceHolderRight", "all"}));
  EXPECT_EQ(tray->shapeScounter, 3);
  ASSERT_EQ(tray->GetShapesInTray().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i)
    EXPECT_EQ(Waiting(i).object().parent(), tray->placeHolders[i]);
}

TEST_F(TrayTest, TheThirdPlacementIsReportedBeforeTheNextSetIsMade) {
  Build("Line2Lying");  // one template: every set is made of copies of it
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(Waiting(i).object().name(), "Line2Lying");
  std::vector<std::string> events;
  // The size is read inside the listener: the placed shape has already left the list, so the first
  // placement reports 2 waiting, not 3.
  tray->OnShapePlaced.AddListener([&](Shape&) {
    events.push_back("placed, " + std::to_string(tray->GetShapesInTray().size()) + " waiting");
  });
  tray->OnShapeCreated.AddListener([&events](Shape&) { events.push_back("created"); });
  tray->OnAllShapeCreated.AddListener([&events] { events.push_back("all"); });

  // Taken before any placement, since the indices shift as shapes leave the tray, and the placed
  // shapes are examined again at the end.
  Shape& first = Waiting(0);
  Shape& second = Waiting(1);
  Shape& third = Waiting(2);
  PlaceAndWait(first, 0, 0);
  PlaceAndWait(second, 0, 2);
  EXPECT_EQ(tray->shapeScounter, 1);
  EXPECT_EQ(tray->GetShapesInTray(), std::vector<Shape*>{&third});
  EXPECT_EQ(events, (std::vector<std::string>{"placed, 2 waiting", "placed, 1 waiting"}));

  PlaceAndWait(third, 0, 4);
  // The new set comes after the third report, so that listener still sees an empty tray.
  EXPECT_EQ(events,
            (std::vector<std::string>{"placed, 2 waiting", "placed, 1 waiting", "placed, 0 waiting",
                                      "created", "created", "created", "all"}));
  EXPECT_EQ(tray->shapeScounter, 3);
  EXPECT_EQ(tray->GetShapesInTray().size(), 3u);
  // Placed shapes stay under their places; each place now holds two.
  EXPECT_EQ(tray->placeHolders[0]->childCount(), 2u);
  EXPECT_TRUE(first.placed && second.placed && third.placed);
}

TEST_F(TrayTest, ClearDestroysEveryShapeAndLeavesTheListToBeSkipped) {
  Build("Single");
  Shape& waiting = Waiting(2);
  PlaceAndWait(Waiting(0), 1, 1);
  // Index 0 now means the shape that was second, because the first one has left the list.
  PlaceAndWait(Waiting(0), 2, 2);
  ASSERT_EQ(tray->GetShapesInTray(), std::vector<Shape*>{&waiting});
  const platform::Vec3 where = waiting.object().position();

  board->Clear();
  // The raw list keeps its entry and the counter stays at 1, while GetShapesInTray leaves out the
  // destroyed shape; code that walks the raw list has to test each entry.
  EXPECT_EQ(tray->_trayShapes.size(), 1u);  // the entry stays, reading empty
  EXPECT_FALSE(tray->_trayShapes[0]);
  EXPECT_EQ(tray->shapeScounter, 1);
  EXPECT_TRUE(tray->GetShapesInTray().empty());
  int gameOver = 0;
  board->OnGameOver.AddListener([&] { ++gameOver; });
  board->CheckForGameOver();  // skips the destroyed shape; an empty tray never loses
  EXPECT_EQ(gameOver, 0);
  Step();
  for (auto* place : tray->placeHolders) EXPECT_EQ(place->childCount(), 0u);
  // The placed squares went with their shapes; their cells still count as occupied.
  EXPECT_TRUE(Cell(1, 1).IsOccupied());
  // Occupancy does not depend on the reference to the square: the reference reads empty while the
  // cell still counts as taken.
  EXPECT_EQ(Cell(1, 1).box.get(), nullptr);
  // Pressing where the last shape waited must find nothing to pick up.
  Press(where);
  Release(where);
  EXPECT_EQ(input->shape.get(), nullptr);
}

TEST_F(TrayTest, DescribeShowsTheCounterAndTheWaitingShapes) {
  Build("Single");
  platform::JsonWriter out;
  out.BeginObject();
  tray->Describe(out);
  out.EndObject();
  // The two literals join into one string without a space; the shapes are listed by scene path, in
  // the order of their places.
  EXPECT_EQ(out.str(),
            R"({"shapeScounter":3,"waiting":["Board/Tray/PlaceHolderLeft/Single",)"
            R"("Board/Tray/PlaceHolderCenter/Single","Board/Tray/PlaceHolderRight/Single"]})");
}

}  // namespace
}  // namespace board_test
