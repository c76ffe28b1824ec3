// The game's economy through the "Main" scene, played with clicks and drags on a fresh save: gems
// handed out on completed levels, the top panel with the best score and the balance, the store's
// block skins bought, selected and kept over a restart, skins applied to every piece at once, the
// chest room after the fourth level, and damaged skin values read as their defaults.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "flow/level_rewards.h"
#include "flow/skin_shop.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/main_economy_theme.h"
#include "screens/canvas_picks.h"
#include "screens/pick.h"
#include "screens/store.h"
#include "screens/store_item.h"
#include "screens/top_panel.h"
#include "tests/modes/main_fixture.h"
#include "tests/platform/file_helpers.h"

namespace flow_test {
namespace {

using modes_test::Cell;
using modes_test::Cells;
namespace et = main_economy_theme;

constexpr const char* kStoreButton = "Canvas/MainMenu/Store/ButtonStore";
constexpr const char* kBuy = "StoreCanvas/Store/Buttons/BuyButton";
constexpr const char* kClose = "StoreCanvas/Store/CloseButton";
constexpr const char* kRoomContinue = "ChestRoomCanvas/ChestRoom/Panel/Buttons/Continue/Button";

std::string ItemButton(int i) {
  return "StoreCanvas/Store/Items/Item" + std::to_string(i) + "/Button";
}

class EconomyFlow : public modes_test::MainFixture {
 protected:
  void Load() {
    MainFixture::Load();
    FindEconomy();
  }
  // After a load or a Home: everything is new.
  void FindEconomy() {
    Find();
    shop = engine.scene().Find("SkinShop")->GetComponent<SkinShop>();
    rewards = engine.scene().Find("LevelRewards")->GetComponent<LevelRewards>();
    store = engine.scene().Find("StoreCanvas/Store")->GetComponent<Canvases::Store>();
    room = engine.scene().Find("ChestRoomCanvas/ChestRoom")->GetComponent<Canvases::CanvasPicks>();
    top = canvas->topPanel.get();
  }

  std::string TopGems() const { return Text(top->gemsText.get()); }
  int Balance() const { return EconomyManager::instance->GetTotalGems(); }
  bool TopShown() const { return Shown(top); }

  // Plays the current level to its end with single squares: for each goal row, every free cell but
  // one is filled and a square dropped on that one blasts the row. The rows are the first three
  // (lines), the first five (points), or those of the fireworks and bombs on the grid. `start`
  // is the button that starts the level (a result screen's once it has come in).
  void WinLevel(const char* start) {
    ClickWhenIn(start);
    ASSERT_NE(CurrentBoard(), nullptr);
    UseShapes({"Single"});
    Step(2);
    const std::string mode = manager->currentModeName();
    for (int blasts = 0; blasts < 12 && !Shown(canvas->levelComplete.get()); ++blasts) {
      int row = blasts;
      if (mode == "Fireworks" || mode == "Bombs") {
        const std::vector<Cell> special = CellsHolding(mode == "Bombs" ? "Bomb" : "Firework");
        ASSERT_FALSE(special.empty()) << mode;
        row = special.front().second;
      }
      std::optional<int> spare;
      for (int x = 0; x < 10; ++x)
        if (!CellBox(x, row).isOccupied) {
          if (!spare)
            spare = x;
          else
            Fill(x, row);
        }
      ASSERT_TRUE(spare) << mode << " row " << row;
      Place(Waiting(0), *spare, row);
      Step(2);
    }
    ASSERT_TRUE(Shown(canvas->levelComplete.get())) << mode;
  }

  SkinShop* shop = nullptr;
  LevelRewards* rewards = nullptr;
  Canvases::Store* store = nullptr;
  Canvases::CanvasPicks* room = nullptr;
  Canvases::TopPanel* top = nullptr;
};

TEST(LevelRewardsTable, GemsGrowSlowlyWithTheLevelUpToThirty) {
  const std::pair<int, int> table[] = {{1, 10},
                                       {2, 10},
                                       {3, 11},
                                       {4, 11},
                                       {10, 14},
                                       {41, 30},
                                       {42, 30},
                                       {0, 10},
                                       {-5, 10},
                                       {1000000, 30},
                                       {std::numeric_limits<int>::max(), 30}};
  for (auto [level, gems] : table) EXPECT_EQ(LevelRewards::GemsForLevel(level), gems) << level;
}

TEST_F(EconomyFlow, ACompletedLevelHandsOutItsGemsToTheBalanceTheSaveAndTheTopPanel) {
  Load();
  // On the main menu: the top panel with the best score and the balance.
  ASSERT_TRUE(TopShown());
  EXPECT_EQ(Text(top->highScoreText.get()), "0");
  EXPECT_EQ(TopGems(), "0");
  EXPECT_FALSE(engine.prefs().HasKey("_totalGems"));

  Click(kStart);
  Step();
  EXPECT_FALSE(TopShown()) << "hidden during play: the head-up display takes its band";
  Step(30);
  EXPECT_FALSE(TopShown());
  Click("Canvas/Game/Top/Home");
  FindEconomy();
  Step();
  ASSERT_TRUE(TopShown());

  WinLevel(kStart);
  // The gems are in the balance and the save on the winning frame; the deciding blast is seen on
  // the head-up display, and the screen comes in reading what it gives, counting nothing yet.
  EXPECT_EQ(Balance(), 10);
  EXPECT_EQ(engine.prefs().GetInt("_totalGems"), 10);
  const platform::Text* given = canvas->levelComplete->gemsText.get();
  for (int frame = 0; frame < 30; ++frame) {
    ASSERT_FALSE(TopShown()) << "frame " << frame << " of the screen's entrance";
    ASSERT_EQ(Text(given), "10") << "frame " << frame;
    Step();
  }
  WaitUntilPressable(kWonContinue);
  // In: on the frame its Continue takes presses, the panel with the balance from before, then
  // the screen's label down and the panel's up in step, never more than the ten given between
  // them.
  ASSERT_TRUE(TopShown()) << "no frame to press Continue before the hand-out has started";
  EXPECT_EQ(Text(top->highScoreText.get()), "30");
  EXPECT_EQ(TopGems(), "0");
  int counting = 0;
  for (int frame = 0; frame < 90 && Text(given).front() != '+'; ++frame, Step()) {
    ASSERT_EQ(std::stoi(Text(given)) + std::stoi(TopGems()), 10) << "frame " << frame;
    counting += Text(given) != "10";
  }
  EXPECT_GT(counting, 30) << "counted one gem at a time";
  EXPECT_EQ(TopGems(), "10");
  EXPECT_EQ(Text(given), "+10") << "the screen keeps what it gave";
  Step(30);
  EXPECT_EQ(TopGems(), "10");
  EXPECT_EQ(Text(given), "+10");

  // The next level: the panel goes at once; the next win adds its own reward.
  Click(kWonContinue);
  EXPECT_FALSE(TopShown());
  ASSERT_NE(score->board.get(), nullptr);
  Step(10);
  EXPECT_FALSE(TopShown());
}

// The panel comes up at once on the menu but fades in after the won screen, over about the
// screen's own entrance time, growing clearer every frame; back on the menu it is whole again.
TEST_F(EconomyFlow, TheTopPanelFadesInAfterAResultScreenAndNotOnTheMenu) {
  const auto alpha = [this] {
    const auto* group = top->object().GetComponent<platform::CanvasGroup>();
    return group ? group->alpha : 1.0f;
  };
  Load();
  ASSERT_TRUE(TopShown());
  EXPECT_EQ(alpha(), 1.0f);

  WinLevel(kStart);
  while (!TopShown()) Step();
  float last = alpha();
  EXPECT_LT(last, 0.2f) << "comes up clear";
  int frames = 0;
  for (; frames < 60 && alpha() < 1; ++frames) {
    Step();
    EXPECT_GT(alpha(), last) << "frame " << frames;
    last = alpha();
  }
  EXPECT_EQ(alpha(), 1.0f);
  EXPECT_GE(frames, 10);
  EXPECT_LE(frames, 30);

  Click(kWonContinue);
  Step(2);
  Click("Canvas/Game/Top/Home");
  FindEconomy();
  Step();
  ASSERT_TRUE(TopShown());
  EXPECT_EQ(alpha(), 1.0f);
}

// Leaving while the won screen comes in, before its hand-out is shown, loses no gem and counts
// none twice: Home on the head-up display starts afresh with the gems in the balance, and a
// Continue on the first frame the screen takes presses goes on with the balance as it was.
TEST_F(EconomyFlow, LeavingBeforeTheHandOutIsShownKeepsEachGemOnce) {
  Load();
  WinLevel(kStart);
  ASSERT_EQ(Balance(), 10);
  Step(5);
  Click("Canvas/Game/Top/Home");
  FindEconomy();
  Step();
  EXPECT_TRUE(Shown(canvas->mainMenu.get()));
  EXPECT_EQ(Balance(), 10);
  EXPECT_EQ(engine.prefs().GetInt("_totalGems"), 10);
  Step(200);
  EXPECT_EQ(TopGems(), "10");

  WinLevel(kStart);
  ASSERT_EQ(Balance(), 20);
  ClickWhenIn(kWonContinue);
  EXPECT_FALSE(TopShown());
  Step(200);
  EXPECT_EQ(Balance(), 20);
  EXPECT_EQ(engine.prefs().GetInt("_totalGems"), 20);
  EXPECT_FALSE(TopShown());
  Click("Canvas/Game/Top/Home");
  FindEconomy();
  Step();
  EXPECT_EQ(TopGems(), "20");
}

// The loss is seen on the head-up display (its score, its bar) under the notice; the panel that
// takes the display's band comes with the game-over screen once that is in, and goes with it.
TEST_F(EconomyFlow, ALostGameLeavesTheHeadUpDisplayUncoveredUntilItsScreenIsIn) {
  Load();
  StartGame({"Square2"});
  // Square pieces of four; after one at the top left, one free cell in each row and each
  // column: nothing is blasted and no square fits.
  FillAllBut({{0, 0},
              {1, 0},
              {0, 1},
              {1, 1},
              {5, 0},
              {8, 1},
              {0, 2},
              {3, 3},
              {6, 4},
              {9, 5},
              {1, 6},
              {4, 7},
              {7, 8},
              {2, 9}});
  Place(Waiting(0), 0, 0);
  ASSERT_TRUE(Shown(canvas->gameOver.get()));
  for (int frame = 0; frame < 30; ++frame) {
    ASSERT_FALSE(TopShown()) << "frame " << frame << " of the screen's entrance";
    ASSERT_TRUE(Shown(canvas->game.get()));
    Step();
  }
  WaitUntilPressable(kLostContinue);
  Step();
  EXPECT_TRUE(TopShown());
  EXPECT_EQ(Text(top->highScoreText.get()), "0");
  Click(kLostContinue);
  EXPECT_FALSE(TopShown());
  Step(30);
  EXPECT_FALSE(TopShown()) << "the next try is played under the head-up display";
}

TEST_F(EconomyFlow, FourCompletedLevelsOpenTheChestRoomWhosePrizesGoToTheBalance) {
  Load();
  WinLevel(kStart);
  const char* const next = kWonContinue;
  for (int level = 2; level <= 4; ++level) {
    SCOPED_TRACE(level);
    Step(5);
    ASSERT_FALSE(Shown(room)) << "only after the fourth";
    WinLevel(next);
  }
  const int fromLevels = 10 + 10 + 11 + 11;
  Step();
  EXPECT_EQ(Balance(), fromLevels);
  // The level-complete screen's Continue waits for the room, which opens once the hand-out,
  // begun when the screen is in, has ended.
  EXPECT_FALSE(canvas->levelComplete->continueButton->object().activeInHierarchy());
  Step(60 + 30);
  EXPECT_FALSE(Shown(room)) << "the hand-out began once the screen was in";
  EXPECT_FALSE(canvas->levelComplete->continueButton->object().activeInHierarchy());
  Step(60);
  ASSERT_TRUE(Shown(room));
  EXPECT_EQ(Text(room->bestPrizeText.get()), "Best prize:50");
  EXPECT_EQ(room->picksCounter, 3);
  EXPECT_FALSE(room->doubleButton->activeInHierarchy());

  int prizes = 0;
  for (int i : {0, 4, 8}) {
    Click("ChestRoomCanvas/ChestRoom/Panel/Picks/Chest" + std::to_string(i) + "/Button");
    prizes += room->picks[static_cast<std::size_t>(i)]->GetPrize();
    EXPECT_EQ(Balance(), fromLevels + prizes) << "each prize at once";
  }
  EXPECT_EQ(engine.prefs().GetInt("_totalGems"), fromLevels + prizes);
  Click("ChestRoomCanvas/ChestRoom/Panel/Picks/Chest1/Button");
  EXPECT_EQ(Balance(), fromLevels + prizes) << "no fourth pick";
  Step(60 * 5);
  EXPECT_EQ(TopGems(), std::to_string(fromLevels + prizes));
  EXPECT_FALSE(room->doubleButton->activeInHierarchy()) << "no more picks are offered";

  // Out of picks, the room's Continue closes it, and the level's Continue goes on to level 5.
  ASSERT_TRUE(room->continueButton->activeInHierarchy());
  Click(kRoomContinue);
  Step();
  EXPECT_FALSE(Shown(room));
  ASSERT_TRUE(canvas->levelComplete->continueButton->object().activeInHierarchy());
  Click(kWonContinue);
  EXPECT_EQ(manager->currentModeName(), "Lines");
  EXPECT_EQ(manager->currentLevel(), 5);
}

TEST_F(EconomyFlow, TheStoreSellsSkinsTheBalanceCoversAndTheTrayDrawsTheSelectedOne) {
  const testfiles::ScratchDir dir;
  const std::string prefsPath = dir / "prefs";
  {
    platform::Preferences seed(prefsPath);
    seed.SetInt("_totalGems", 60);
  }
  {
    platform::EngineConfig config = modes_test::TestConfig();
    config.prefsPath = prefsPath;
    platform::Engine first(config);
    first.scenes().Register("Main", scenes::BuildMainScene);
    // The fixture's engine is not used here: this one saves to a file, read again below.
    ASSERT_TRUE(first.LoadSceneNow("Main"));
    first.Step(kFrame);
    // At the widget's centre, pressable or not: a press on the dimmed buy button must buy nothing.
    auto click = [&first](const std::string& path) {
      pointer_driver::Click(first, pointer_driver::CentreOf(*first.scene().Find(path)), kFrame);
    };
    auto* s = first.scene().Find("StoreCanvas/Store")->GetComponent<Canvases::Store>();
    auto* panel = first.scene().Find("Canvas/TopPanel")->GetComponent<Canvases::TopPanel>();
    ASSERT_FALSE(s->object().activeSelf());

    click(kStoreButton);
    ASSERT_TRUE(s->object().activeInHierarchy());
    EXPECT_EQ(panel->gemsText->text, "60");
    auto item = [s](int i) -> Canvases::StoreItem& { return *s->GetItems().at(i).get(); };
    EXPECT_TRUE(item(0).isBought && item(0).isSelected);
    for (int i = 1; i < 10; ++i) EXPECT_FALSE(item(i).isBought) << i;

    // Sunset costs 100: dimmed, and a press on the buy button buys nothing.
    click(ItemButton(3));
    platform::SceneObject& buy = *first.scene().Find(kBuy);
    ASSERT_TRUE(buy.activeInHierarchy());
    EXPECT_EQ(buy.FindChild("Text")->GetComponent<platform::Text>()->text, "100");
    EXPECT_FALSE(buy.GetComponent<platform::Button>()->interactable);
    EXPECT_EQ(buy.GetComponent<platform::CanvasGroup>()->alpha, 0.75f);
    click(kBuy);
    EXPECT_FALSE(item(3).isBought);
    EXPECT_EQ(EconomyManager::instance->GetTotalGems(), 60);

    // Pastel costs 50: bought with the buy button, selected, and the price taken.
    click(ItemButton(1));
    EXPECT_TRUE(buy.GetComponent<platform::Button>()->interactable);
    click(kBuy);
    EXPECT_TRUE(item(1).isBought);
    EXPECT_TRUE(item(1).isSelected);
    EXPECT_FALSE(item(0).isSelected);
    EXPECT_EQ(EconomyManager::instance->GetTotalGems(), 10);
    EXPECT_EQ(first.prefs().GetInt("_totalGems"), 10);
    EXPECT_EQ(panel->gemsText->text, "10");
    EXPECT_FALSE(item(2).isAvailable) << "Ocean's 50 are no longer covered";

    // The classic skin again, then Pastel: selecting an owned skin needs no buy button.
    click(ItemButton(0));
    EXPECT_EQ(first.prefs().GetInt("_selectedSkin"), 0);
    click(ItemButton(1));
    EXPECT_EQ(first.prefs().GetInt("_selectedSkin"), 1);
    EXPECT_EQ(first.prefs().GetInt("_ownedSkins"), 0b11);

    click(kClose);
    first.Step(kFrame);
    EXPECT_FALSE(s->object().activeSelf());
    EXPECT_TRUE(first.scene().Find("Canvas/MainMenu")->activeSelf());
    EXPECT_TRUE(panel->object().activeSelf());

    // The tray's pieces are drawn in Pastel.
    click(kStart);
    first.Step(kFrame);
    GameManager* gm = first.scene().FindComponent<GameManager>();
    ASSERT_NE(gm->CurrentBoard(), nullptr);
    const std::vector<Shape*> waiting = gm->CurrentBoard()->tray->GetShapesInTray();
    ASSERT_EQ(waiting.size(), 3u);
    const auto& pastel = et::Skins()[1];
    for (Shape* shape : waiting)
      for (ShapeBox* box : shape->GetBoxes()) {
        auto* mesh = box->object().GetComponent<platform::MeshRenderer>();
        const platform::Color c = mesh->material->color;
        bool inPastel = false;
        for (const platform::Color& p : pastel.colors) inPastel = inPastel || c == p;
        EXPECT_TRUE(inPastel) << shape->object().name();
        EXPECT_EQ(mesh->mesh, platform::MeshKind::RoundedBox);
      }
  }
  // A restart: the skin is still owned and selected, the balance as it was left.
  {
    platform::EngineConfig config = modes_test::TestConfig();
    config.prefsPath = prefsPath;
    platform::Engine again(config);
    again.scenes().Register("Main", scenes::BuildMainScene);
    ASSERT_TRUE(again.LoadSceneNow("Main"));
    again.Step(kFrame);
    SkinShop* restarted = again.scene().FindComponent<SkinShop>();
    EXPECT_TRUE(restarted->IsOwned(1));
    EXPECT_EQ(restarted->Selected(), 1u);
    EXPECT_EQ(restarted->pieceMaterials.front()->color, et::Skins()[1].colors[0]);
    EXPECT_EQ(EconomyManager::instance->GetTotalGems(), 10);
    EXPECT_TRUE(again.debug().lines().empty()) << again.debug().lines().front();
  }
}

TEST_F(EconomyFlow, SelectingASkinRedrawsEveryPieceInTheTrayAndOnTheBoardAtOnce) {
  engine.prefs().SetInt("_ownedSkins", 0b110001);  // Classic, Paper (flat), Candy (balls)
  Load();
  Click(kStart);
  Step(2);
  Place(Waiting(0), 2, 0);
  std::vector<platform::MeshRenderer*> pieces;
  for (platform::MeshRenderer* m :
       CurrentBoard()->object().GetComponentsInChildren<platform::MeshRenderer>())
    if (std::find(shop->pieceMaterials.begin(), shop->pieceMaterials.end(), m->material) !=
        shop->pieceMaterials.end())
      pieces.push_back(m);
  ASSERT_EQ(tray().GetShapesInTray().size(), 2u) << "one piece placed, two waiting";
  std::size_t placed = 0;
  for (int c = 0; c < 100; ++c) placed += grid().boxes[static_cast<std::size_t>(c)]->isOccupied;
  ASSERT_GT(placed, 0u);
  ASSERT_GE(pieces.size(), placed + 2);

  shop->Select(4);
  for (platform::MeshRenderer* m : pieces) EXPECT_EQ(m->mesh, platform::MeshKind::Box);
  const std::vector<platform::Color>& paper = shop->skins[4].colors;
  for (std::size_t k = 0; k < shop->pieceMaterials.size(); ++k)
    EXPECT_EQ(shop->pieceMaterials[k]->color, paper[k]);
  EXPECT_EQ(engine.prefs().GetInt("_selectedSkin"), 4);

  // Pieces made later take it too.
  platform::SceneObject& later = engine.scene().CreateRoot("Later").Instantiate(tray().Shapes[0]);
  for (auto* m : later.GetComponentsInChildren<platform::MeshRenderer>())
    EXPECT_EQ(m->mesh, platform::MeshKind::Box);

  shop->Select(5);
  for (platform::MeshRenderer* m : pieces) EXPECT_EQ(m->mesh, platform::MeshKind::Sphere);
  shop->Select(2);  // not owned: nothing changes
  EXPECT_EQ(shop->Selected(), 5u);
  EXPECT_EQ(engine.prefs().GetInt("_selectedSkin"), 5);
}

TEST_F(EconomyFlow, TheChallengeSkinIsLockedUntilItsLevelAndOwnedFromThen) {
  for (int level : {9, 10}) {
    SCOPED_TRACE(level);
    engine.prefs().SetInt("_level", level);
    engine.prefs().SetInt("_totalGems", 1000);
    Load();
    Click(kStoreButton);
    Canvases::StoreItem& champion = *store->GetItems().at(9).get();
    EXPECT_EQ(champion.isBought, level >= 10);
    EXPECT_EQ(champion.lockIcon->activeSelf(), level < 10);
    Click(ItemButton(9));
    platform::SceneObject& plate = *store->challengeButton.get();
    if (level < 10) {
      // Not for sale: the plate says what earns it, and nothing there can be pressed.
      EXPECT_FALSE(engine.scene().Find(kBuy)->activeSelf());
      ASSERT_TRUE(plate.activeInHierarchy());
      EXPECT_EQ(plate.FindChild("Text")->GetComponent<platform::Text>()->text, "Reach level 10");
      EXPECT_EQ(plate.GetComponent<platform::Button>(), nullptr);
      EXPECT_FALSE(shop->IsOwned(9));
    } else {
      EXPECT_TRUE(champion.isSelected);
      EXPECT_EQ(shop->Selected(), 9u);
      EXPECT_EQ(engine.prefs().GetInt("_ownedSkins") & (1 << 9), 1 << 9);
      EXPECT_EQ(Balance(), 1000) << "earned, not bought";
    }
  }
}

TEST_F(EconomyFlow, NoAdvertisementFeatureIsShown) {
  Load();
  Click("Canvas/MainMenu/Settings/ButtonSettings");
  EXPECT_TRUE(engine.scene().Find("Canvas/MainMenu/Settings/SettingsOpen")->activeInHierarchy());
  EXPECT_FALSE(engine.scene().Find("Canvas/MainMenu/Settings/SettingsOpen/NoAds")->activeSelf());
  Click("Canvas/MainMenu/Settings/ButtonSettings");
  Click(kStoreButton);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FALSE(store->GetItems().at(static_cast<std::size_t>(i))->watchAd) << i;
    Click(ItemButton(i));
    EXPECT_FALSE(store->watchAdButton->activeSelf()) << i;
  }
}

// A save without the skin keys reads as before and gains none until the player changes a skin;
// a damaged value is reported and read as its default.
TEST_F(EconomyFlow, SkinValuesMissingOrDamagedReadAsTheirDefaults) {
  Load();
  EXPECT_FALSE(engine.prefs().HasKey("_ownedSkins"));
  EXPECT_FALSE(engine.prefs().HasKey("_selectedSkin"));
  EXPECT_EQ(shop->Selected(), 0u);
  EXPECT_TRUE(engine.debug().lines().empty());

  struct Case {
    int owned, selected;
    bool ownedBad, selectedBad;
    std::size_t expectSelected;
  };
  const Case cases[] = {
      {0b101, 2, false, false, 2},  {-1, 0, true, false, 0},   {0b110, 1, true, true, 0},
      {1 << 12, 0, true, false, 0}, {0b11, 7, false, true, 0}, {0b11, -3, false, true, 0},
      {0b11, 10, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.owned) + " " + std::to_string(c.selected));
    engine.prefs().SetInt("_ownedSkins", c.owned);
    engine.prefs().SetInt("_selectedSkin", c.selected);
    const std::size_t before = engine.debug().lines().size();
    Load();
    std::string log;
    for (std::size_t i = before; i < engine.debug().lines().size(); ++i)
      log += engine.debug().lines()[i] + "\n";
    EXPECT_EQ(log.find("\"_ownedSkins\"") != std::string::npos, c.ownedBad) << log;
    EXPECT_EQ(log.find("\"_selectedSkin\"") != std::string::npos, c.selectedBad) << log;
    EXPECT_EQ(shop->Selected(), c.expectSelected);
    EXPECT_TRUE(shop->IsOwned(0));
    if (c.ownedBad) {
      for (std::size_t i = 1; i < 10; ++i) EXPECT_FALSE(shop->IsOwned(i)) << i;
    }
    // Read, not rewritten: the damaged values stay until the player changes a skin.
    EXPECT_EQ(engine.prefs().GetInt("_ownedSkins"), c.owned);
  }
}

}  // namespace
}  // namespace flow_test
