/*
 * Loads a recording, builds the engine it runs on and feeds that engine the recorded input.
 * LoadRecording parses the file, CreateReplayGame sets the engine up from the header values, and a
 * Player then brackets each engine step with BeforeStep and AfterStep. Both read the engine's own
 * frame counter and move a cursor forward through a list in frame order, so a Player serves a
 * single pass over one engine.
 */
#include "app/replay.h"

#include "app/input_file.h"
#include "app/state_digest.h"
#include "flow/game_in_progress.h"
#include "platform/engine.h"
#include "platform/press.h"
#include "platform/quote.h"
#include "scenes/registry.h"

namespace app {

using platform::Quote;

bool LoadRecording(const std::string& path, Recording& out, std::string* error) {
  std::string text;
  if (!ReadInputFile(path, "recording", text, error)) return false;
  ParsedRecording parsed = ParseRecording(text);
  if (parsed.error) {
    if (error) *error = FormatRecordingError(path, *parsed.error);
    return false;
  }
  // Assigned only after a clean parse, so a failed load leaves the caller's recording as it was.
  out = std::move(parsed.recording);
  return true;
}

std::unique_ptr<platform::Engine> CreateReplayGame(const Recording& recording, std::string* error) {
  // As CreateGame builds it, but the save lives in memory and starts from the recorded values.
  platform::EngineConfig ec;
  ec.screenWidth = recording.width;
  ec.screenHeight = recording.height;
  ec.seed = recording.seed;
  ec.prefsPath.clear();
  auto engine = std::make_unique<platform::Engine>(ec);
  // The save values and the game in progress go in before the scene loads, so that a scene reading
  // them while it loads finds the recorded ones.
  for (const auto& [key, value] : recording.prefs) engine->prefs().SetInt(key, value);
  if (recording.gameInProgress)
    engine->files().Write(game_in_progress::kFile, *recording.gameInProgress);
  scenes::RegisterAll(engine->scenes());
  if (!engine->LoadSceneNow(recording.scene)) {
    if (error) *error = "the recording's scene " + Quote(recording.scene) + " is not in this build";
    return nullptr;
  }
  return engine;
}

Player::Player(Recording recording, std::string file)
    : recording_(std::move(recording)), file_(std::move(file)) {}

bool Player::Done(const platform::Engine& engine) const {
  // A recording of zero frames is done before any step.
  return engine.frame() >= recording_.frames;
}

bool Player::BeforeStep(platform::Engine& engine, float& dt, std::string* error) {
  // The engine counts the frames already run, so the coming one is one higher: with frame() at 11,
  // the events marked 12 are applied now.
  const std::uint64_t frame = engine.frame() + 1;
  // Reset on every call, so a Dt event holds for its own frame only: after "31 dt 0.021", frame 32
  // is back at the header's frame time.
  dt = recording_.dt;
  const auto& events = recording_.events;
  bool ok = true;
  while (next_ < events.size() && events[next_].frame <= frame) {
    const RecordedEvent& e = events[next_++];
    switch (e.op) {
      case RecordedOp::Click:
        // The rest of the frame is still applied, so the frame runs as recorded otherwise.
        if (std::string why; !platform::ClickButton(engine, e.path, &why) && ok) {
          // Only the first failed click of a frame writes the message; later ones are still tried
          // but do not replace it.
          ok = false;
          if (error) *error = Diverged(frame, "a recorded click cannot be made: " + why);
        }
        break;
      case RecordedOp::Size:
        engine.SetScreenSize(e.width, e.height);
        break;
      case RecordedOp::Dt:
        dt = e.dt;
        break;
      default:
        ApplyToInput(e, engine.input());
        break;
    }
  }
  return ok;
}

bool Player::AfterStep(platform::Engine& engine, std::string* error) {
  const auto& checks = recording_.checks;
  while (nextCheck_ < checks.size() && checks[nextCheck_].frame < engine.frame()) ++nextCheck_;
  // A frame without a check passes, and no digest is computed for it: with checks at 300 and 600,
  // frames 301 to 599 return here.
  if (nextCheck_ >= checks.size() || checks[nextCheck_].frame != engine.frame()) return true;
  if (StateDigest(engine) == checks[nextCheck_++].digest) return true;
  if (error) *error = Diverged(engine.frame(), {});
  return false;
}

std::string Player::Diverged(std::uint64_t frame, const std::string& detail) const {
  std::string message =
      platform::PrintablePath(file_) + ": diverged at frame " + std::to_string(frame);
  if (!detail.empty()) message += ": " + detail;
  // The likeliest cause, when it holds: another build plays the same input differently.
  if (recording_.build != ThisBuild())
    message += " (the recording was made by another build of the game: build " +
               platform::Printable(recording_.build) + ", this is " + ThisBuild() + ")";
  return message;
}

}  // namespace app
