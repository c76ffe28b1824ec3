// The "Showcase" scene as a person uses it: the driver's start state, the bar of buttons, a
// purchase in the store, the chest room's picks, and the bindings that move between the screens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/json.h"
#include "scenes/showcase_scene.h"
#include "screens/canvas.h"
#include "screens/canvas_picks.h"
#include "screens/game.h"
#include "screens/game_over.h"
#include "screens/level_complete.h"
#include "screens/main_menu.h"
#include "screens/showcase_game_manager.h"
#include "screens/store.h"
#include "screens/store_item.h"
#include "screens/top_panel.h"
#include "tests/platform/pointer_driver.h"
#include "tests/platform/quiet_config.h"

namespace {

using namespace platform;

// Plays the showcase scene mostly through taps and compares what the screens, the store and the
// chest room hold afterwards. SetUp loads the scene, runs one frame so that the driver starts, and
// takes the canvas, store and chest room from the driver; the helpers and tests rely on those
// pointers. A test taps the bar or a widget, steps frames where a change or a timer needs them,
// and then reads fields, texts and the list of visible screens. A few tests call the driver or
// raise an event directly to reach one behaviour alone.
struct ShowcaseFixture : ::testing::Test {
  Engine engine{test_engine::QuietConfig()};
  // These four point into the scene that `engine` holds and own nothing; they are null until SetUp
  // has run.
  Canvases::GameManager* driver = nullptr;
  Canvases::Canvas* canvas = nullptr;
  Canvases::Store* store = nullptr;
  Canvases::CanvasPicks* room = nullptr;

  void SetUp() override {
    engine.scenes().Register("Showcase", scenes::BuildShowcase);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pointers
    // unchecked.
    ASSERT_TRUE(engine.LoadSceneNow("Showcase"));
    Step();  // the driver starts
    driver = engine.scene().Find("Showcase")->GetComponent<Canvases::GameManager>();
    ASSERT_NE(driver, nullptr);
    canvas = driver->canvas.get();
    store = driver->store.get();
    room = driver->chestRoom.get();
    ASSERT_TRUE(canvas && store && room);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(1.0f / 60);
  }
  // Finds the centre at the moment of the tap, so the target has to be shown and in place by then.
  void Tap(SceneObject& target) { pointer_driver::Tap(engine, pointer_driver::CentreOf(target)); }
  void TapBar(const char* name) {
    // The name must be that of a button on the showcase bar; the object found is dereferenced
    // without a check.
    Tap(*engine.scene().Find(std::string("ShowcaseBar/Bar/") + name));
  }
  void TapItem(std::size_t i) { Tap(*Item(i).object().FindChild("Button")); }
  void TapChest(std::size_t i) { Tap(*room->picks.at(i)->object().FindChild("Button")); }
  // Counts from zero in the order GetItems returns, the same numbering TapItem uses.
  Canvases::StoreItem& Item(std::size_t i) { return *store->GetItems().at(i).get(); }
  SceneObject& StorePath(const char* path) { return *store->object().FindPath(path); }
  SceneObject& RoomPath(const char* path) { return *room->object().FindPath(path); }

  // The names of the screens that are up, in a fixed order.
  std::vector<std::string> Visible() {
    std::vector<std::string> out;
    // Takes a null screen as not visible, and asks for the whole parent chain to be active, not
    // just the screen itself.
    auto add = [&out](const char* name, const Component* screen) {
      if (screen && screen->object().activeInHierarchy()) out.push_back(name);
    };
    // Expected lists must name the screens in this order, since they are compared as vectors: the
    // top panel comes after the result screens and before the store.
    add("mainMenu", canvas->mainMenu.get());
    add("game", canvas->game.get());
    add("gameOver", canvas->gameOver.get());
    add("levelComplete", canvas->levelComplete.get());
    add("topPanel", canvas->topPanel.get());
    add("store", store);
    add("chestRoom", room);
    return out;
  }
  using Names = std::vector<std::string>;
};

TEST_F(ShowcaseFixture, StartsWithOnlyTheMainMenuAndTheTopPanel) {
  EXPECT_EQ(Visible(), (Names{"mainMenu", "topPanel"}));
  EXPECT_EQ(canvas->mainMenu->levelTxt->text, "Level 5");
  EXPECT_TRUE(canvas->mainMenu->notification->activeSelf());
  EXPECT_EQ(canvas->topPanel->gemsText->text, "5");
  EXPECT_EQ(canvas->topPanel->highScoreText->text, "205");
  // Two listeners of the driver's own, one on each request event.
  EXPECT_EQ(store->OnItemBoughtRequest.ListenerCount(), 1u);
  // Exactly one: a second listener would answer each request twice.
  EXPECT_EQ(room->OnMorePicksRequested.ListenerCount(), 1u);
}

TEST_F(ShowcaseFixture, TheBarOpensEveryScreenAndMenuLeadsBack) {
  TapBar("StartGame");
  // The bar's StartGame leaves the main menu up, unlike the menu's own Start button tested further
  // down, which replaces it.
  EXPECT_EQ(Visible(), (Names{"mainMenu", "game", "topPanel"}));
  EXPECT_EQ(canvas->game->scoreText->text, "5");
  TapBar("GameOver");
  TapBar("LevelComplete");
  EXPECT_EQ(Visible(), (Names{"mainMenu", "game", "gameOver", "levelComplete", "topPanel"}));
  EXPECT_EQ(canvas->levelComplete->scoreText->text, "9000");
  // The store and the chest room lie over the screens; each bar button puts the other away.
  TapBar("ChestRoom");
  Step();
  EXPECT_EQ(Visible(),
            (Names{"mainMenu", "game", "gameOver", "levelComplete", "topPanel", "chestRoom"}));
  TapBar("Store");
  Step();
  // Opening the store puts away the chest room and also the main menu, while the game and result
  // screens stay up beneath it.
  EXPECT_EQ(Visible(), (Names{"game", "gameOver", "levelComplete", "topPanel", "store"}));
  TapBar("GameOver");
  Step();
  // A result button closes the store but does not bring the main menu back; that takes the
  // MainMenu button.
  EXPECT_EQ(Visible(), (Names{"game", "gameOver", "levelComplete", "topPanel"}));
  TapBar("MainMenu");
  Step();
  EXPECT_EQ(Visible(), (Names{"mainMenu", "topPanel"}));

  // The main menu's own buttons: Start shows the head-up display in place of the menu, and the
  // store button opens the store.
  Tap(*canvas->mainMenu->object().FindPath("Start/ButtonStart"));
  Step();
  EXPECT_EQ(Visible(), (Names{"game", "topPanel"}));
  TapBar("MainMenu");
  Step();
  Tap(*canvas->mainMenu->object().FindPath("Store/ButtonStore"));
  // Read without a step in between: the store is up, and the menu gone, as soon as the tap is
  // done.
  EXPECT_EQ(Visible(), (Names{"topPanel", "store"}));
}

TEST_F(ShowcaseFixture, ACompletePurchaseThroughTheDriver) {
  TapBar("Store");
  EXPECT_EQ(Visible(), (Names{"topPanel", "store"}));
  // The starting stock: items 0 to 3 and 7 are owned, 0 is selected and 7 shows the lock. The two
  // images are exclusive, so an owned item shows `image` and the others `imageUnavailable`.
  for (std::size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const bool owned = i <= 3 || i == 7;
    EXPECT_EQ(Item(i).isBought, owned);
    EXPECT_EQ(Item(i).isSelected, i == 0);
    EXPECT_EQ(Item(i).image->activeSelf(), owned);
    EXPECT_EQ(Item(i).imageUnavailable->activeSelf(), !owned);
    EXPECT_EQ(Item(i).lockIcon->activeSelf(), i == 7);
  }
  // The displayed model is matched to its item by name. Item 0 is owned and selected, so none of
  // the three action buttons has anything to offer.
  ASSERT_TRUE(store->curren3DtItem);
  EXPECT_EQ(store->curren3DtItem->name(), Item(0).itemName);
  for (const char* b : {"Buttons/BuyButton", "Buttons/AdButton", "Buttons/ChallengeButton"})
    EXPECT_FALSE(StorePath(b).activeSelf()) << b;

  // Item 4 for sale: its price comes from scene data, and a tap on the buy button buys it: the
  // driver grants it at once.
  TapItem(4);
  // The first tap on an unowned item focuses it and shows its model; buying takes a second tap, on
  // the buy button.
  EXPECT_TRUE(Item(4).isFocused);
  EXPECT_EQ(store->curren3DtItem->name(), Item(4).itemName);
  ASSERT_TRUE(StorePath("Buttons/BuyButton").activeSelf());
  // Compared with the item's own price rather than a fixed number, so the scene data can change
  // its prices freely.
  EXPECT_EQ(StorePath("Buttons/BuyButton/Text").GetComponent<Text>()->text,
            std::to_string(Item(4).price));
  EXPECT_EQ(StorePath("Buttons/BuyButton").GetComponent<CanvasGroup>()->alpha, 1.0f);
  Tap(StorePath("Buttons/BuyButton"));
  EXPECT_TRUE(Item(4).isBought);
  // Buying also moves the selection from item 0 to item 4 and ends the focus, after which the buy
  // button has nothing left to sell.
  EXPECT_TRUE(Item(4).isSelected);
  EXPECT_FALSE(Item(4).isFocused);
  EXPECT_FALSE(Item(0).isSelected);
  EXPECT_TRUE(Item(4).image->activeSelf());
  EXPECT_FALSE(StorePath("Buttons/BuyButton").activeSelf());

  // An item rendered unavailable shows a dimmed buy button that a tap does not reach.
  store->Render({{}, {}, {}, {}, {}, {{"isAvailable", "false"}}});
  // Option sets go to the items by position: the five empty ones above hold the places of items 0
  // to 4, so "isAvailable" reaches item 5. Item 4 keeps its selection, as checked below.
  TapItem(5);
  EXPECT_EQ(StorePath("Buttons/BuyButton").GetComponent<CanvasGroup>()->alpha, 0.75f);
  Tap(StorePath("Buttons/BuyButton"));
  EXPECT_FALSE(Item(5).isBought);
  EXPECT_TRUE(Item(4).isSelected);

  // The owned, unlocked item 7 offers its challenge.
  TapItem(7);
  ASSERT_TRUE(StorePath("Buttons/ChallengeButton").activeSelf());
  EXPECT_EQ(StorePath("Buttons/ChallengeButton/Text").GetComponent<Text>()->text,
            Item(7).challengeText);

  // Closing hides the store and brings the main menu back.
  Tap(StorePath("CloseButton"));
  Step();
  EXPECT_EQ(Visible(), (Names{"mainMenu", "topPanel"}));
}

// The second pass is the point of the test: the first ends with both buttons hidden by their
// timers, and showing the screens again has to bring them back with full dials.
TEST_F(ShowcaseFixture, ASecondWinOrLoseCountsItsTimedButtonsDownAgain) {
  Canvases::LevelComplete& won = *canvas->levelComplete;
  Canvases::GameOver& lost = *canvas->gameOver;
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    // Both screens are opened together, so the same frames run down both timers.
    TapBar("LevelComplete");
    TapBar("GameOver");
    ASSERT_TRUE(won.ctaButton->activeSelf());
    ASSERT_TRUE(lost.reviveButton->activeSelf());
    // Not compared with 1, because the taps themselves run frames and the countdown may already
    // have begun.
    EXPECT_GT(won.ctaButtonFill->fillAmount(), 0.95f);
    EXPECT_GT(lost.reviveButtonFill->fillAmount(), 0.95f);
    Step(60 * 3);
    // Both still counting after three seconds (the win's bar animates first).
    EXPECT_TRUE(won.ctaButton->activeSelf());
    EXPECT_TRUE(lost.reviveButton->activeSelf());
    EXPECT_GT(won.ctaButtonFill->fillAmount(), 0.0f);
    EXPECT_GT(lost.reviveButtonFill->fillAmount(), 0.0f);
    EXPECT_LT(lost.reviveButtonFill->fillAmount(), 1.0f);
    // Eight seconds since the screens were shown, counting the three above; both timers have run
    // out by then.
    Step(60 * 5);
    EXPECT_FALSE(won.ctaButton->activeSelf()) << "timed out";
    EXPECT_FALSE(lost.reviveButton->activeSelf()) << "timed out";
  }
}

TEST_F(ShowcaseFixture, EveryShownButtonDoesSomethingVisible) {
  // The win's CTA doubles its gems; No thanks puts the screen away.
  TapBar("LevelComplete");
  Canvases::LevelComplete& won = *canvas->levelComplete;
  // Lets the win's opening animation run for two seconds, while its timed button is still up.
  Step(60 * 2);
  ASSERT_TRUE(won.ctaButton->activeInHierarchy());
  Tap(*won.ctaButton);
  // The showcase win starts with 2 gems, so doubling gives 4.
  EXPECT_EQ(won.gemsText->text, "4");
  // Shows the win afresh, since No thanks has to be tried on a screen whose gems have not been
  // claimed yet.
  TapBar("LevelComplete");
  ASSERT_TRUE(won.noThanksButton->object().activeInHierarchy());
  Tap(won.noThanksButton->object());
  Step();
  EXPECT_FALSE(won.object().activeSelf());

  TapBar("GameOver");
  Canvases::GameOver& lost = *canvas->gameOver;
  ASSERT_TRUE(lost.noThanksButton->object().activeInHierarchy());
  Tap(lost.noThanksButton->object());
  Step();
  EXPECT_FALSE(lost.object().activeSelf());

  // In the store, watching grants the item, and the challenge button takes the lock off.
  TapBar("Store");
  // Item 8 is offered for watching an ad, not for a price, so its focus brings up AdButton.
  TapItem(8);
  ASSERT_TRUE(StorePath("Buttons/AdButton").activeInHierarchy());
  Tap(StorePath("Buttons/AdButton"));
  EXPECT_TRUE(Item(8).isBought);
  EXPECT_TRUE(Item(8).isSelected);
  TapItem(7);
  ASSERT_TRUE(StorePath("Buttons/ChallengeButton").activeInHierarchy());
  Tap(StorePath("Buttons/ChallengeButton"));
  // In this store `isUnlocked` is true while the lock icon shows, and the challenge sets it to
  // false; read it by that behaviour and not by its name.
  EXPECT_FALSE(Item(7).isUnlocked);
  EXPECT_FALSE(Item(7).lockIcon->activeSelf());
  EXPECT_FALSE(StorePath("Buttons/ChallengeButton").activeSelf());

  // The No-ads button marks itself.
  TapBar("MainMenu");
  Step();
  Canvases::MainMenu& menu = *canvas->mainMenu;
  // The NoAds button sits in the settings panel, which has to be opened first.
  Tap(*menu.object().FindPath("Settings/ButtonSettings"));
  SceneObject& noAds = *menu.object().FindPath("Settings/SettingsOpen/NoAds");
  ASSERT_TRUE(noAds.activeInHierarchy());
  // Works as a switch: one tap sets the mark and the next clears it.
  Tap(noAds);
  EXPECT_TRUE(noAds.FindChild("Done")->activeSelf());
  Tap(noAds);
  EXPECT_FALSE(noAds.FindChild("Done")->activeSelf());
}

// Opens the nine chests in groups, with the picks set back to three between them, until none is
// left.
TEST_F(ShowcaseFixture, TheChestRoomAsksForMorePicksAndTheDriverSetsThemToThree) {
  TapBar("ChestRoom");
  EXPECT_EQ(RoomPath("Panel/BestPrize").GetComponent<Text>()->text, "Best prize:40");
  EXPECT_EQ(RoomPath("Panel/Buttons/PicksLeft").GetComponent<Text>()->text, "3 Picks left");
  TapChest(0);
  EXPECT_EQ(room->picksCounter, 2);
  // Raised by hand while two picks remain, because a refill from zero could not tell setting from
  // adding: adding would give 5 here.
  room->OnMorePicksRequested.Invoke();
  EXPECT_EQ(room->picksCounter, 3) << "set to three, not raised by three";

  TapChest(1);
  TapChest(2);
  TapChest(3);
  Step();
  // Chests 1 to 3 have used up the three picks, which is when Double is offered. Tapping it
  // refills the picks and hides it until they run out again.
  ASSERT_TRUE(RoomPath("Panel/Buttons/Double").activeInHierarchy());
  Tap(RoomPath("Panel/Buttons/Double"));
  EXPECT_EQ(room->picksCounter, 3);
  EXPECT_FALSE(RoomPath("Panel/Buttons/Double").activeSelf());
  // Chests 4 to 6 spend the second refill, so Double returns; after the third, two closed chests
  // remain.
  for (std::size_t i = 4; i < 7; ++i) TapChest(i);
  Step();
  Tap(RoomPath("Panel/Buttons/Double"));
  TapChest(7);
  TapChest(8);
  // The sum of the nine prizes, 2 x 10 + 6 x 20 + 40 = 180, so it does not depend on which chest
  // held what.
  EXPECT_EQ(room->totalPrize, 180);
  // Continue is up although one of the three picks is unspent: the room is done because no closed
  // chest is left.
  ASSERT_TRUE(RoomPath("Panel/Buttons/Continue").activeInHierarchy());
  for (std::size_t i = 0; i < 9; ++i) EXPECT_TRUE(room->picks[i]->opened->activeSelf()) << i;

  Tap(RoomPath("Panel/Buttons/Continue/Button"));
  Step();
  EXPECT_EQ(Visible(), (Names{"mainMenu", "topPanel"}));
}

// Deals five times and checks two things: the prizes as a set never change, and their places do.
TEST_F(ShowcaseFixture, EachChestRoomCallDealsTheSameNinePrizesAfresh) {
  std::vector<std::vector<std::int32_t>> placements;
  for (int call = 0; call < 5; ++call) {
    driver->ChestRoom();
    std::vector<std::int32_t> prizes;
    for (auto& chest : room->picks) prizes.push_back(chest->GetPrize());
    // Kept before the sort below, which would lose the order of the chests and with it the
    // placement.
    placements.push_back(prizes);
    std::sort(prizes.begin(), prizes.end());
    EXPECT_EQ(prizes, (std::vector<std::int32_t>{10, 10, 20, 20, 20, 20, 20, 20, 40}));
  }
  std::sort(placements.begin(), placements.end());
  // unique drops neighbouring repeats only, hence the sort before it. The prizes can lie in 9! /
  // (2! x 6!) = 252 ways, so two deals may agree by chance; two different ones among five are
  // enough.
  EXPECT_GT(std::unique(placements.begin(), placements.end()) - placements.begin(), 1);
}

TEST_F(ShowcaseFixture, TheDumpShowsTheItemFlagsAndTheChests) {
  driver->Store();
  JsonWriter item;
  // Describe writes fields into an object that is already open, so the caller begins and ends it.
  item.BeginObject();
  Item(7).Describe(item);
  item.EndObject();
  // Item 7 as the store first deals it: owned but not selected, with its lock still on. Each field
  // is searched for by itself, so their order in the output does not matter.
  for (const char* field : {"\"isSelected\":false", "\"isBought\":true", "\"isFocused\":false",
                            "\"isAvailable\":false", "\"isUnlocked\":true"})
    EXPECT_NE(item.str().find(field), std::string::npos) << field << " in " << item.str();

  driver->ChestRoom();
  TapChest(2);
  JsonWriter chest;
  chest.BeginObject();
  room->picks[2]->Describe(chest);
  chest.EndObject();
  EXPECT_NE(chest.str().find("\"isOpened\":true"), std::string::npos) << chest.str();
  // The prize in chest 2 depends on the deal, so the expected text is made from the chest itself.
  EXPECT_NE(chest.str().find("\"prize\":" + std::to_string(room->picks[2]->prize)),
            std::string::npos);
}

}  // namespace
