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

std::string GameManager::GetCurrentMode(int level) const {
  std::int64_t index = (std::int64_t{level} - 1) % 4;
  if (index < 0) index += 4;
  return modes[static_cast<std::size_t>(index)];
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
  auto hook = [this, &life](auto* mode) {
    if (!mode) return;
    mode->OnGameOver.AddListener(life, [this] { OnGameOver(); });
    mode->OnGameComplete.AddListener(life, [this] { OnGameComplete(); });
  };
  hook(linesGame);
  hook(scoreGame);
  hook(fireworkGame);
  hook(bombGame);
  if (!menu) {
    engine().debug().Log("GameManager: the screen set has no main menu");
    return;
  }
  menu->AudioOff.AddListener(life, [this] { AudioOff(); });
  menu->AudioOn.AddListener(life, [this] { AudioOn(); });
  menu->MusicOff.AddListener(life, [this] { MusicOff(); });
  menu->MusicOn.AddListener(life, [this] { MusicOn(); });

  // The listeners above apply each switch to the mixer and write it back at once.
  menu->SetAudio(engine().prefs().GetInt("volume", 1) == 1);
  menu->SetMusic(engine().prefs().GetInt("music", 1) == 1);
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
  if (currentMode == "Lines")
    StartLinesGame();
  else if (currentMode == "Score")
    StartScoreGame();
  else if (currentMode == "Fireworks")
    StartfireworkGame();
  else if (currentMode == "Bombs")
    StartBombGame();
}

void GameManager::StartLinesGame() {
  if (linesGame && canvas) linesGame->Play(PlayOptions(level, LinesValue(level)), *canvas);
}

void GameManager::StartScoreGame() {
  if (scoreGame && canvas) scoreGame->Play(PlayOptions(level, ScoreValue(level)), *canvas);
}

void GameManager::StartfireworkGame() {
  if (fireworkGame && canvas)
    fireworkGame->Play(PlayOptions(level, FireworksValue(level)), *canvas);
}

void GameManager::StartBombGame() {
  if (bombGame && canvas) bombGame->Play(PlayOptions(level, BombsValue(level)), *canvas);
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
  if (currentMode == "Lines")
    LinesGameDeactivated();
  else if (currentMode == "Score")
    ScoreGameDeactivated();
  else if (currentMode == "Fireworks")
    fireworkGameDeactivated();
  else if (currentMode == "Bombs")
    bombGameDeactivated();
}

void GameManager::LinesGameDeactivated() {
  if (linesGame) ShowResult(linesGame->GetScore());
}

void GameManager::ScoreGameDeactivated() {
  if (scoreGame) ShowResult(scoreGame->GetScore());
}

void GameManager::fireworkGameDeactivated() {
  if (fireworkGame) ShowResult(fireworkGame->GetScore());
}

void GameManager::bombGameDeactivated() {
  if (bombGame) ShowResult(bombGame->GetScore());
}

void GameManager::ShowResult(int score) {
  if (!canvas) return;
  Options options;
  options.Set("Score", std::to_string(score));
  if (isLevelComplete) {
    if (auto* won = canvas->levelComplete.get()) won->Render(options);
  } else {
    if (auto* lost = canvas->gameOver.get()) lost->Render(options);
  }
}

void GameManager::EndCurrentGame() {
  if (currentMode == "Lines") {
    if (linesGame) linesGame->GameEnd();
  } else if (currentMode == "Score") {
    if (scoreGame) scoreGame->GameEnd();
  } else if (currentMode == "Fireworks") {
    if (fireworkGame) fireworkGame->GameEnd();
  } else if (currentMode == "Bombs") {
    if (bombGame) bombGame->GameEnd();
  }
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

void GameManager::SetSwitch(std::string_view parameter, std::string_view key, bool on) {
  if (audioMixer) audioMixer->SetFloat(parameter, on ? 0.0f : -80.0f);
  engine().prefs().SetInt(key, on ? 1 : 0);
}

void GameManager::AudioOff() {
  SetSwitch("FXVolume", "volume", false);
}

void GameManager::AudioOn() {
  SetSwitch("FXVolume", "volume", true);
}

void GameManager::MusicOff() {
  SetSwitch("MusicVolume", "music", false);
}

void GameManager::MusicOn() {
  SetSwitch("MusicVolume", "music", true);
}

void GameManager::Describe(platform::JsonWriter& out) const {
  out.Field("currentMode", currentMode);
  out.Field("level", level);
  out.Field("isLevelComplete", isLevelComplete);
}
