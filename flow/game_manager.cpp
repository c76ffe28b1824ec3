#include "flow/game_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "flow/economy_manager.h"
#include "modes/bomb_game.h"
#include "modes/firework_game.h"
#include "modes/lines_game.h"
#include "modes/score_game.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/preferences.h"
#include "screens/canvas.h"
#include "screens/game.h"
#include "screens/game_over.h"
#include "screens/level_complete.h"
#include "screens/main_menu.h"
#include "screens/options.h"

namespace {

int Saturate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

Options PlayOptions(int level, int challengeValue) {
  Options options;
  options.Set("level", std::to_string(level));
  options.Set("challengeValue", std::to_string(challengeValue));
  return options;
}

}  // namespace

int GameManager::LinesValue(int level) {
  return Saturate(std::int64_t{level} / 4 + 3);
}

int GameManager::ScoreValue(int level) {
  return Saturate((std::int64_t{level} / 4) * 20 + 50);
}

int GameManager::FireworksValue(int level) {
  return Saturate(std::int64_t{level} / 10 + 1);
}

int GameManager::BombsValue(int level) {
  return Saturate(std::min<std::int64_t>(7, std::int64_t{level} / 4 + 2));
}

std::vector<GameManager::ModeEntry> GameManager::Modes() const {
  return {{"Lines", LinesValue, linesGame},
          {"Score", ScoreValue, scoreGame},
          {"Fireworks", FireworksValue, fireworkGame},
          {"Bombs", BombsValue, bombGame}};
}

std::optional<GameManager::ModeEntry> GameManager::Mode(std::string_view name) const {
  for (const ModeEntry& entry : Modes())
    if (entry.name == name) return entry;
  return std::nullopt;
}

std::string GameManager::GetCurrentMode(int level) const {
  const std::vector<ModeEntry> table = Modes();
  const auto count = static_cast<std::int64_t>(table.size());
  std::int64_t index = (std::int64_t{level} - 1) % count;
  if (index < 0) index += count;
  return std::string(table[static_cast<std::size_t>(index)].name);
}

Board* GameManager::CurrentBoard() const {
  std::optional<ModeEntry> entry = Mode(currentMode);
  return entry && entry->mode ? entry->mode.board() : nullptr;
}

EconomyManager* GameManager::Economy() const {
  if (!EconomyManager::instance)
    engine().debug().Log("GameManager: no EconomyManager in the scene; progress is not kept");
  return EconomyManager::instance;
}

void GameManager::Start() {
  EconomyManager* economy = Economy();
  level = economy ? economy->GetLevel() : 1;
  currentMode = GetCurrentMode(level);
  if (canvasObject) canvas = canvasObject->GetComponent<Canvases::Canvas>();
  if (!canvas) {
    engine().debug().Log("GameManager: no Canvases::Canvas on the canvas object; nothing to show");
    return;
  }
  if (!audioMixer) audioMixer = &engine().audio().mixer();

  auto life = platform::LifeOf(*this);
  Canvases::MainMenu* menu = canvas->mainMenu.get();
  if (menu) menu->OnStartClicked.AddListener(life, [this] { OnStartClicked(); });
  if (auto* lost = canvas->gameOver.get())
    lost->OnContinueButtonClicked.AddListener(life, [this] { Retry(); });
  if (auto* hud = canvas->game.get())
    hud->OnDeactivated.AddListener(life, [this] { OnGameDeactivated(); });
  if (auto* won = canvas->levelComplete.get())
    won->OnContinueButtonClicked.AddListener(life, [this] { NextLevel(); });
  for (const ModeEntry& entry : Modes()) {
    if (!entry.mode) continue;
    entry.mode.OnGameOver().AddListener(life, [this] { OnGameOver(); });
    entry.mode.OnGameComplete().AddListener(life, [this] { OnGameComplete(); });
  }
  if (!menu) {
    engine().debug().Log("GameManager: the screen set has no main menu");
    return;
  }
  menu->AudioOff.AddListener(life, [this] { AudioOff(); });
  menu->AudioOn.AddListener(life, [this] { AudioOn(); });
  menu->MusicOff.AddListener(life, [this] { MusicOff(); });
  menu->MusicOn.AddListener(life, [this] { MusicOn(); });

  // The listeners above apply each switch to the mixer and write it back at once.
  const platform::Preferences& prefs = engine().prefs();
  menu->SetAudio(prefs.GetInt(save_keys::kVolume.name, save_keys::kVolume.absent) == 1);
  menu->SetMusic(prefs.GetInt(save_keys::kMusic.name, save_keys::kMusic.absent) == 1);
  MainMenu();
}

void GameManager::MainMenu() {
  if (Canvases::MainMenu* menu = canvas ? canvas->mainMenu.get() : nullptr) {
    Options options;
    options.Set("level", std::to_string(level));
    menu->Render(options);
  }
}

void GameManager::OnStartClicked() {
  EconomyManager* economy = Economy();
  level = economy ? economy->GetLevel() : level;
  currentMode = GetCurrentMode(level);
  isLevelComplete = false;
  StartMode(currentMode);
}

void GameManager::StartMode(std::string_view name) {
  std::optional<ModeEntry> entry = Mode(name);
  if (entry && entry->mode && canvas)
    entry->mode.Play(PlayOptions(level, entry->goal(level)), *canvas);
}

void GameManager::StartLinesGame() {
  StartMode("Lines");
}

void GameManager::StartScoreGame() {
  StartMode("Score");
}

void GameManager::StartfireworkGame() {
  StartMode("Fireworks");
}

void GameManager::StartBombGame() {
  StartMode("Bombs");
}

void GameManager::OnGameOver() {
  OnGameDeactivated();
}

void GameManager::OnGameComplete() {
  // Stored at once, so leaving the game on the level-complete screen keeps the new level.
  if (EconomyManager* economy = Economy()) economy->AddLevel();
  isLevelComplete = true;
  OnGameDeactivated();
}

void GameManager::OnGameDeactivated() {
  ShowResult(currentMode);
}

void GameManager::LinesGameDeactivated() {
  ShowResult("Lines");
}

void GameManager::ScoreGameDeactivated() {
  ShowResult("Score");
}

void GameManager::fireworkGameDeactivated() {
  ShowResult("Fireworks");
}

void GameManager::bombGameDeactivated() {
  ShowResult("Bombs");
}

void GameManager::ShowResult(std::string_view name) {
  std::optional<ModeEntry> entry = Mode(name);
  if (!entry || !entry->mode || !canvas) return;
  Options options;
  options.Set("Score", std::to_string(entry->mode.GetScore()));
  if (isLevelComplete) {
    if (auto* won = canvas->levelComplete.get()) won->Render(options);
  } else {
    if (auto* lost = canvas->gameOver.get()) lost->Render(options);
  }
}

void GameManager::EndCurrentGame() {
  std::optional<ModeEntry> entry = Mode(currentMode);
  if (entry && entry->mode) entry->mode.GameEnd();
}

void GameManager::Retry() {
  EndCurrentGame();
  if (EconomyManager* economy = Economy()) economy->ResetScore();
  isLevelComplete = false;
  OnStartClicked();
}

void GameManager::NextLevel() {
  EndCurrentGame();
  OnStartClicked();
}

void GameManager::Home() {
  platform::SceneManager& scenes = engine().scenes();
  scenes.LoadScene(scenes.activeSceneName());
}

void GameManager::SetSwitch(std::string_view parameter, const save_keys::Key& key, bool on) {
  if (audioMixer) audioMixer->SetFloat(parameter, on ? 0.0f : -80.0f);
  engine().prefs().SetInt(key.name, on ? 1 : 0);
}

void GameManager::AudioOff() {
  SetSwitch("FXVolume", save_keys::kVolume, false);
}

void GameManager::AudioOn() {
  SetSwitch("FXVolume", save_keys::kVolume, true);
}

void GameManager::MusicOff() {
  SetSwitch("MusicVolume", save_keys::kMusic, false);
}

void GameManager::MusicOn() {
  SetSwitch("MusicVolume", save_keys::kMusic, true);
}

void GameManager::Describe(platform::JsonWriter& out) const {
  out.Field("currentMode", currentMode);
  out.Field("level", level);
  out.Field("isLevelComplete", isLevelComplete);
}
