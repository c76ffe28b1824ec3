// A reference to any challenge mode through the operations the game manager uses (Play, Resume,
// GameEnd, GetScore, GetProgress, the board, OnGameOver, OnGameComplete, OnGameSettled). The modes
// share these names but no base type, so the reference binds them once per mode type, the way a
// function reference binds a call. It does not own the mode; an empty reference (made from a null
// mode) must not be used.
#pragma once

#include "modes/mode_common.h"
#include "platform/event.h"
#include "platform/life.h"
#include "screens/options.h"

class Board;

namespace Canvases {
class Canvas;
}

namespace modes {

class ModeRef {
 public:
  ModeRef() = default;
  template <class Mode>
  ModeRef(Mode* mode) : mode_(mode), ops_(mode ? &kOps<Mode> : nullptr) {}

  explicit operator bool() const { return mode_ != nullptr; }

  void Play(const Options& options, Canvases::Canvas& canvas) const {
    ops_->play(mode_, options, canvas);
  }
  void Resume(const Options& options, Canvases::Canvas& canvas, const Progress& progress) const {
    ops_->resume(mode_, options, canvas, progress);
  }
  void GameEnd() const { ops_->gameEnd(mode_); }
  int GetScore() const { return ops_->getScore(mode_); }
  Progress GetProgress() const { return ops_->getProgress(mode_); }
  // The board of the mode's current game; none between games.
  Board* board() const { return ops_->board(mode_); }
  platform::Event<>& OnGameOver() const { return ops_->onGameOver(mode_); }
  platform::Event<>& OnGameComplete() const { return ops_->onGameComplete(mode_); }
  platform::Event<>& OnGameSettled() const { return ops_->onGameSettled(mode_); }

 private:
  struct Ops {
    void (*play)(void*, const Options&, Canvases::Canvas&);
    void (*resume)(void*, const Options&, Canvases::Canvas&, const Progress&);
    void (*gameEnd)(void*);
    int (*getScore)(const void*);
    Progress (*getProgress)(const void*);
    Board* (*board)(const void*);
    platform::Event<>& (*onGameOver)(void*);
    platform::Event<>& (*onGameComplete)(void*);
    platform::Event<>& (*onGameSettled)(void*);
  };

  template <class Mode>
  static constexpr Ops kOps{
      [](void* m, const Options& o, Canvases::Canvas& c) { static_cast<Mode*>(m)->Play(o, c); },
      [](void* m, const Options& o, Canvases::Canvas& c, const Progress& p) {
        static_cast<Mode*>(m)->Resume(o, c, p);
      },
      [](void* m) { static_cast<Mode*>(m)->GameEnd(); },
      [](const void* m) { return static_cast<const Mode*>(m)->GetScore(); },
      [](const void* m) { return static_cast<const Mode*>(m)->GetProgress(); },
      [](const void* m) { return static_cast<const Mode*>(m)->board.get(); },
      [](void* m) -> platform::Event<>& { return static_cast<Mode*>(m)->OnGameOver; },
      [](void* m) -> platform::Event<>& { return static_cast<Mode*>(m)->OnGameComplete; },
      [](void* m) -> platform::Event<>& { return static_cast<Mode*>(m)->OnGameSettled; },
  };

  void* mode_ = nullptr;
  const Ops* ops_ = nullptr;
};

}  // namespace modes
