/*
 * Runs the game as a cycle of events: Start hooks the screens and modes once, and their events
 * then lead from menu to play, to a result screen and back to play. The level and currentMode,
 * chosen together, select the table row that play, keeping and results work on. They change only
 * when a game is about to start, so the handlers for a finished game still see the level that was
 * played. A kept game is held in memory from Start until the first press of the start button, and
 * its file is rewritten or removed as play goes on.
 */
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

// Brings a 64-bit result back into int range, so a goal too large for an int becomes the largest
// int instead of wrapping to a negative one.
int Saturate(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// Shared by a fresh start and a resumed game, so both hand the mode the same options in the same
// text form.
Options PlayOptions(int level, int challengeValue) {
  Options options;
  options.Set("level", std::to_string(level));
  options.Set("challengeValue", std::to_string(challengeValue));
  return options;
}

}  // namespace

// Levels 1 to 3 give 3, levels 4 to 7 give 4, and so on.
int GameManager::LinesValue(int level) {
  return Saturate(std::int64_t{level} / 4 + 3);
}

// The division comes first, so the goal rises in steps of 20: level 7 gives 1 * 20 + 50 = 70, not
// 85. At the largest int level the sum is over ten thousand million, which Saturate cuts to the
// largest int.
int GameManager::ScoreValue(int level) {
  return Saturate((std::int64_t{level} / 4) * 20 + 50);
}

// Levels 1 to 9 give 1; level 10 is the first to give 2.
int GameManager::FireworksValue(int level) {
  return Saturate(std::int64_t{level} / 10 + 1);
}

// Starts at 2 and stops growing at level 20, where 20 / 4 + 2 reaches the cap of 7.
int GameManager::BombsValue(int level) {
  return Saturate(std::min<std::int64_t>(7, std::int64_t{level} / 4 + 2));
}

// Built anew on each call, so it reflects the mode pointers as they are now. Reordering the rows
// changes which mode a stored level plays, and the names must stay equal to the literals passed to
// StartMode and ShowResult.
std::vector<GameManager::ModeEntry> GameManager::Modes() const {
  return {{"Lines", LinesValue, linesGame},
          {"Score", ScoreValue, scoreGame},
          {"Fireworks", FireworksValue, fireworkGame},
          {"Bombs", BombsValue, bombGame}};
}

// Returns a copy because the table it searches is a temporary; the name inside it views a string
// literal and so stays valid.
std::optional<GameManager::ModeEntry> GameManager::Mode(std::string_view name) const {
  for (const ModeEntry& entry : Modes())
    if (entry.name == name) return entry;
  return std::nullopt;
}

std::string GameManager::GetCurrentMode(int level) const {
  const std::vector<ModeEntry> table = Modes();
  const auto count = static_cast<std::int64_t>(table.size());
  // Level 6 gives 5 % 4 = 1, "Score". Level 0 gives -1, which the next line lifts to 3, "Bombs".
  // Subtracting in 64 bits keeps even the smallest int from overflowing.
  std::int64_t index = (std::int64_t{level} - 1) % count;
  if (index < 0) index += count;
  return std::string(table[static_cast<std::size_t>(index)].name);
}

Board* GameManager::CurrentBoard() const {
  std::optional<ModeEntry> entry = Mode(currentMode);
  return entry && entry->mode ? entry->mode.board() : nullptr;
}

// May return null, so callers check the result. The message is logged on each call made while the
// instance is absent.
EconomyManager* GameManager::Economy() const {
  if (!EconomyManager::instance)
    engine().debug().Log("GameManager: no EconomyManager in the scene; progress is not kept");
  return EconomyManager::instance;
}

void GameManager::Start() {
  EconomyManager* economy = Economy();
  // Set before anything else because the menu's options and the rules for the kept game are both
  // built from these two members.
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
  // Hooks each mode present, not just the current one, so moving to another mode needs no new
  // hooks. The handlers are not told which mode raised the event; they act on currentMode.
  for (const ModeEntry& entry : Modes()) {
    if (!entry.mode) continue;
    entry.mode.OnGameOver().AddListener(life, [this] { OnGameOver(); });
    entry.mode.OnGameComplete().AddListener(life, [this] { OnGameComplete(); });
    entry.mode.OnGameSettled().AddListener(life, [this] { KeepGame(); });
  }
  // Tested only after the modes and other screens are hooked. Returning here also skips loading a
  // kept game.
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
  // Only a stored 1 means on; any other number reads as off.
  menu->SetAudio(prefs.GetInt(save_keys::kVolume.name, save_keys::kVolume.absent) == 1);
  menu->SetMusic(prefs.GetInt(save_keys::kMusic.name, save_keys::kMusic.absent) == 1);
  MainMenu();
  // Without piece templates no name could be turned back into a piece, so the file is not even
  // read.
  if (!pieceTemplates.empty()) keptGame = game_in_progress::Load(engine(), KeptGameRules());
  if (keptGame) OnGameInProgress.Invoke();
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
  // A kept game is offered to one start only; if its level or mode does not match, it is dropped.
  // The reset is needed because a moved-from optional still counts as holding a value, and
  // hasGameInProgress would stay true.
  std::optional<SavedGame> kept = std::move(keptGame);
  keptGame.reset();
  std::optional<ModeEntry> entry = Mode(currentMode);
  if (kept && entry && kept->level == level && kept->mode == entry->name)
    ResumeKeptGame(*entry, *kept);
  else
    StartMode(currentMode);
}

SavedGameRules GameManager::KeptGameRules() const {
  SavedGameRules rules;
  rules.level = level;
  std::optional<ModeEntry> entry = Mode(currentMode);
  rules.mode = entry ? entry->name : std::string_view();
  rules.goal = entry ? entry->goal(level) : 0;
  // The check captures `this`, so the rules must not outlive this manager.
  rules.knownPiece = [this](std::string_view name) {
    for (const auto& piece : pieceTemplates)
      if (piece.first == name) return true;
    return false;
  };
  return rules;
}

void GameManager::ResumeKeptGame(const ModeEntry& entry, const SavedGame& game) {
  if (!entry.mode || !canvas) return;
  // The running score of the run of levels goes on from where it stood.
  if (EconomyManager* economy = Economy()) {
    // Reset first, because AddScore adds: a kept 120 must give 120, not 120 on top of an earlier
    // score. AddScore also stores a new best if the kept score exceeds it.
    economy->ResetScore();
    economy->AddScore(game.runningScore);
  }
  // The board filler holds `game` by reference, and that object lives in OnStartClicked only until
  // this call returns, so the mode has to run it within Resume.
  modes::Progress progress{game.done, game.score, game.pieces, [this, &game](Board& board) {
                             game_in_progress::RestoreBoard(board, game, pieceTemplates);
                           }};
  entry.mode.Resume(PlayOptions(level, entry.goal(level)), *canvas, progress);
}

std::optional<SavedGame> GameManager::GameInPlay() const {
  std::optional<ModeEntry> entry = Mode(currentMode);
  Board* board = entry && entry->mode ? entry->mode.board() : nullptr;
  SavedGame game;
  if (!board || !game_in_progress::CaptureBoard(*board, game)) return std::nullopt;
  // A non-null board implies that `entry` holds a row with a mode, so it is used unchecked from
  // here on. The goal is computed from the level just as KeptGameRules does, so the two agree when
  // the file is read again.
  game.level = level;
  game.mode = std::string(entry->name);
  game.goal = entry->goal(level);
  modes::Progress progress = entry->mode.GetProgress();
  game.done = progress.done;
  game.score = progress.score;
  game.pieces = progress.pieces;
  // Reads the instance directly instead of through Economy(), which would log a missing manager at
  // each settled moment.
  game.runningScore = EconomyManager::instance ? EconomyManager::instance->GetScore() : 0;
  return game;
}

void GameManager::KeepGame() {
  if (pieceTemplates.empty() || engine().files().readOnly()) return;
  std::optional<SavedGame> game = GameInPlay();
  // An unsettled board writes nothing, so the file from the previous settled moment stays in
  // place.
  if (!game) return;
  std::string error;
  // Save stands first in the condition, so writing is tried again each time; keepFailed silences
  // only the repeated message.
  if (!game_in_progress::Save(engine(), *game, &error) && !keepFailed) {
    keepFailed = true;
    engine().debug().Log("GameManager: the game in progress cannot be kept in " +
                         engine().files().PathOf(game_in_progress::kFile) + " (" + error + ")");
  }
}

void GameManager::ForgetGame() {
  // Cleared even when files are read-only, so a finished game cannot be resumed from memory.
  keptGame.reset();
  if (engine().files().readOnly()) return;
  std::string error;
  if (!game_in_progress::Remove(engine(), &error))
    engine().debug().Log("GameManager: the finished game cannot be removed from " +
                         engine().files().PathOf(game_in_progress::kFile) + " (" + error + ")");
}

void GameManager::StartMode(std::string_view name) {
  // The goal follows the current level, whatever the name: StartBombGame at level 8 plays for 8 /
  // 4 + 2 = 4 bombs.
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
  ForgetGame();
  OnGameDeactivated();
}

void GameManager::OnGameComplete() {
  // Removed before the level is stored, so no crash in between leaves a kept game of the old
  // level. Stored at once, so leaving the game on the level-complete screen keeps the new level.
  ForgetGame();
  // Only the stored level advances; the member `level` stays until the next start. After level 4
  // the store holds 5, while currentMode is still "Bombs", the mode whose score is shown next.
  if (EconomyManager* economy = Economy()) economy->AddLevel();
  // Must be set before the result is shown, since ShowResult picks the screen by it.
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
  // The score is read from the mode while its game still exists; EndCurrentGame runs only on
  // Continue.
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
  // Comes before OnStartClicked, which may change currentMode and would leave the finished game's
  // mode without its GameEnd.
  EndCurrentGame();
  if (EconomyManager* economy = Economy()) economy->ResetScore();
  isLevelComplete = false;
  OnStartClicked();
}

// Unlike Retry, leaves the running score alone, so a run that stands at 80 goes on from 80 in the
// next level.
void GameManager::NextLevel() {
  EndCurrentGame();
  OnStartClicked();
}

// Does not remove the kept file, so Start in the reloaded scene can find the game as of its last
// settled moment.
void GameManager::Home() {
  platform::SceneManager& scenes = engine().scenes();
  scenes.LoadScene(scenes.activeSceneName());
}

// Writes the preference even when there is no mixer. On is stored as 1, the value Start compares
// with.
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
