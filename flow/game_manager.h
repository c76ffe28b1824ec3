// The top of the game's flow. At start it reads the saved level, picks that level's challenge from
// the rotation "Lines", "Score", "Fireworks", "Bombs" (its table of modes), hooks the screens and
// the modes, applies the saved sound and music switches and shows the main menu. Start plays the
// level's mode with a goal that grows with the level; the end of a game shows the level-complete
// or the game-over screen, whose Continue plays the next level or the same one again.
//
// The game in progress is kept at every settled moment of play (beside the preferences, see
// game_in_progress.h) and removed when the level is completed or lost; Start resumes a kept game
// of the stored level instead of starting the level afresh.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "flow/game_in_progress.h"
#include "flow/saved_game.h"
#include "modes/mode_ref.h"
#include "platform/audio.h"
#include "platform/component.h"
#include "platform/life.h"
#include "platform/scene_object.h"

class Board;
class LinesGame;
class ScoreGame;
class FireworkGame;
class BombGame;
class EconomyManager;
namespace save_keys {
struct Key;
}

namespace Canvases {
class Canvas;
}

class GameManager : public platform::Component {
 public:
  // Set in scene data.
  LinesGame* linesGame = nullptr;
  ScoreGame* scoreGame = nullptr;
  FireworkGame* fireworkGame = nullptr;
  BombGame* bombGame = nullptr;
  // The mixer whose "FXVolume" and "MusicVolume" the sound switches set; the engine's own mixer
  // when scene data leaves it empty.
  platform::AudioMixer* audioMixer = nullptr;
  // The object that carries the Canvases::Canvas.
  platform::SceneObject* canvasObject = nullptr;
  // The pieces the tray can hold, by name: what a kept game may name. Set in scene data; without
  // them no game is kept.
  game_in_progress::Pieces pieceTemplates;
  // Raised at start when a game in progress is kept for the stored level, so Start goes on with
  // it; scene data shows so on the main menu.
  platform::Event<> OnGameInProgress;

  // The challenge value of each mode at a level (integer division); saturates instead of
  // overflowing for levels no player reaches.
  static int LinesValue(int level);
  static int ScoreValue(int level);
  static int FireworksValue(int level);
  static int BombsValue(int level);

  // One challenge of the rotation: its name, its goal at a level, and the mode that plays it.
  struct ModeEntry {
    std::string_view name;
    int (*goal)(int level);
    modes::ModeRef mode;
  };
  // The challenges in the order of the rotation. The rotation, the start of a game, the hooks on
  // the modes and the result screens all follow from this one table; a mode that scene data
  // leaves empty starts nothing.
  std::vector<ModeEntry> Modes() const;
  // The name at (level - 1) mod the number of modes, the remainder taken as non-negative.
  std::string GetCurrentMode(int level) const;
  // The board of the current mode's game: the one in play, or the one just ended until Continue;
  // none on the menu.
  Board* CurrentBoard() const;

  // The operations of the rotation by name; each is the table's row of that mode.
  void StartLinesGame();
  void StartScoreGame();
  void StartfireworkGame();
  void StartBombGame();
  void OnGameOver();
  void OnGameComplete();
  // Shows the result of the current game: level-complete when it was won, else game-over.
  void OnGameDeactivated();
  void LinesGameDeactivated();
  void ScoreGameDeactivated();
  void fireworkGameDeactivated();
  void bombGameDeactivated();
  // Continue on the game-over screen: the same level again, with a running score of 0.
  void Retry();
  // Continue on the level-complete screen: the level stored at completion.
  void NextLevel();
  // Loads the active scene again, back to the main menu with everything created anew.
  void Home();

  // A kept game that Start will resume.
  bool hasGameInProgress() const { return keptGame.has_value(); }
  // The game in play as it would be kept now; none between games and while a dropped piece is
  // still being placed.
  std::optional<SavedGame> GameInPlay() const;
  const std::string& currentModeName() const { return currentMode; }
  int currentLevel() const { return level; }
  bool levelComplete() const { return isLevelComplete; }

  std::string_view Kind() const override { return "GameManager"; }
  void Describe(platform::JsonWriter& out) const override;

 protected:
  void Start() override;

 private:
  void MainMenu();
  void OnStartClicked();
  // Each sets the mixer parameter first and then writes the switch back to the preferences.
  void AudioOff();
  void AudioOn();
  void MusicOff();
  void MusicOn();
  void SetSwitch(std::string_view parameter, const save_keys::Key& key, bool on);
  std::optional<ModeEntry> Mode(std::string_view name) const;
  // Plays the named mode with the goal of the current level.
  void StartMode(std::string_view name);
  // Renders the result screen with the score of the named mode's game.
  void ShowResult(std::string_view name);
  void EndCurrentGame();
  EconomyManager* Economy() const;
  // The game in progress: the rules a kept game must fit, resuming one, keeping the game in play
  // at a settled moment, and removing it when the game ends.
  SavedGameRules KeptGameRules() const;
  void ResumeKeptGame(const ModeEntry& entry, const SavedGame& game);
  void KeepGame();
  void ForgetGame();

  std::string currentMode;
  platform::Ref<Canvases::Canvas> canvas;
  bool isLevelComplete = false;
  int level = 0;
  std::optional<SavedGame> keptGame;
  // A failed write of the game in progress is reported once.
  bool keepFailed = false;
};
