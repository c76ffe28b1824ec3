/*
 * Keeps the current score, gems and miles in memory, and the level, best score and totals in the
 * preferences as well. Awake reads the stored values and makes this object the shared instance;
 * after that, each method that changes a stored counter writes it in the same call. AddGems and
 * AddMiles do not touch the totals, so a caller must add to those separately.
 */
#include "flow/economy_manager.h"

#include <cstdint>
#include <string>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/preferences.h"
#include "platform/wrapping.h"

EconomyManager* EconomyManager::instance = nullptr;

// The counters have no bound: sums wrap round, with no undefined behaviour.
using platform::WrapAdd;
using platform::WrapSub;

EconomyManager::~EconomyManager() {
  // Only the current holder clears the pointer: if another manager has awoken since, destroying
  // this one must leave that one reachable.
  if (instance == this) instance = nullptr;
}

void EconomyManager::Awake() {
  instance = this;
  _highScore = Read(save_keys::kHighScore);
  _totalGems = Read(save_keys::kTotalGems);
  _totalMiles = Read(save_keys::kTotalMiles);
  _level = Read(save_keys::kLevel);
  // The game never stores a level below 1; a damaged file may hold one.
  if (_level < 1) {
    engine().prefs().WarnOnce(save_keys::kLevel.name,
                              "holds " + std::to_string(_level) + ", below 1; level 1 is played");
    // Corrected in memory only; the stored value stays as it is until AddLevel writes the next
    // level over it.
    _level = 1;
  }
  _currentLevelMiles = Read(save_keys::kCurrentLevelMiles);
  _scoreValue = 0;
  _gems = 0;
}

int EconomyManager::Read(const save_keys::Key& key) const {
  return engine().prefs().GetInt(key.name, key.absent);
}

void EconomyManager::Write(const save_keys::Key& key, int value) {
  engine().prefs().SetInt(key.name, value);
}

void EconomyManager::AddLevel() {
  _level = WrapAdd(_level, 1);
  // Past the largest int the rotation starts again at level 1 rather than at a negative level.
  if (_level < 1) _level = 1;
  Write(save_keys::kLevel, _level);
}

void EconomyManager::AddScore(int score) {
  _scoreValue = WrapAdd(_scoreValue, score);
  // A tie is not a new best: with a best of 50, reaching 50 stores nothing, while 51 is stored and
  // sets the flag. Every further gain above the best is written again at once.
  if (_scoreValue > _highScore) {
    _highScore = _scoreValue;
    _hasNewBest = true;
    SetBestScore();
  }
}

void EconomyManager::SetBestScore() {
  Write(save_keys::kHighScore, _highScore);
}

void EconomyManager::AddGems(int gems) {
  _gems = WrapAdd(_gems, gems);
}

void EconomyManager::AddToTotalGems(int gems) {
  _totalGems = WrapAdd(_totalGems, gems);
  Write(save_keys::kTotalGems, _totalGems);
}

void EconomyManager::RemoveFromtotalGems(int gems) {
  // The total may go below zero: taking 8 from 5 stores -3, so a caller that needs enough gems
  // must compare before calling.
  _totalGems = WrapSub(_totalGems, gems);
  Write(save_keys::kTotalGems, _totalGems);
}

void EconomyManager::AddMiles(int miles) {
  _miles = WrapAdd(_miles, miles);
}

void EconomyManager::AddToTotalMiles(int miles) {
  _totalMiles = WrapAdd(_totalMiles, miles);
  Write(save_keys::kTotalMiles, _totalMiles);
}

void EconomyManager::AddCurrentLevelMiles(int miles) {
  _currentLevelMiles = WrapAdd(_currentLevelMiles, miles);
  Write(save_keys::kCurrentLevelMiles, _currentLevelMiles);
}

void EconomyManager::ResetCurrentLevelMiles() {
  _currentLevelMiles = 0;
  Write(save_keys::kCurrentLevelMiles, _currentLevelMiles);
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
