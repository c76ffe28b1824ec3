// The store driven the way a player drives it: taps at the centre of the cells and buttons, frames
// stepped by hand. Built with the showcase's own store scene data.
#include "screens/store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "scenes/showcase_store.h"
#include "screens/store_item.h"
#include "tests/platform/pointer_driver.h"
#include "tests/platform/quiet_config.h"

namespace {

using namespace platform;
using Canvases::Options;
using Canvases::Store;
using Canvases::StoreItem;

// 0 and 1 owned (1 with a challenge behind its lock), 2 available for 100, 3 not available for
// 250, 4 for an ad, 5 for a challenge, 6 both ad and challenge, 7 without a 3D model.
std::vector<scenes::StoreItemEntry> TestItems() {
  // Captions and skins checked below come from these rows: the price 100 becomes the caption
  // "100", and blue is the colour expected on the mesh of item 2. The last row alone gives the
  // trailing false, which leaves it without a model.
  return {
      {"OwnedA", 0, false, false, "", Color{1, 0, 0, 1}},
      {"OwnedB", 0, false, false, "Beat level 9", Color{0, 1, 0, 1}},
      {"Cheap", 100, false, false, "", Color{0, 0, 1, 1}},
      {"Dear", 250, false, false, "", Color{1, 1, 0, 1}},
      {"Advert", 0, true, false, "", Color{0, 1, 1, 1}},
      {"Quest", 0, false, true, "Clear 5 lines", Color{1, 0, 1, 1}},
      {"Both", 0, true, true, "Never shown", Color{1, 1, 1, 1}},
      {"Plain", 10, false, false, "", Color{0.5f, 0.5f, 0.5f, 1}, false},
  };
}

std::vector<Options> StartMaps() {
  // One map for each row of TestItems, in the same order. Values are strings, and a key left out
  // is not the same as "false": Render leaves that flag alone. Item 3 has no isAvailable, which is
  // what keeps its buy button dimmed.
  return {
      {{"isBought", "true"}, {"isSelected", "true"}},
      {{"isBought", "true"}, {"isUnlocked", "true"}},
      {{"isBought", "false"}, {"isAvailable", "true"}},
      {{"isBought", "false"}},
      {{"isBought", "false"}},
      {{"isBought", "false"}},
      {{"isBought", "false"}},
      {{"isBought", "false"}, {"isAvailable", "true"}},
  };
}

// Members are initialised in the order they are declared, and each needs the one before: the
// engine owns the scene, the canvas is a root in it, the store is built under the canvas. Keep
// that order when adding members. Every TEST_F gets a fixture of its own, so no state passes
// between tests.
struct StoreFixture : ::testing::Test {
  Engine engine{test_engine::QuietConfig()};
  // The lambda is called on the spot, so the root already carries its UICanvas when the store is
  // instantiated under it.
  SceneObject& canvas = [this]() -> SceneObject& {
    SceneObject& c = engine.scene().CreateRoot("Canvas");
    c.AddComponent<UICanvas>();
    return c;
  }();
  SceneObject& storeObject =
      canvas.Instantiate([](SceneObject& o) { scenes::BuildStore(o, TestItems()); }, "Store");
  // The component is dereferenced without a check, so BuildStore has to put the Store on the very
  // object it is given.
  Store& store = *storeObject.GetComponent<Store>();
  // Item indices in the order the events came. They pile up over a whole test unless the test
  // clears them.
  std::vector<int> bought, watched, unlocked;
  std::vector<std::string> itemLog;

  void SetUp() override {
    store.OnItemBoughtRequest.AddListener([this](StoreItem& i) { bought.push_back(Index(i)); });
    store.OnItemWatchAdRequest.AddListener([this](StoreItem& i) { watched.push_back(Index(i)); });
    store.OnItemUnlocked.AddListener([this](StoreItem& i) { unlocked.push_back(Index(i)); });
    // Only the losing side is logged, deselected and unfocused. The index goes into the lambda as
    // a copied string, because both the counter and the text end with the loop pass.
    for (std::size_t i = 0; i < store.GetItems().size(); ++i) {
      StoreItem& it = item(i);
      const std::string n = std::to_string(i);
      it.OnItemDeselected.AddListener([this, n] { itemLog.push_back("deselected " + n); });
      it.OnItemUnFocused.AddListener([this, n] { itemLog.push_back("unfocused " + n); });
    }
  }

  // at() throws on an index past the end, so a wrong index fails the test instead of reading
  // foreign memory.
  StoreItem& item(std::size_t i) { return *store.GetItems().at(i).get(); }
  // Compares addresses, not contents. An item the store does not hold gives -1, which then shows
  // up in the recorded list and breaks the comparison.
  int Index(const StoreItem& it) {
    for (std::size_t i = 0; i < store.GetItems().size(); ++i)
      if (store.GetItems()[i].get() == &it) return static_cast<int>(i);
    return -1;
  }
  void Tap(SceneObject& target) { pointer_driver::Tap(engine, pointer_driver::CentreOf(target)); }
  SceneObject& Action(const char* name) {
    return *storeObject.FindPath(std::string("Buttons/") + name);
  }
  // Turns the words of the case table into taps: "buy" and "ad" go to the action buttons, and
  // anything else must be a number, since std::stoi throws otherwise. "2" taps the child named
  // Button of cell 2.
  void Tap(const std::string& what) {
    if (what == "buy") return Tap(Action("BuyButton"));
    if (what == "ad") return Tap(Action("AdButton"));
    Tap(*item(static_cast<std::size_t>(std::stoi(what))).object().FindChild("Button"));
  }
  // Indices of the items with the flag set.
  std::vector<int> With(bool StoreItem::*flag) {
    std::vector<int> out;
    for (std::size_t i = 0; i < store.GetItems().size(); ++i)
      if (item(i).*flag) out.push_back(static_cast<int>(i));
    return out;
  }
  // The one visible action button ("buy", "ad", "challenge"), "" for none, "many" for more.
  std::string ShownButton() {
    std::vector<std::string> shown;
    if (Action("BuyButton").activeSelf()) shown.push_back("buy");
    if (Action("AdButton").activeSelf()) shown.push_back("ad");
    if (Action("ChallengeButton").activeSelf()) shown.push_back("challenge");
    if (shown.empty()) return "";
    return shown.size() == 1 ? shown[0] : "many";
  }
  std::string Caption(const char* button) {
    return Action(button).FindChild("Text")->GetComponent<Text>()->text;
  }
  // The shown copy bears its item's name, so the name tells which model is up. An empty handle
  // gives "".
  std::string Model() {
    SceneObject* shown = store.curren3DtItem.get();
    return shown ? shown->name() : "";
  }
};

// One row of the click table. The expected lists are complete: focused {2} also says that nothing
// else has the focus. boughtRequests has a default, so rows that expect no request can end at the
// model.
struct ClickCase {
  const char* name;
  std::vector<std::string> taps;
  std::vector<int> focused, selected;
  std::string button, caption, model;
  std::vector<int> boughtRequests = {};
};

TEST_F(StoreFixture, FocusSelectionAndTheActionButtonFollowTheClicks) {
  const std::vector<ClickCase> cases = {
      {"a cell for sale takes the focus and keeps the selection",
       {"2"},
       {2},
       {0},
       "buy",
       "100",
       "Cheap"},
      {"the focus moves from cell to cell", {"2", "3"}, {3}, {0}, "buy", "250", "Dear"},
      {"an ad item offers only the ad button", {"4"}, {4}, {0}, "ad", "", "Advert"},
      {"a challenge item shows its text", {"5"}, {5}, {0}, "challenge", "Clear 5 lines", "Quest"},
      {"ad wins over challenge", {"6"}, {6}, {0}, "ad", "", "Both"},
      {"an owned cell takes the selection and clears the focus",
       {"2", "0"},
       {},
       {0},
       "",
       "",
       "OwnedA"},
      {"an owned unlocked cell offers its challenge",
       {"2", "1"},
       {},
       {1},
       "challenge",
       "Beat level 9",
       "OwnedB"},
      {"the next click hides the challenge again", {"1", "0"}, {}, {0}, "", "", "OwnedA"},
      {"an item without a model shows none", {"2", "7"}, {7}, {0}, "buy", "10", ""},
      {"buy asks for the focused item and hides the button",
       {"3", "2", "buy"},
       {2},
       {0},
       "",
       "",
       "Cheap",
       {2}},
      {"a dimmed buy button does not respond", {"3", "buy"}, {3}, {0}, "buy", "250", "Dear"},
      {"ad asks nothing of the buy request", {"4", "ad"}, {4}, {0}, "", "", "Advert"},
  };
  // All rows share one store. Focus has no key in the maps, so it is dropped by hand before the
  // render, and the selection returns to item 0 through its isSelected key, even after a row that
  // ended on item 1.
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from a fresh render of the same state.
    for (std::size_t i = 0; i < store.GetItems().size(); ++i) item(i).UnFocus();
    store.Render(StartMaps());
    engine.Step(1.0f / 60);
    // Only the buy requests are checked row by row. The watched and unlocked lists keep growing
    // and are compared after the loop.
    bought.clear();
    for (const std::string& tap : c.taps) Tap(tap);
    EXPECT_EQ(With(&StoreItem::isFocused), c.focused);
    EXPECT_EQ(With(&StoreItem::isSelected), c.selected);
    EXPECT_EQ(ShownButton(), c.button);
    // The caption is read only for a button that is showing; in the ad rows and the rows without a
    // button, the expected "" is never compared.
    if (c.button == "buy") {
      EXPECT_EQ(Caption("BuyButton"), c.caption);
    }
    if (c.button == "challenge") {
      EXPECT_EQ(Caption("ChallengeButton"), c.caption);
    }
    EXPECT_EQ(Model(), c.model);
    EXPECT_EQ(bought, c.boughtRequests);
  }
  // Item 1 is tapped in two rows, {"2", "1"} and {"1", "0"}, which gives two entries. Adding a row
  // that taps it changes this list.
  EXPECT_EQ(unlocked, (std::vector<int>{1, 1})) << "each click on the owned unlocked cell";
  // Tapping cell 4 only brings up the ad button. The request comes from the single row that goes
  // on to tap "ad".
  EXPECT_EQ(watched, (std::vector<int>{4}));
}

TEST_F(StoreFixture, TheBuyButtonIsDimmedAndDeafForAnItemThatIsNotAvailable) {
  store.Render(StartMaps());
  Tap("3");
  auto& group = *Action("BuyButton").GetComponent<CanvasGroup>();
  auto& button = *Action("BuyButton").GetComponent<Button>();
  EXPECT_FLOAT_EQ(group.alpha, 0.75f);
  EXPECT_FALSE(button.interactable);
  // Going from item 3 to item 2 on the same button shows that the dimming is undone, not just that
  // it can be set.
  Tap("2");
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  EXPECT_TRUE(button.interactable);
}

TEST_F(StoreFixture, ASecondClickOnTheSameCellMakesANewCopyOfItsModel) {
  store.Render(StartMaps());
  Tap("2");
  // Kept only to compare addresses. After the second tap the old copy is expected to be gone, so
  // this pointer must not be dereferenced then.
  SceneObject* first = store.curren3DtItem.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->parent(), storeObject.FindPath("3DItem/ItemPrefab"));
  Tap("2");
  EXPECT_TRUE(store.curren3DtItem);
  EXPECT_NE(store.curren3DtItem.get(), first);
  EXPECT_EQ(storeObject.FindPath("3DItem/ItemPrefab")->childCount(), 1u) << "old copy freed";
  // The copy is real geometry in the item's skin, and it turns.
  auto meshes = store.curren3DtItem->GetComponentsInChildren<MeshRenderer>();
  // An ASSERT, because the next check reads meshes[0].
  ASSERT_FALSE(meshes.empty());
  EXPECT_EQ(meshes[0]->material->color, (Color{0, 0, 1, 1}));
  const Quat before = store.curren3DtItem->localRotation();
  engine.Step(0.5f);
  EXPECT_NE(store.curren3DtItem->localRotation(), before);
}

// The renders build on each other: each one starts from the flags the last one left, so the steps
// cannot be reordered or removed singly.
TEST_F(StoreFixture, RenderAppliesOnlyTheKeysItGets) {
  store.Render(StartMaps());
  EXPECT_EQ(With(&StoreItem::isSelected), (std::vector<int>{0}));
  EXPECT_EQ(Model(), "OwnedA");
  // The lock icon is active when isUnlocked is true, so item 1 shows it and item 0, which got no
  // such key, does not.
  EXPECT_TRUE(item(1).lockIcon->activeSelf());
  EXPECT_FALSE(item(0).lockIcon->activeSelf());
  EXPECT_TRUE(item(0).image->activeSelf());
  EXPECT_FALSE(item(0).imageUnavailable->activeSelf());
  EXPECT_TRUE(item(3).imageUnavailable->activeSelf());
  EXPECT_FALSE(item(3).image->activeSelf());

  // Only "isBought": selection and lock stay, the unavailable picture shows.
  store.Render({{}, {{"isBought", "false"}}});
  EXPECT_TRUE(item(1).isUnlocked);
  EXPECT_TRUE(item(1).lockIcon->activeSelf());
  EXPECT_TRUE(item(0).isSelected);
  EXPECT_TRUE(item(1).imageUnavailable->activeSelf());
  EXPECT_FALSE(item(1).image->activeSelf());

  // Selecting an item that is not owned still shows its model and moves the selection.
  itemLog.clear();
  store.Render({{}, {}, {}, {{"isSelected", "true"}}});
  EXPECT_EQ(With(&StoreItem::isSelected), (std::vector<int>{3}));
  EXPECT_EQ(Model(), "Dear");
  EXPECT_EQ(itemLog, (std::vector<std::string>{"deselected 0"}));

  // Two selected in one render: the later one wins.
  store.Render({{}, {}, {{"isSelected", "true"}}, {}, {{"isSelected", "true"}}});
  EXPECT_EQ(With(&StoreItem::isSelected), (std::vector<int>{4}));

  // Only exactly "true" is true; "false" clears the selection without an event.
  itemLog.clear();
  // "True" counts as false, so item 4 loses the selection and nobody takes it over. "1" likewise
  // leaves item 5 not bought.
  store.Render({{}, {}, {}, {}, {{"isSelected", "True"}}, {{"isBought", "1"}}});
  EXPECT_TRUE(With(&StoreItem::isSelected).empty());
  EXPECT_TRUE(itemLog.empty());
  EXPECT_FALSE(item(5).isBought);

  // A selected item that was already unlocked offers its challenge; the lock state of this very
  // render comes after the selection.
  store.Render({{}, {{"isSelected", "true"}, {"isUnlocked", "false"}}});
  EXPECT_EQ(ShownButton(), "challenge");
  EXPECT_FALSE(item(1).isUnlocked);
  EXPECT_FALSE(item(1).lockIcon->activeSelf());
}

TEST_F(StoreFixture, MapsAndItemsOfDifferentCountsTouchOnlyTheCommonPart) {
  store.Render(StartMaps());
  // Fewer maps than items: the remaining items keep their state.
  store.Render({{{"isBought", "true"}}});
  EXPECT_TRUE(item(0).isBought);
  EXPECT_TRUE(item(1).isBought);
  EXPECT_TRUE(item(1).isUnlocked);
  EXPECT_TRUE(item(7).isAvailable);
  // More maps than items: the extra ones are ignored.
  std::vector<Options> many(20, Options{{"isBought", "true"}});
  store.Render(many);
  EXPECT_EQ(With(&StoreItem::isBought).size(), 8u);
  store.Render({});
  EXPECT_TRUE(storeObject.activeSelf());
}

TEST_F(StoreFixture, BoughtSelectsTheItemAndClearsItsFocusQuietly) {
  store.Render(StartMaps());
  // Plays a purchase that succeeds at once. The fixture's own listener stays attached, so the
  // request is recorded as well.
  store.OnItemBoughtRequest.AddListener([](StoreItem& i) { i.Bought(); });
  Tap("2");
  itemLog.clear();
  Tap("buy");
  EXPECT_EQ(bought, (std::vector<int>{2}));
  EXPECT_TRUE(item(2).isBought);
  EXPECT_TRUE(item(2).isSelected);
  EXPECT_FALSE(item(2).isFocused);
  EXPECT_EQ(With(&StoreItem::isSelected), (std::vector<int>{2}));
  EXPECT_EQ(itemLog, (std::vector<std::string>{"deselected 0"})) << "no unfocus event";
  EXPECT_TRUE(item(2).image->activeSelf());
  EXPECT_TRUE(item(2).imageUnavailable->activeSelf()) << "until the next render";
  EXPECT_EQ(ShownButton(), "");
  // Item 2 gets a map without keys, and that is enough to refresh its pictures from the isBought
  // flag that Bought() set.
  store.Render({{}, {}, {}});
  EXPECT_FALSE(item(2).imageUnavailable->activeSelf());
}

TEST_F(StoreFixture, ABuyClickWithNothingFocusedAsksNothingAndHidesTheButton) {
  store.Render(StartMaps());
  // After the render item 0 is selected but nothing has the focus, so no button would be up. It is
  // shown by hand and onClick is invoked directly, to reach the handler in a state that taps do
  // not lead to.
  Action("BuyButton").SetActive(true);
  Action("BuyButton").GetComponent<Button>()->onClick.Invoke();
  Action("AdButton").SetActive(true);
  Action("AdButton").GetComponent<Button>()->onClick.Invoke();
  EXPECT_TRUE(bought.empty());
  EXPECT_TRUE(watched.empty());
  EXPECT_EQ(ShownButton(), "");
}

TEST_F(StoreFixture, CloseAndDeactivate) {
  store.Render(StartMaps());
  int closed = 0, deactivated = 0;
  store.OnCloseButtonClicked.AddListener([&] { ++closed; });
  store.OnDeactivated.AddListener([&] {
    ++deactivated;
    EXPECT_TRUE(storeObject.activeSelf()) << "listeners run while the store is still up";
  });
  Tap(*storeObject.FindChild("CloseButton"));
  EXPECT_EQ(closed, 1);
  // Even a delay of 0 does not act inside the call: the store is still active right after it and
  // goes down during the next step.
  store.Deactivate(0);
  EXPECT_TRUE(storeObject.activeSelf());
  engine.Step(1.0f / 60);
  EXPECT_EQ(deactivated, 1);
  EXPECT_FALSE(storeObject.activeSelf());
}

TEST(StoreWithoutLayout, MissingChildrenAreReportedAndTheStoreStillWorks) {
  Engine engine(test_engine::QuietConfig());
  SceneObject& root = engine.scene().CreateRoot("Bare");
  SceneObject& o = root.Instantiate(
      [](SceneObject& s) {
        // The Store is added before its cell exists, yet GetItems() has to hold that cell once
        // Instantiate returns.
        s.AddComponent<Store>();
        // A cell with nothing below it.
        s.AddChild("Items").AddChild("Cell").AddComponent<StoreItem>().item3D = [](SceneObject&) {};
      },
      "Store");
  Store& store = *o.GetComponent<Store>();
  ASSERT_EQ(store.GetItems().size(), 1u);
  // The three keys together send the bare cell through selection, lock and picture handling, each
  // of which would normally touch children that are not there.
  store.Render({{{"isSelected", "true"}, {"isUnlocked", "true"}, {"isBought", "true"}}});
  store.GetItems()[0]->Bought();
  engine.Step(1.0f / 60);
  const auto& lines = engine.debug().lines();
  for (const char* path : {"3DItem/ItemPrefab", "Buttons", "CloseButton", "LockIcon"})
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [path](const std::string& l) {
      // The quotes are part of the search, so "Buttons" must be reported as a path of its own; a
      // line about "Buttons/BuyButton" does not match.
      return l.find(std::string("\"") + path + "\"") != std::string::npos;
    })) << path;
  EXPECT_TRUE(store.GetItems()[0]->isSelected);
}

}  // namespace
