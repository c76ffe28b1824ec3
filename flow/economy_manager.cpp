#include "flow/economy_manager.h"

#include <cstdint>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/preferences.h"
#include "platform/wrapping.h"

EconomyManager* EconomyManager::instance = nullptr;

// The counters have no bound: sums wrap round, with no undefined behaviour.
using platform::WrapAdd;
using platform::WrapSub;

EconomyManager::~EconomyManager() {
  if (instance == this) instance = nullptr;
}

void EconomyManager::Awake() {
  instance = this;
  platform::Preferences& prefs = engine().prefs();
  _highScore = prefs.GetInt("_highScore", 0);
  _totalGems = prefs.GetInt("_totalGems", 0);
  _totalMiles = prefs.GetInt("_totalMiles", 0);
  _level = prefs.GetInt("_level", 1);
  // The game never stores a level below 1; a damaged file may hold one.
  if (_level < 1) _level = 1;
  _currentLevelMiles = prefs.GetInt("_currentLevelMiles", 0);
  _scoreValue = 0;
  _gems = 0;
}

void EconomyManager::Write(std::string_view key, int value) {
  engine().prefs().SetInt(key, value);
}

void EconomyManager::AddLevel() {
  _level = WrapAdd(_level, 1);
  // Past the largest int the rotation starts again at level 1 rather than at a negative level.
  if (_level < 1) _level = 1;
  Write("_level", _level);
}

void EconomyManager::AddScore(int score) {
  _scoreValue = WrapAdd(_scoreValue, score);
  if (_scoreValue > _highScore) {
    _highScore = _scoreValue;
    _hasNewBest = true;
    SetBestScore();
  }
}

void EconomyManager::SetBestScore() {
  Write("_highScore", _highScore);
}

void EconomyManager::AddGems(int gems) {
  _gems = WrapAdd(_gems, gems);
}

void EconomyManager::AddToTotalGems(int gems) {
  _totalGems = WrapAdd(_totalGems, gems);
  Write("_totalGems", _totalGems);
}

void EconomyManager::RemoveFromtotalGems(int gems) {
  _totalGems = WrapSub(_totalGems, gems);
  Write("_totalGems", _totalGems);
}

void EconomyManager::AddMiles(int miles) {
  _miles = WrapAdd(_miles, miles);
}

void EconomyManager::AddToTotalMiles(int miles) {
  _totalMiles = WrapAdd(_totalMiles, miles);
  Write("_totalMiles", _totalMiles);
}

void EconomyManager::AddCurrentLevelMiles(int miles) {
  _currentLevelMiles = WrapAdd(_currentLevelMiles, miles);
  Write("_currentLevelMiles", _currentLevelMiles);
}

void EconomyManager::ResetCurrentLevelMiles() {
  _currentLevelMiles = 0;
  Write("_currentLevelMiles", _currentLevelMiles);
}

void EconomyManager::Describe(platform::JsonWriter& out) const {
  out.Field("level", _level);
  out.Field("score", _scoreValue);
  out.Field("highScore", _highScore);
  out.Field("hasNewBest", _hasNewBest);
  out.Field("gems", _gems);
  out.Field("totalGems", _totalGems);
  out.Field("miles", _miles);
  out.Field("totalMiles", _totalMiles);
  out.Field("currentLevelMiles", _currentLevelMiles);
}
