// The chest room driven the way a player drives it: clicks at the centre of the buttons, frames
// stepped by hand. Built with the showcase's own chest-room scene data.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "scenes/showcase_chest_room.h"
#include "screens/canvas_picks.h"
#include "tests/platform/pointer_driver.h"
#include "tests/platform/quiet_config.h"

namespace {

using namespace platform;
using Canvases::CanvasPicks;
using Canvases::Pick;

// Builds the room once per test under a fresh canvas and counts its two outgoing events. The
// members are initialised in order, each from the ones before: engine, canvas, roomObject, room.
// The listeners only count, so a test that wants more picks granted on request must add its own
// listener that calls GivePicks.
struct ChestRoomFixture : ::testing::Test {
  Engine engine{test_engine::QuietConfig()};
  // The lambda runs while the fixture is constructed, so the canvas already has its UICanvas when
  // the room is instantiated under it.
  SceneObject& canvas = [this]() -> SceneObject& {
    SceneObject& c = engine.scene().CreateRoot("Canvas");
    c.AddComponent<UICanvas>();
    return c;
  }();
  SceneObject& roomObject =
      canvas.Instantiate([](SceneObject& o) { scenes::BuildChestRoom(o); }, "ChestRoom");
  CanvasPicks& room = *roomObject.GetComponent<CanvasPicks>();
  int moreRequested = 0;
  int continued = 0;

  void SetUp() override {
    room.OnMorePicksRequested.AddListener([this] { ++moreRequested; });
    room.OnContinueButtonClicked.AddListener([this] { ++continued; });
  }

  // Paths are relative to the room object. The result is dereferenced unchecked, so the path must
  // exist in the scene data.
  SceneObject& Find(const char* path) { return *roomObject.FindPath(path); }
  Pick& chest(std::size_t i) { return *room.picks.at(i).get(); }
  std::string Counter() { return Find("Panel/Buttons/PicksLeft").GetComponent<Text>()->text; }
  bool Shown(const char* path) { return Find(path).activeInHierarchy(); }

  // A tap (press and release in one frame) at the centre of a button's rectangle.
  void Click(SceneObject& button) { pointer_driver::Tap(engine, pointer_driver::CentreOf(button)); }
  // The clickable part is the chest's "Button" child, not the chest object itself.
  void ClickChest(std::size_t i) { Click(*chest(i).object().FindChild("Button")); }

  std::vector<std::int32_t> Prizes() {
    std::vector<std::int32_t> out;
    for (auto& p : room.picks) out.push_back(p->GetPrize());
    return out;
  }
  // Takes the list by value because the room's Render removes what it deals from the list it is
  // given; this way a test can pass a braced list.
  void Render(std::vector<std::int32_t> prizes, std::int32_t picks) {
    room.Render(prizes, picks, true);
    engine.Step(1.0f / 60);
  }
};

TEST_F(ChestRoomFixture, RenderDealsEachListedPrizeToExactlyOneChest) {
  ASSERT_EQ(room.picks.size(), 9u);
  std::vector<std::int32_t> list{20, 20, 20, 20, 20, 20, 10, 10, 40};
  room.Render(list, 3, true);
  EXPECT_TRUE(list.empty()) << "the call consumes the caller's list";
  EXPECT_EQ(Find("Panel/BestPrize").GetComponent<Text>()->text, "Best prize:40");
  EXPECT_EQ(Counter(), "3 Picks left");
  // Which chest gets which prize is drawn, so the prizes are sorted before they are compared.
  std::vector<std::int32_t> dealt = Prizes();
  std::sort(dealt.begin(), dealt.end());
  EXPECT_EQ(dealt, (std::vector<std::int32_t>{10, 10, 20, 20, 20, 20, 20, 20, 40}));
  EXPECT_TRUE(room.allowMorePicks);
  EXPECT_FALSE(Shown("Panel/Buttons/Continue"));
  EXPECT_FALSE(Shown("Panel/Buttons/NoThanks"));
  EXPECT_FALSE(Shown("Panel/Buttons/Double"));

  // Distinct values show that no entry is used twice and none skipped, render after render, and
  // that the draw is not a fixed order.
  std::vector<std::vector<std::int32_t>> orders;
  for (int round = 0; round < 6; ++round) {
    // Filled anew every round, since the previous Render emptied its list.
    std::vector<std::int32_t> distinct(9);
    std::iota(distinct.begin(), distinct.end(), 1);
    room.Render(distinct, 3, false);
    std::vector<std::int32_t> got = Prizes();
    // Kept before the sort below, which would make every round look alike.
    orders.push_back(got);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << "round " << round;
    for (std::size_t i = 0; i < 9; ++i) {
      EXPECT_EQ(chest(i).prizeText->text, std::to_string(chest(i).prize));
      EXPECT_FALSE(chest(i).isOpened);
      EXPECT_FALSE(chest(i).opened->activeSelf());
    }
  }
  // std::unique drops only neighbouring duplicates, so the orders are sorted first. What remains
  // is the number of different orders, and more than one must have occurred in the six rounds.
  std::sort(orders.begin(), orders.end());
  EXPECT_GT(std::unique(orders.begin(), orders.end()) - orders.begin(), 1);
}

TEST_F(ChestRoomFixture, PickingRunsOutAsksForMoreAndClearsAfterTheNinthChest) {
  // The owner answers every request the way the showcase driver does.
  room.OnMorePicksRequested.AddListener([this] { room.GivePicks(3); });
  // The prizes add up to 45 whichever chest gets which, so the total after the ninth chest is
  // known although the deal is not.
  Render({1, 2, 3, 4, 5, 6, 7, 8, 9}, 3);

  // Picking: the counter counts down, and stays plural.
  ClickChest(0);
  EXPECT_TRUE(chest(0).isOpened);
  EXPECT_TRUE(chest(0).opened->activeSelf()) << "the open look is revealed";
  EXPECT_EQ(Counter(), "2 Picks left");
  ClickChest(1);
  EXPECT_EQ(Counter(), "1 Picks left");
  const std::int32_t prizeAfterTwo = room.totalPrize;
  // The repeated click costs no pick either: totalPicks stays at 2 and the next chest can still
  // use the third pick.
  ClickChest(1);
  EXPECT_EQ(room.totalPrize, prizeAfterTwo) << "an open chest ignores clicks";
  EXPECT_EQ(room.totalPicks, 2);
  ClickChest(2);

  // Out of picks: counter hidden, closed chests ignore clicks, the Double offer appears.
  EXPECT_EQ(room.picksCounter, 0);
  EXPECT_FALSE(Shown("Panel/Buttons/PicksLeft"));
  ClickChest(3);
  EXPECT_FALSE(chest(3).isOpened);
  EXPECT_EQ(room.totalPicks, 3);
  ASSERT_TRUE(Shown("Panel/Buttons/Double"));

  // More picks given: back to picking.
  Click(Find("Panel/Buttons/Double"));
  EXPECT_EQ(moreRequested, 1);
  EXPECT_EQ(Counter(), "3 Picks left");
  EXPECT_TRUE(Shown("Panel/Buttons/PicksLeft"));
  EXPECT_FALSE(Shown("Panel/Buttons/Double"));
  for (std::size_t i = 3; i < 6; ++i) ClickChest(i);
  ASSERT_TRUE(Shown("Panel/Buttons/Double"));
  Click(Find("Panel/Buttons/Double"));
  // The Double press has just given 3 and this replaces them with 5. Three chests are still
  // closed, so 5 - 3 = 2 picks are left at the end.
  room.GivePicks(5);  // more than the room needs

  // Cleared: the ninth chest shows Continue and hides the counter although picks remain.
  ClickChest(6);
  ClickChest(7);
  EXPECT_FALSE(Shown("Panel/Buttons/Continue"));
  ClickChest(8);
  EXPECT_EQ(room.picksCounter, 2);
  EXPECT_FALSE(Shown("Panel/Buttons/PicksLeft"));
  ASSERT_TRUE(Shown("Panel/Buttons/Continue"));
  EXPECT_EQ(room.totalPrize, 45);
  Click(Find("Panel/Buttons/Continue/Button"));
  EXPECT_EQ(continued, 1);

  // A new render closes every chest and restarts the count; the prize total keeps growing.
  Render({1, 1, 1, 1, 1, 1, 1, 1, 1}, 1);
  EXPECT_EQ(room.totalPicks, 0);
  EXPECT_FALSE(Shown("Panel/Buttons/Continue"));
  for (std::size_t i = 0; i < 9; ++i) EXPECT_FALSE(chest(i).isOpened);
  ClickChest(4);
  EXPECT_EQ(room.totalPrize, 46);
}

TEST_F(ChestRoomFixture, GivePicksReplacesTheCountAndZeroLeavesTheDoubleButtonAlone) {
  Render({1, 2, 3, 4, 5, 6, 7, 8, 9}, 1);
  ClickChest(0);
  engine.Step(1.0f / 60);
  ASSERT_TRUE(Shown("Panel/Buttons/Double"));

  // Giving zero brings the counter back with "0 Picks left" but does not withdraw the offer, so
  // the player can still ask for more.
  room.GivePicks(0);
  EXPECT_EQ(Counter(), "0 Picks left");
  EXPECT_TRUE(Shown("Panel/Buttons/PicksLeft"));
  EXPECT_TRUE(Shown("Panel/Buttons/Double"));
  ClickChest(1);
  EXPECT_FALSE(chest(1).isOpened) << "no picks, no opening";

  // 2 and then 3 must leave 3, where adding would leave 5.
  room.GivePicks(2);
  room.GivePicks(3);
  EXPECT_EQ(room.picksCounter, 3) << "set, not added";
  EXPECT_FALSE(Shown("Panel/Buttons/Double"));
}

// Two prizes for nine chests: seven chests hold 0, which sort ahead of the 5 and the 7.
TEST_F(ChestRoomFixture, AShortPrizeListLeavesTheRemainingChestsEmpty) {
  std::vector<std::int32_t> list{5, 7};
  room.Render(list, 3, false);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(Find("Panel/BestPrize").GetComponent<Text>()->text, "Best prize:7");
  std::vector<std::int32_t> dealt = Prizes();
  std::sort(dealt.begin(), dealt.end());
  EXPECT_EQ(dealt, (std::vector<std::int32_t>{0, 0, 0, 0, 0, 0, 0, 5, 7}));

  std::vector<std::int32_t> none;
  room.Render(none, 0, false);
  EXPECT_EQ(Find("Panel/BestPrize").GetComponent<Text>()->text, "Best prize:0");
  // The 5 and the 7 of the render before must be gone as well, so a chest that draws nothing is
  // reset to 0 and does not keep its old prize.
  EXPECT_EQ(Prizes(), std::vector<std::int32_t>(9, 0));
  EXPECT_FALSE(Shown("Panel/Buttons/PicksLeft")) << "no picks: out of picks from the start";
}

TEST_F(ChestRoomFixture, ARoomGivenNoPicksStartsOutOfPicksAndCanOfferMore) {
  room.OnMorePicksRequested.AddListener([this] { room.GivePicks(3); });
  // A negative count must behave like zero. Both rounds use the same room, so the second also
  // shows that a render closes the chest opened in the first.
  for (std::int32_t picks : {0, -2}) {
    SCOPED_TRACE(picks);
    Render({1, 2, 3, 4, 5, 6, 7, 8, 9}, picks);
    EXPECT_FALSE(Shown("Panel/Buttons/PicksLeft"));
    ClickChest(0);
    EXPECT_FALSE(chest(0).isOpened);
    ASSERT_TRUE(Shown("Panel/Buttons/Double"));
    Click(Find("Panel/Buttons/Double"));
    EXPECT_EQ(Counter(), "3 Picks left");
    EXPECT_TRUE(Shown("Panel/Buttons/PicksLeft"));
    ClickChest(0);
    EXPECT_TRUE(chest(0).isOpened);
  }
  // One request per round; the fixture's counter is not reset between them.
  EXPECT_EQ(moreRequested, 2);
}

TEST_F(ChestRoomFixture, ALongerListKeepsWhatNoChestReceivedAndCountsItForTheBestPrize) {
  // Eleven prizes for nine chests leave two in the list. Which two is drawn, so only their number
  // is checked, while the best prize is 99 even if no chest received it.
  std::vector<std::int32_t> list(9, 1);
  list.push_back(99);
  list.push_back(98);
  room.Render(list, 3, false);
  EXPECT_EQ(list.size(), 2u);
  EXPECT_EQ(Find("Panel/BestPrize").GetComponent<Text>()->text, "Best prize:99");
}

TEST_F(ChestRoomFixture, ThePrizeTotalWrapsInsteadOfOverflowing) {
  // All nine prizes are equal, so the deal does not matter. Two of them make 4294967294, which is
  // -2 when wrapped to 32 bits. Signed overflow is undefined in C++, so the total can't rely on a
  // plain signed addition.
  Render({INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX,
          INT32_MAX},
         2);
  ClickChest(0);
  ClickChest(1);
  EXPECT_EQ(room.totalPrize, -2);
}

// Puts the component on a bare object, without chests, texts or buttons. Each call below must get
// through with nothing to act on, and the list keeps both entries because there is no chest to
// draw for.
TEST(ChestRoomWithoutLayout, MissingChildrenAreReportedAndRenderStillWorks) {
  Engine engine(test_engine::QuietConfig());
  SceneObject& root = engine.scene().CreateRoot("Bare");
  auto& room = *root.Instantiate([](SceneObject& o) { o.AddComponent<CanvasPicks>(); }, "Room")
                    .GetComponent<CanvasPicks>();
  std::vector<std::int32_t> list{1, 2};
  room.Render(list, 3, true);
  room.GivePicks(2);
  room.Deactivate(0);
  engine.Step(1.0f / 60);
  const auto& lines = engine.debug().lines();
  // A single log line must name both the component and the path it missed.
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
    return l.find("CanvasPicks") != std::string::npos &&
           l.find("Panel/Buttons") != std::string::npos;
  }));
  EXPECT_EQ(list.size(), 2u) << "no chests, nothing drawn";
}

}  // namespace
