// The screen set and the contract every screen shares: hidden from creation until rendered,
// widgets found at the first activation, and Deactivate(delay) on the engine clock.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "scenes/showcase_chest_room.h"
#include "scenes/showcase_store.h"
#include "screens/canvas_picks.h"
#include "screens/store.h"
#include "screens_fixture.h"

namespace {

using screens_test::ScreensFixture;

using ScreenSetTest = ScreensFixture;

TEST_F(ScreenSetTest, FindsTheFiveScreensAndHidesThemOnCreation) {
  ASSERT_TRUE(canvas.mainMenu && canvas.levelComplete && canvas.gameOver && canvas.game &&
              canvas.topPanel);
  EXPECT_EQ(menu().object().name(), "MainMenu");
  EXPECT_EQ(complete().object().name(), "LevelComplete");
  EXPECT_EQ(over().object().name(), "GameOver");
  EXPECT_EQ(hud().object().name(), "Game");
  EXPECT_EQ(top().object().name(), "TopPanel");
  // The scene data builds them visible; the set hides them, and their widgets are found at the
  // first activation.
  for (platform::Component* screen :
       std::vector<platform::Component*>{&menu(), &complete(), &over(), &hud(), &top()}) {
    EXPECT_FALSE(screen->object().activeSelf()) << screen->Kind();
    EXPECT_FALSE(screen->awoken()) << screen->Kind();
  }
  Step(3);
  EXPECT_FALSE(menu().object().activeSelf());

  menu().Render({{"level", "4"}});
  EXPECT_TRUE(menu().awoken());
  EXPECT_TRUE(menu().object().activeSelf());
  EXPECT_EQ(TextAt(menu(), "Level"), "Level 4") << "widgets found before the keys are applied";
  EXPECT_TRUE(Log().empty()) << Log().front();
}

TEST_F(ScreenSetTest, AScreenMissingFromTheSetIsReportedAndLeftEmpty) {
  platform::SceneObject& lone = engine.scene().CreateRoot("Lone");
  lone.AddComponent<platform::UICanvas>();
  lone.AddChild("Menu").AddComponent<Canvases::MainMenu>();
  auto& partial = lone.AddComponent<Canvases::Canvas>();
  EXPECT_TRUE(partial.mainMenu);
  EXPECT_FALSE(partial.gameOver);
  EXPECT_FALSE(partial.mainMenu->object().activeSelf());
  bool reported = false;
  for (const std::string& line : Log())
    reported = reported || (line.find("Canvas") == 0 && line.find("GameOver") != std::string::npos);
  EXPECT_TRUE(reported);
}

// The store and the chest room stand outside the set, each on a canvas of its own, hidden at
// first as their owner hides them.
struct ContractFixture : ScreensFixture {
  platform::SceneObject& storeObject =
      OwnCanvas("StoreCanvas")
          .Instantiate(
              [](platform::SceneObject& o) { scenes::BuildStore(o, scenes::ShowcaseStoreItems()); },
              "Store");
  platform::SceneObject& roomObject =
      OwnCanvas("ChestRoomCanvas")
          .Instantiate([](platform::SceneObject& o) { scenes::BuildChestRoom(o); }, "ChestRoom");
  Canvases::Store& store = *storeObject.GetComponent<Canvases::Store>();
  Canvases::CanvasPicks& room = *roomObject.GetComponent<Canvases::CanvasPicks>();

  ContractFixture() {
    storeObject.SetActive(false);
    roomObject.SetActive(false);
  }
  platform::SceneObject& OwnCanvas(const char* name) {
    platform::SceneObject& root = engine.scene().CreateRoot(name);
    root.AddComponent<platform::UICanvas>();
    return root;
  }
};

// Every screen shares the contract: the five of the set, the store and the chest room.
struct ScreenCase {
  const char* name;
  std::function<platform::Component&(ContractFixture&)> screen;
  std::function<platform::Event<>&(ContractFixture&)> onDeactivated;
  std::function<void(ContractFixture&)> render;
  std::function<void(ContractFixture&, float)> deactivate;
};

// A case for the screen `get` returns; `render` shows it, by default with no keys.
template <class Get, class Render>
ScreenCase CaseOf(const char* name, Get get, Render render) {
  return {name, [get](ContractFixture& f) -> platform::Component& { return get(f); },
          [get](ContractFixture& f) -> platform::Event<>& { return get(f).OnDeactivated; },
          [get, render](ContractFixture& f) { render(get(f)); },
          [get](ContractFixture& f, float d) { get(f).Deactivate(d); }};
}

template <class Get>
ScreenCase CaseOf(const char* name, Get get) {
  return CaseOf(name, get, [](auto& screen) { screen.Render({}); });
}

std::vector<ScreenCase> AllScreens() {
  return {
      CaseOf(
          "MainMenu", [](ContractFixture & f) -> auto& { return f.menu(); }),
      CaseOf(
          "Game", [](ContractFixture & f) -> auto& { return f.hud(); }),
      CaseOf(
          "TopPanel", [](ContractFixture & f) -> auto& { return f.top(); }),
      CaseOf(
          "GameOver", [](ContractFixture & f) -> auto& { return f.over(); }),
      CaseOf(
          "LevelComplete", [](ContractFixture & f) -> auto& { return f.complete(); }),
      CaseOf(
          "Store", [](ContractFixture & f) -> auto& { return f.store; }),
      CaseOf(
          "ChestRoom", [](ContractFixture & f) -> auto& { return f.room; },
          [](Canvases::CanvasPicks& room) {
            std::vector<std::int32_t> prizes{1, 2, 3};
            room.Render(prizes, 3, false);
          }),
  };
}

struct DeactivateTest : ContractFixture {
  // How often OnDeactivated came, and whether the screen was visible each time.
  std::vector<bool> visibleAtEvent;
  void Watch(const ScreenCase& c) {
    platform::Component& screen = c.screen(*this);
    c.onDeactivated(*this).AddListener(
        [this, &screen] { visibleAtEvent.push_back(screen.object().activeSelf()); });
  }
};

TEST_F(DeactivateTest, ZeroDelayRaisesOnTheNextFrameWhileVisibleThenHides) {
  for (const ScreenCase& c : AllScreens()) {
    SCOPED_TRACE(c.name);
    visibleAtEvent.clear();
    platform::Component& screen = c.screen(*this);
    Watch(c);
    c.render(*this);
    Step();
    c.deactivate(*this, 0);
    EXPECT_TRUE(screen.object().activeSelf()) << "not hidden during the call";
    EXPECT_TRUE(visibleAtEvent.empty());
    Step();
    EXPECT_EQ(visibleAtEvent, std::vector<bool>{true});
    EXPECT_FALSE(screen.object().activeSelf());

    // On a hidden screen Deactivate does nothing, also once it is shown again.
    c.deactivate(*this, 0);
    Step();
    c.render(*this);
    Step(5);
    EXPECT_EQ(visibleAtEvent.size(), 1u);
    EXPECT_TRUE(screen.object().activeSelf());
    screen.object().SetActive(false);
  }
}

TEST_F(DeactivateTest, ADelayIsGameTimeAndARenderDoesNotCancelIt) {
  const ScreenCase c = AllScreens()[1];
  Watch(c);
  c.render(*this);
  c.deactivate(*this, 0.5f);
  Step(10);
  c.render(*this);  // does not cancel the pending deactivation
  Step(19);
  EXPECT_TRUE(hud().object().activeSelf());
  EXPECT_TRUE(visibleAtEvent.empty());
  Step();  // the thirtieth frame: half a second of game time
  EXPECT_EQ(visibleAtEvent, std::vector<bool>{true});
  EXPECT_FALSE(hud().object().activeSelf());

  // Slowed time stretches the wait.
  engine.time().SetTimeScale(0.5f);
  c.render(*this);
  c.deactivate(*this, 0.5f);
  Step(59);
  EXPECT_TRUE(hud().object().activeSelf());
  Step();
  EXPECT_FALSE(hud().object().activeSelf());
}

TEST_F(DeactivateTest, TwoCallsDueTogetherRaiseTwiceBeforeTheHide) {
  for (const ScreenCase& c : AllScreens()) {
    SCOPED_TRACE(c.name);
    visibleAtEvent.clear();
    platform::Component& screen = c.screen(*this);
    Watch(c);
    c.render(*this);
    c.deactivate(*this, 0);
    c.deactivate(*this, 0);
    Step();
    EXPECT_EQ(visibleAtEvent, (std::vector<bool>{true, true}));
    EXPECT_FALSE(screen.object().activeSelf());

    // The second call made before the first delay runs out, ending at the same moment.
    visibleAtEvent.clear();
    c.render(*this);
    c.deactivate(*this, 1.0f);
    Step(30);
    c.deactivate(*this, 0.5f);
    Step(29);
    EXPECT_TRUE(visibleAtEvent.empty());
    Step();
    EXPECT_EQ(visibleAtEvent, (std::vector<bool>{true, true}));
    EXPECT_FALSE(screen.object().activeSelf());
  }
}

TEST_F(DeactivateTest, HidingEndsALaterDeactivationForGood) {
  const ScreenCase c = AllScreens()[4];
  Watch(c);
  c.render(*this);
  c.deactivate(*this, 0);
  c.deactivate(*this, 1.0f);
  Step();
  EXPECT_EQ(visibleAtEvent.size(), 1u);
  c.render(*this);
  Step(120);
  EXPECT_EQ(visibleAtEvent.size(), 1u) << "the hide ended the one-second deactivation";
  EXPECT_TRUE(complete().object().activeSelf());

  // So does a hide by the owner.
  c.deactivate(*this, 0.2f);
  complete().object().SetActive(false);
  c.render(*this);
  Step(60);
  EXPECT_EQ(visibleAtEvent.size(), 1u);
  EXPECT_TRUE(complete().object().activeSelf());
}

TEST_F(DeactivateTest, AListenerThatHidesTheScreenEndsTheOthersDueWithIt) {
  const ScreenCase c = AllScreens()[0];
  int raised = 0;
  menu().OnDeactivated.AddListener([&] {
    ++raised;
    menu().object().SetActive(false);
  });
  c.render(*this);
  c.deactivate(*this, 0);
  c.deactivate(*this, 0);
  Step();
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(menu().object().activeSelf());
  EXPECT_EQ(engine.routineCount(), 0u);
}

}  // namespace

namespace {

// A deactivation still waiting when its screen goes (destroyed, scene reloaded, engine shut
// down) ends without touching freed memory; the sanitizer build checks this.
TEST(PendingDeactivation, EndsCleanlyWhenTheScreenGoesAway) {
  platform::Engine engine(screens_test::QuietConfig());
  engine.scenes().Register("Screens", [](platform::Scene& scene) { scenes::BuildScreens(scene); });
  ASSERT_TRUE(engine.LoadSceneNow("Screens"));
  auto* set = engine.scene().Find("Canvas")->GetComponent<Canvases::Canvas>();
  set->gameOver->Render({});
  set->gameOver->Deactivate(5);
  set->topPanel->Render({});
  set->topPanel->Deactivate(5);
  ASSERT_EQ(engine.routineCount(), 2u);
  platform::Destroy(set->topPanel->object());
  engine.Step(screens_test::kFrame);
  EXPECT_EQ(engine.routineCount(), 1u);

  ASSERT_TRUE(engine.LoadSceneNow("Screens"));
  EXPECT_EQ(engine.routineCount(), 0u);
  set = engine.scene().Find("Canvas")->GetComponent<Canvases::Canvas>();
  set->mainMenu->Render({});
  set->mainMenu->Deactivate(5);  // still waiting when the engine goes
  engine.Step(screens_test::kFrame);
}

}  // namespace
