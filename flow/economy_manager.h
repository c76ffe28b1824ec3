// The player's progress and earnings: the level the next game plays, the running score of the
// current run of levels and the best one ever reached, gems and miles. Five of the values are kept
// in the preferences store and written at the moment they change. Exactly one lives in the scene;
// everyone reaches it through EconomyManager::instance and keeps no pointer of its own.
//
// Counters are 32-bit; sums wrap round (computed in unsigned arithmetic) instead of overflowing.
// The level is always at least 1: a stored level below 1 (a damaged file) is read as 1, and adding
// a level past the largest int starts again at 1, so the level rotation can never index out of
// bounds.
#pragma once

#include <string_view>

#include "platform/component.h"

// Every key the game keeps in the preferences store, with the value read when it is absent. All
// values are integers. The economy keeps the first five; the game manager writes the two sound
// switches in answer to the main menu (1 on, 0 off); the skin shop keeps the skins owned (one bit
// per skin, the first always set) and the one selected (its position). No other key is stored.
namespace save_keys {

struct Key {
  std::string_view name;
  int absent;
};

inline constexpr Key kHighScore{"_highScore", 0};
inline constexpr Key kTotalGems{"_totalGems", 0};
inline constexpr Key kTotalMiles{"_totalMiles", 0};
inline constexpr Key kLevel{"_level", 1};
inline constexpr Key kCurrentLevelMiles{"_currentLevelMiles", 0};
inline constexpr Key kVolume{"volume", 1};
inline constexpr Key kMusic{"music", 1};
inline constexpr Key kOwnedSkins{"_ownedSkins", 1};
inline constexpr Key kSelectedSkin{"_selectedSkin", 0};

}  // namespace save_keys

class EconomyManager : public platform::Component {
 public:
  // The most recently created instance; cleared when that instance goes. The one class-wide state
  // of the game.
  static EconomyManager* instance;

  ~EconomyManager() override;

  int GetLevel() const { return _level; }
  void AddLevel();

  int GetScore() const { return _scoreValue; }
  int GetHighScore() const { return _highScore; }
  bool HasNewBest() const { return _hasNewBest; }
  // Starts a new run: the high score and HasNewBest stay; nothing is written.
  void ResetScore() { _scoreValue = 0; }
  void AddScore() { AddScore(1); }
  // Adds to the running score and, when it rises above the best, stores the new best at once.
  void AddScore(int score);
  void SetBestScore();

  int GetGems() const { return _gems; }
  void AddGems() { AddGems(1); }
  void AddGems(int gems);  // in memory only
  int GetTotalGems() const { return _totalGems; }
  void AddToTotalGems(int gems);
  // No lower bound: the balance may become negative and is stored so.
  void RemoveFromtotalGems(int gems);

  int GetMiles() const { return _miles; }
  void AddMiles(int miles);  // in memory only
  int GetTotalMiles() const { return _totalMiles; }
  void AddToTotalMiles(int miles);
  int GetCurrentLevelMiles() const { return _currentLevelMiles; }
  void AddCurrentLevelMiles(int miles);
  void ResetCurrentLevelMiles();

  std::string_view Kind() const override { return "EconomyManager"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  // Runs before any start hook: the game manager reads the level at its start.
  void Awake() override;

 private:
  int Read(const save_keys::Key& key) const;
  void Write(const save_keys::Key& key, int value);

  int _scoreValue = 0;
  int _highScore = 0;
  int _gems = 0;
  int _totalGems = 0;
  int _level = 1;
  int _miles = 0;
  int _totalMiles = 0;
  bool _hasNewBest = false;
  int _currentLevelMiles = 0;
};
