/*
 * Carries a run from its flags to its exit code, with a replay player, an autoplay and a recorder
 * around the engine as the flags ask. Prepare must come before CreateEngine, which chooses the
 * engine by whether a player exists. Each frame then passes through BeforeStep, the engine's step
 * and AfterStep, and Finish reports and saves. A replay failure is kept as text in replayError_,
 * where empty means none; it silences the player, makes Done true and sets the exit code.
 */
#include "app/run_session.h"

#include <cstdio>

#include "app/autoplay.h"
#include "app/game.h"
#include "app/recorder.h"
#include "app/replay.h"
#include "app/stop_signals.h"
#include "platform/engine.h"

namespace app {

RunSession::RunSession(const GameConfig& config) : config_(config) {}

RunSession::~RunSession() {
  // Saves without Close, which needs the engine: the caller owns that and may already have
  // destroyed it.
  if (recorder_ && !saved_) {
    std::string error;
    if (!recorder_->Save(config_.record, &error))
      std::fprintf(stderr, "blockpuzzle: %s\n", error.c_str());
  }
}

bool RunSession::Prepare(std::string* error) {
  if (config_.replay.empty()) return true;
  Recording recording;
  if (!LoadRecording(config_.replay, recording, error)) return false;
  player_ = std::make_unique<Player>(std::move(recording), config_.replay);
  return true;
}

int RunSession::replayWidth() const {
  return player_ ? player_->recording().width : 0;
}

int RunSession::replayHeight() const {
  return player_ ? player_->recording().height : 0;
}

std::unique_ptr<platform::Engine> RunSession::CreateEngine(const GameConfig& config,
                                                           int defaultWidth, int defaultHeight,
                                                           std::string* error) {
  std::unique_ptr<platform::Engine> engine =
      player_ ? CreateReplayGame(player_->recording(), error)
              : CreateGame(config, defaultWidth, defaultHeight, error);
  if (!engine) return engine;
  // Only a plain pointer is kept; ownership goes to the caller with the return value.
  engine_ = engine.get();
  if (config.autoplay) autoplay_ = std::make_unique<Autoplay>(config.levels);
  if (!config.record.empty()) recorder_ = std::make_unique<Recorder>(*engine, config.dt);
  return engine;
}

void RunSession::Clicked(std::string path) {
  if (recorder_) recorder_->Clicked(std::move(path));
}

float RunSession::StepFrame(float dt) {
  const float ran = BeforeStep(dt);
  if (engine_) engine_->Step(ran);
  AfterStep();
  return ran;
}

float RunSession::BeforeStep(float dt) {
  if (!engine_) return dt;
  if (player_ && replayError_.empty()) {
    // An empty replayError_ means no failure, so a failure that came without a message gets one
    // here.
    if (!player_->BeforeStep(*engine_, dt, &replayError_) && replayError_.empty())
      replayError_ = "the replay no longer follows the recording";
  }
  if (autoplay_) autoplay_->BeforeStep(*engine_);
  // Comes after the player, which may have changed dt, and after the autoplay, so the recorder is
  // given the frame time the frame really runs with.
  if (recorder_) recorder_->BeforeStep(*engine_, dt);
  return dt;
}

void RunSession::AfterStep() {
  if (!engine_) return;
  // The checks first: they see the state the frame left, before the autoplay acts on it.
  if (player_ && replayError_.empty()) player_->AfterStep(*engine_, &replayError_);
  if (recorder_) recorder_->AfterStep(*engine_);
  if (autoplay_) autoplay_->AfterStep(*engine_);
}

bool RunSession::Done() const {
  // Without an engine the run counts as over, so a loop on Done does not start.
  if (!engine_ || StopSignal() != 0) return true;
  if (player_ && (!replayError_.empty() || player_->Done(*engine_))) return true;
  return autoplay_ && autoplay_->finished();
}

int RunSession::Finish() {
  int code = 0;
  if (engine_ && autoplay_) {
    std::printf("%s\n", autoplay_->Summary(*engine_).c_str());
    std::fflush(stdout);
    if (!autoplay_->stuck().empty()) code = 1;
  }
  if (!replayError_.empty()) {
    std::fprintf(stderr, "%s\n", replayError_.c_str());
    code = 1;
  }
  if (recorder_ && !saved_) {
    // Set before the attempt, so that the destructor does not try again after a failed save.
    saved_ = true;
    if (engine_) recorder_->Close(*engine_);
    std::string error;
    if (!recorder_->Save(config_.record, &error)) {
      std::fprintf(stderr, "blockpuzzle: %s\n", error.c_str());
      code = 1;
    }
  }
  // A stop signal comes last because its code replaces a 1 set above.
  if (const int signal = StopSignal(); signal != 0) code = StopExitCode(signal);
  return code;
}

}  // namespace app
