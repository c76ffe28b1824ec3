// The economy: values read on creation, the best-score rule, wrapping counters, a damaged level,
// and the kept values surviving a scene reload and a restart of the process (a new engine on the
// same preferences file).
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "flow/economy_manager.h"
#include "platform/engine.h"
#include "platform/preferences.h"
#include "tests/platform/file_helpers.h"
#include "tests/platform/quiet_config.h"

namespace {

using platform::Engine;
using platform::EngineConfig;
using Values = std::map<std::string, int, std::less<>>;

// Only the restart test passes a path, and it passes the same one to both engines: that shared
// path is what carries values from the first engine to the second.
EngineConfig Config(const std::string& prefsPath = {}) {
  EngineConfig config = test_engine::QuietConfig();
  config.prefsPath = prefsPath;
  return config;
}

// The builder makes a new EconomyManager on each load of the scene, which is why a reload gives a
// run that starts from zero. It has to be registered before a test loads "Economy" by name.
void RegisterEconomyScene(Engine& engine) {
  engine.scenes().Register("Economy", [](platform::Scene& scene) {
    scene.CreateRoot("EconomyManager").AddComponent<EconomyManager>();
  });
}

// An engine whose preferences hold `stored` before the economy is created.
struct EconomyFixture : ::testing::Test {
  Engine engine{Config()};
  EconomyManager& Create(const Values& stored = {}) {
    // The preferences are filled before the component is added, because the manager reads them on
    // creation. A value set afterwards goes unnoticed, which the best-score test below uses on
    // purpose.
    for (const auto& [key, value] : stored) engine.prefs().SetInt(key, value);
    return engine.scene().CreateRoot("EconomyManager").AddComponent<EconomyManager>();
  }
  const Values& Stored() { return engine.prefs().values(); }
};

TEST_F(EconomyFixture, AnEmptyStoreStartsAtLevelOneWithNothingEarnedAndWritesNothing) {
  EconomyManager& economy = Create();
  EXPECT_EQ(EconomyManager::instance, &economy);
  EXPECT_EQ(economy.GetLevel(), 1);
  EXPECT_EQ(economy.GetHighScore(), 0);
  EXPECT_EQ(economy.GetTotalGems(), 0);
  EXPECT_EQ(economy.GetTotalMiles(), 0);
  EXPECT_EQ(economy.GetCurrentLevelMiles(), 0);
  EXPECT_EQ(economy.GetScore(), 0);
  EXPECT_FALSE(economy.HasNewBest());
  // Level 1 is how a missing key reads, not a default that creation saves.
  EXPECT_TRUE(Stored().empty());
}

TEST_F(EconomyFixture, StoredValuesAreReadOnCreation) {
  // The negative gem balance must come back as it is; unlike the level, it has no lower bound. The
  // "volume" key belongs to other code and shows that foreign entries in the same store do no
  // harm.
  EconomyManager& economy = Create({{"_highScore", 300},
                                    {"_totalGems", -7},
                                    {"_totalMiles", 42},
                                    {"_level", 9},
                                    {"_currentLevelMiles", 5},
                                    {"volume", 0}});
  EXPECT_EQ(economy.GetHighScore(), 300);
  EXPECT_EQ(economy.GetTotalGems(), -7);
  EXPECT_EQ(economy.GetTotalMiles(), 42);
  EXPECT_EQ(economy.GetLevel(), 9);
  EXPECT_EQ(economy.GetCurrentLevelMiles(), 5);
}

TEST_F(EconomyFixture, OnlyAScoreAboveTheBestRaisesAndStoresIt) {
  EconomyManager& economy = Create({{"_highScore", 100}});
  // A stand-in value shows whether the economy writes: it only writes on an improvement.
  engine.prefs().SetInt("_highScore", 555);
  // 60 + 40 = 100 only equals the best, and the comparison is strict, so the 555 in the store
  // stays. The manager compares with the 100 it read on creation, not with the store; otherwise
  // the 101 below would not count as a best either.
  economy.AddScore(60);
  economy.AddScore(40);
  EXPECT_EQ(economy.GetScore(), 100);
  EXPECT_FALSE(economy.HasNewBest()) << "an equal score changes nothing";
  EXPECT_EQ(Stored().at("_highScore"), 555);
  // Without an argument AddScore adds one point: 100 becomes 101, the first score above the best.
  economy.AddScore();
  EXPECT_EQ(economy.GetHighScore(), 101);
  EXPECT_TRUE(economy.HasNewBest());
  EXPECT_EQ(Stored().at("_highScore"), 101) << "written at once, during play";
  // The mark is already set, yet the store must follow each further improvement: 101 + 9 = 110.
  economy.AddScore(9);
  EXPECT_EQ(Stored().at("_highScore"), 110);

  // A retry starts the run again; the best and the new-best mark stay.
  economy.ResetScore();
  EXPECT_EQ(economy.GetScore(), 0);
  EXPECT_EQ(economy.GetHighScore(), 110);
  EXPECT_TRUE(economy.HasNewBest());
  // The run counts from 0 again, so 50 stays below the best of 110 and nothing is written.
  economy.AddScore(50);
  EXPECT_EQ(economy.GetHighScore(), 110);
  EXPECT_EQ(Stored().at("_highScore"), 110);
  // Negative points lower the run and never the best.
  economy.AddScore(-80);
  // 50 - 80 = -30: the run score is not held at zero.
  EXPECT_EQ(economy.GetScore(), -30);
  EXPECT_EQ(economy.GetHighScore(), 110);
}

TEST_F(EconomyFixture, EveryKeptValueIsWrittenWhenItChanges) {
  EconomyManager& economy = Create();
  economy.AddLevel();
  economy.AddLevel();
  EXPECT_EQ(economy.GetLevel(), 3);
  economy.AddToTotalGems(5);
  // 5 - 8 = -3, with no check that the balance covers the removal.
  economy.RemoveFromtotalGems(8);
  economy.AddToTotalMiles(12);
  economy.AddCurrentLevelMiles(4);
  economy.AddCurrentLevelMiles(3);
  // Comparing the whole map also proves that no other key was written; "_highScore" is absent
  // because no score was added.
  EXPECT_EQ(
      Stored(),
      (Values{{"_level", 3}, {"_totalGems", -3}, {"_totalMiles", 12}, {"_currentLevelMiles", 7}}))
      << "the balance may go negative and is stored so";
  // A reset stores 0 and keeps the key, so the size check at the end of the test still finds four
  // entries.
  economy.ResetCurrentLevelMiles();
  EXPECT_EQ(Stored().at("_currentLevelMiles"), 0);

  // Gems and miles of this run stay in memory.
  economy.AddGems();
  economy.AddGems(4);
  economy.AddMiles(6);
  EXPECT_EQ(economy.GetGems(), 5);
  EXPECT_EQ(economy.GetMiles(), 6);
  // Still the four keys from above: the run's gems (1 + 4 = 5) and miles added no entry of their
  // own.
  EXPECT_EQ(Stored().size(), 4u);
}

TEST_F(EconomyFixture, CountersWrapRoundInsteadOfOverflowing) {
  EconomyManager& economy =
      Create({{"_highScore", INT_MAX}, {"_totalGems", INT_MIN}, {"_totalMiles", INT_MAX}});
  // The first call brings the run to INT_MAX, equal to the best and so no new best. One more point
  // wraps it to INT_MIN, far below the best. Signed overflow is undefined in C++, so the manager
  // must not rely on plain int addition for this.
  economy.AddScore(INT_MAX);
  economy.AddScore(1);
  EXPECT_EQ(economy.GetScore(), INT_MIN);
  EXPECT_EQ(economy.GetHighScore(), INT_MAX);
  EXPECT_FALSE(economy.HasNewBest());
  economy.RemoveFromtotalGems(1);
  EXPECT_EQ(Stored().at("_totalGems"), INT_MAX);
  // INT_MIN has no positive counterpart in int, so removing it cannot be done by negating it and
  // adding. INT_MAX - INT_MIN is 2^32 - 1, which wraps to -1 in 32 bits.
  economy.RemoveFromtotalGems(INT_MIN);
  EXPECT_EQ(economy.GetTotalGems(), -1);
  // Two steps past INT_MAX: the first lands on INT_MIN, the second on INT_MIN + 1.
  economy.AddToTotalMiles(2);
  EXPECT_EQ(Stored().at("_totalMiles"), INT_MIN + 1);
  economy.AddGems(INT_MAX);
  economy.AddGems(INT_MAX);
  // Twice INT_MAX is 2^32 - 2, which wraps to -2.
  EXPECT_EQ(economy.GetGems(), -2);
  economy.AddMiles(INT_MIN);
  economy.AddMiles(INT_MIN);
  // Twice INT_MIN is -2^32, which wraps to exactly 0.
  EXPECT_EQ(economy.GetMiles(), 0);
}

TEST_F(EconomyFixture, TheLevelIsNeverBelowOne) {
  for (int stored : {0, -5, INT_MIN}) {
    // Each round needs its own engine, as the previous round ends with a valid level 2 in its
    // store.
    Engine fresh(Config());
    fresh.prefs().SetInt("_level", stored);
    auto& economy = fresh.scene().CreateRoot("E").AddComponent<EconomyManager>();
    EXPECT_EQ(economy.GetLevel(), 1) << stored;
    EXPECT_EQ(fresh.prefs().GetInt("_level"), stored) << "the damaged value is only read as 1";
    // The step counts from the level as read, not as stored: -5 reads as 1 and becomes 2, not -4.
    // The first level gained thus repairs the store.
    economy.AddLevel();
    EXPECT_EQ(fresh.prefs().GetInt("_level"), 2);
  }
  // Past the largest level the rotation starts again at 1.
  EconomyManager& economy = Create({{"_level", INT_MAX}});
  // The other counters would keep the wrapped INT_MIN; the level goes to 1 and stores that.
  economy.AddLevel();
  EXPECT_EQ(economy.GetLevel(), 1);
  EXPECT_EQ(Stored().at("_level"), 1);
}

TEST_F(EconomyFixture, TheInstanceIsTheNewestAndIsClearedWithIt) {
  EconomyManager& first = Create();
  platform::SceneObject& second = engine.scene().CreateRoot("Second");
  EconomyManager& newer = second.AddComponent<EconomyManager>();
  EXPECT_EQ(EconomyManager::instance, &newer);
  platform::Destroy(first.object());
  // The destruction is given a frame to take effect before the pointer is checked.
  engine.Step(1.0f / 60);
  EXPECT_EQ(EconomyManager::instance, &newer) << "an older one going leaves the newest";
  platform::Destroy(second);
  engine.Step(1.0f / 60);
  EXPECT_EQ(EconomyManager::instance, nullptr);
}

TEST(EconomyLifetime, AReloadStartsTheRunAgainAndKeepsTheStoredValues) {
  Engine engine(Config());
  RegisterEconomyScene(engine);
  ASSERT_TRUE(engine.LoadSceneNow("Economy"));
  EconomyManager* economy = EconomyManager::instance;
  ASSERT_NE(economy, nullptr);
  economy->AddScore(70);
  economy->AddGems(3);
  economy->AddMiles(2);
  economy->AddLevel();
  economy->AddToTotalGems(11);
  economy->AddToTotalMiles(13);
  economy->AddCurrentLevelMiles(4);

  // As the game manager's Home does: the active scene again, at the end of a frame.
  ASSERT_TRUE(engine.scenes().LoadScene("Economy"));
  // The requested load is carried out during this step and replaces the scene's objects. The old
  // `economy` pointer must not be used after it, so the instance is fetched again.
  engine.Step(1.0f / 60);
  EconomyManager* reloaded = EconomyManager::instance;
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->GetScore(), 0);
  EXPECT_FALSE(reloaded->HasNewBest());
  EXPECT_EQ(reloaded->GetGems(), 0);
  EXPECT_EQ(reloaded->GetMiles(), 0);
  EXPECT_EQ(reloaded->GetLevel(), 2);
  // The best came from the run itself: 70 beat the initial 0 and was stored, so it outlives the
  // run score that made it.
  EXPECT_EQ(reloaded->GetHighScore(), 70);
  EXPECT_EQ(reloaded->GetTotalGems(), 11);
  EXPECT_EQ(reloaded->GetTotalMiles(), 13);
  EXPECT_EQ(reloaded->GetCurrentLevelMiles(), 4);
}

TEST(EconomyLifetime, TheKeptValuesSurviveARestartOfTheProcess) {
  // Declared outside both blocks so that the folder, and the file in it, outlives the first
  // engine.
  const testfiles::ScratchDir folder;
  const std::string path = folder / "prefs";
  {
    Engine engine(Config(path));
    RegisterEconomyScene(engine);
    ASSERT_TRUE(engine.LoadSceneNow("Economy"));
    EconomyManager& economy = *EconomyManager::instance;
    economy.AddLevel();
    economy.AddScore(250);
    economy.AddToTotalGems(20);
    economy.RemoveFromtotalGems(30);
    economy.AddToTotalMiles(8);
    economy.AddCurrentLevelMiles(6);
    economy.AddGems(99);  // memory only
    // On disk at once: another reader of the file sees every value before any shutdown.
    platform::Preferences reader(path);
    EXPECT_EQ(reader.values(), (Values{{"_currentLevelMiles", 6},
                                       {"_highScore", 250},
                                       {"_level", 2},
                                       {"_totalGems", -10},
                                       {"_totalMiles", 8}}));
  }
  EXPECT_EQ(EconomyManager::instance, nullptr) << "gone with the engine";
  {
    // Nothing but the file links this engine to the first, so each value read below came from
    // disk.
    Engine engine(Config(path));
    RegisterEconomyScene(engine);
    ASSERT_TRUE(engine.LoadSceneNow("Economy"));
    EconomyManager& economy = *EconomyManager::instance;
    EXPECT_EQ(economy.GetLevel(), 2);
    EXPECT_EQ(economy.GetHighScore(), 250);
    EXPECT_EQ(economy.GetTotalGems(), -10);
    EXPECT_EQ(economy.GetTotalMiles(), 8);
    EXPECT_EQ(economy.GetCurrentLevelMiles(), 6);
    EXPECT_EQ(economy.GetGems(), 0);
    EXPECT_EQ(economy.GetScore(), 0);
  }
}

}  // namespace
