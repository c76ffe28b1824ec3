/*
 * Captures a run's input frame by frame, plays it back into a fresh engine, and ties both to the
 * run loop. The recorder turns the engine's input state into events and applies the pointer and
 * touch ones to a shadow input, so it knows what a replay will hold. The player hands events back
 * just before the frame they belong to. The session calls for Prepare, CreateEngine, then
 * BeforeStep and AfterStep around each frame until Done, and Finish last. Recorder and player both
 * number the coming frame as engine.frame() + 1, which keeps the two aligned.
 */
#include "app/recording.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>

#include "app/autoplay.h"
#include "app/cli.h"
#include "app/dump.h"
#include "app/game.h"
#include "app/input_file.h"
#include "platform/engine.h"
#include "platform/file_io.h"
#include "platform/press.h"
#include "platform/quote.h"
#include "scenes/registry.h"

namespace app {

using platform::PrintablePath;
using platform::Quote;

namespace {

// Compares bits, not values: 0.0f and -0.0f differ, and a NaN matches a NaN with the same bits.
// Plain == would decide both cases the other way.
bool SameFloat(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// What a frame's input looks like to the game. The touch's fields count only while it is down.
struct InputState {
  // down and up are edges within this frame while held is the lasting state, so a quick click can
  // set both edges and leave held false.
  bool down = false, up = false, held = false;
  platform::Vec2 pointer;
  bool touching = false;
  platform::Vec2 touch;
  platform::TouchPhase phase = platform::TouchPhase::Began;

  // Samples button 0 and touch 0 only, so the comparison and the recording cover just these.
  static InputState Of(const platform::Input& in) {
    InputState s;
    s.down = in.GetMouseButtonDown(0);
    s.up = in.GetMouseButtonUp(0);
    s.held = in.GetMouseButton(0);
    s.pointer = {in.mousePosition().x, in.mousePosition().y};
    s.touching = in.touchCount() > 0;
    if (s.touching) {
      const platform::Touch t = in.GetTouch(0);
      s.touch = t.position;
      s.phase = t.phase;
    }
    return s;
  }
  friend bool operator==(const InputState& a, const InputState& b) {
    auto same = [](platform::Vec2 p, platform::Vec2 q) {
      return SameFloat(p.x, q.x) && SameFloat(p.y, q.y);
    };
    if (a.down != b.down || a.up != b.up || a.held != b.held || !same(a.pointer, b.pointer))
      return false;
    if (a.touching != b.touching) return false;
    // With no touch on either side, the position and phase are just defaults and must not decide
    // the result.
    return !a.touching || (same(a.touch, b.touch) && a.phase == b.phase);
  }
};

// Shared by the recorder's shadow and the player's engine, so both inputs go through the same
// calls. Click, Size and Dt do nothing here, because they act on the engine or the frame time and
// the player handles them itself.
void Apply(const RecordedEvent& e, platform::Input& in) {
  switch (e.op) {
    case RecordedOp::Down:
      in.PointerDown(e.point);
      break;
    case RecordedOp::Move:
      in.PointerMove(e.point);
      break;
    case RecordedOp::Up:
      in.PointerUp(e.point);
      break;
    case RecordedOp::Touch:
      in.TouchDown(e.point);
      break;
    case RecordedOp::TouchMove:
      in.TouchMove(e.point);
      break;
    case RecordedOp::Untouch:
      in.TouchUp();
      break;
    default:
      break;
  }
}

// Texts that cannot stand on one line of the file.
bool OneLine(std::string_view s) {
  // A '\n' would end the line early on reading, and a '\r' at its end would be stripped.
  return s.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

bool LoadRecording(const std::string& path, Recording& out, std::string* error) {
  std::string text;
  if (!ReadInputFile(path, "recording", text, error)) return false;
  ParsedRecording parsed = ParseRecording(text);
  if (parsed.error) {
    if (error) *error = FormatRecordingError(path, *parsed.error);
    return false;
  }
  // Reached only on success, so a file that cannot be read or parsed leaves `out` as it was.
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
  // The values go in before the scene loads, so anything that reads them while loading sees the
  // recorded ones.
  for (const auto& [key, value] : recording.prefs) engine->prefs().SetInt(key, value);
  scenes::RegisterAll(engine->scenes());
  if (!engine->LoadSceneNow(recording.scene)) {
    if (error) *error = "the recording's scene " + Quote(recording.scene) + " is not in this build";
    return nullptr;
  }
  return engine;
}

// --- Recorder ----------------------------------------------------------------------------------

Recorder::Recorder(platform::Engine& engine, float dt) {
  recording_.seed = engine.random().seed();
  recording_.dt = dt;
  recording_.width = engine.screenWidth();
  recording_.height = engine.screenHeight();
  recording_.scene = engine.scenes().activeSceneName();
  // A key that is empty or holds a line break has no valid "pref" line, so it is left out.
  for (const auto& [key, value] : engine.prefs().values())
    if (!key.empty() && OneLine(key)) recording_.prefs.emplace_back(key, value);
  // A starting value for a run saved before its first step; BeforeStep replaces it on every frame.
  recording_.frames = engine.frame();
  width_ = recording_.width;
  height_ = recording_.height;
}

// Keeps the click until BeforeStep can give it a frame number. A path that is empty or has a line
// break is dropped.
void Recorder::Clicked(std::string path) {
  if (OneLine(path) && !path.empty()) clicks_.push_back(std::move(path));
}

// For pointer and touch events only. Going through the shadow here is what lets BeforeStep compare
// later; clicks, sizes and frame times are pushed directly because they do not change the input.
void Recorder::Add(std::uint64_t frame, RecordedOp op, platform::Vec2 point) {
  RecordedEvent e;
  e.frame = frame;
  e.op = op;
  e.point = point;
  Apply(e, shadow_);
  recording_.events.push_back(std::move(e));
}

// Call it after the frame's input is in place and before the engine steps. Events are stored as
// clicks, size, frame time, pointer, touch, and the player applies them in that same order.
void Recorder::BeforeStep(platform::Engine& engine, float dt) {
  // engine.frame() counts the frames already run: after 11 frames, the events belong to frame 12.
  const std::uint64_t frame = engine.frame() + 1;
  for (std::string& path : clicks_) {
    RecordedEvent e;
    e.frame = frame;
    e.op = RecordedOp::Click;
    e.path = std::move(path);
    recording_.events.push_back(std::move(e));
  }
  // The strings were moved from above; without clearing, the next frame would record them again as
  // empty clicks.
  clicks_.clear();
  if (engine.screenWidth() != width_ || engine.screenHeight() != height_) {
    RecordedEvent e;
    e.frame = frame;
    e.op = RecordedOp::Size;
    e.width = engine.screenWidth();
    e.height = engine.screenHeight();
    recording_.events.push_back(e);
  }
  // Compared with the header's time, not the last frame's. If the header says 1/60 and frames 31
  // and 32 both take 0.021, each gets its own event, and frame 33 at 1/60 needs none because the
  // player resets dt every frame.
  if (!SameFloat(dt, recording_.dt)) {
    RecordedEvent e;
    e.frame = frame;
    e.op = RecordedOp::Dt;
    e.dt = dt;
    recording_.events.push_back(e);
  }

  // The events that take the replay's input from where the last frame left it to this frame's.
  const InputState want = InputState::Of(engine.input());
  const InputState was = InputState::Of(shadow_);
  if (want.down && want.up) {
    // Both edges in one frame: the order decides whether the button is still held.
    if (want.held) {
      // Held at the end means a release and then a new press; written the other way round, the
      // replay would end the frame with the button released.
      Add(frame, RecordedOp::Up, want.pointer);
      Add(frame, RecordedOp::Down, want.pointer);
    } else {
      Add(frame, RecordedOp::Down, want.pointer);
      Add(frame, RecordedOp::Up, want.pointer);
    }
  } else if (want.down) {
    // An edge carries the pointer position itself, so a separate Move is written only for frames
    // without an edge.
    Add(frame, RecordedOp::Down, want.pointer);
  } else if (want.up) {
    Add(frame, RecordedOp::Up, want.pointer);
  } else if (!SameFloat(want.pointer.x, was.pointer.x) ||
             !SameFloat(want.pointer.y, was.pointer.y)) {
    Add(frame, RecordedOp::Move, want.pointer);
  }
  if (!want.touching) {
    if (was.touching) Add(frame, RecordedOp::Untouch);
  } else if (want.phase == platform::TouchPhase::Began) {
    Add(frame, RecordedOp::Touch, want.touch);
  } else if (want.phase == platform::TouchPhase::Moved) {
    // A moving touch that the shadow does not have yet must begin first, or the replay would move
    // a touch that is not there. Phases other than Began and Moved write nothing.
    if (!was.touching) Add(frame, RecordedOp::Touch, want.touch);
    Add(frame, RecordedOp::TouchMove, want.touch);
  }

  // Must run before the shadow ends its frame, while both inputs still describe the same moment.
  // The warning appears once per recorder, and recording goes on.
  if (!(InputState::Of(shadow_) == want) && !warned_) {
    warned_ = true;
    std::fprintf(stderr,
                 "blockpuzzle: warning: the input of frame %llu cannot be written down exactly; "
                 "its replay may differ\n",
                 static_cast<unsigned long long>(frame));
  }
  // Carries the shadow over to the next frame, as the replay's input will be, so the next call
  // starts from the right state.
  shadow_.EndFrame();
  width_ = engine.screenWidth();
  height_ = engine.screenHeight();
  recording_.frames = frame;
}

// Writes what has been recorded so far and changes nothing in the recorder.
bool Recorder::Save(const std::string& path, std::string* error) const {
  std::string why;
  if (!platform::WriteFileAtomically(path, FormatRecording(recording_), &why)) {
    if (error) *error = "cannot write recording " + PrintablePath(path) + ": " + why;
    return false;
  }
  return true;
}

// --- Player ------------------------------------------------------------------------------------

Player::Player(Recording recording, std::string file)
    : recording_(std::move(recording)), file_(std::move(file)) {}

// With 3600 recorded frames this turns true once frame 3600 has run; a recording of 0 frames is
// done at once.
bool Player::Done(const platform::Engine& engine) const {
  return engine.frame() >= recording_.frames;
}

// next_ only moves forward, so the events must be in frame order and this must be called once
// before each frame.
bool Player::BeforeStep(platform::Engine& engine, float& dt, std::string* error) {
  const std::uint64_t frame = engine.frame() + 1;
  // Starting from the header's time each frame makes a Dt event count for its own frame only.
  dt = recording_.dt;
  const auto& events = recording_.events;
  bool ok = true;
  while (next_ < events.size() && events[next_].frame <= frame) {
    const RecordedEvent& e = events[next_++];
    switch (e.op) {
      case RecordedOp::Click:
        // The rest of the frame is still applied, so the frame runs as recorded otherwise.
        if (std::string why; !platform::ClickButton(engine, e.path, &why) && ok) {
          // Only the first failed click in a frame sets the message; later ones do not overwrite
          // it.
          ok = false;
          if (error)
            *error = PrintablePath(file_) + ": frame " + std::to_string(frame) + ": the button " +
                     Quote(e.path) + " cannot be clicked (" + why +
                     "): the replay no longer follows the recording";
        }
        break;
      case RecordedOp::Size:
        engine.SetScreenSize(e.width, e.height);
        break;
      case RecordedOp::Dt:
        dt = e.dt;
        break;
      default:
        Apply(e, engine.input());
        break;
    }
  }
  return ok;
}

// --- The run ------------------------------------------------------------------------------------

std::string CheckRunFlags(const GameConfig& c) {
  if (!c.replay.empty()) {
    // A replay takes all of these from the recording; a flag that seems to change them is refused.
    const struct {
      // Read from the config's values: --dt counts as given only when it differs from the default,
      // so naming the default value passes.
      bool given;
      const char* what;
    } fixed[] = {
        {c.seed.has_value(), "--seed"},
        {!c.scene.empty(), "--scene"},
        {c.width > 0, "--size"},
        {c.dt != GameConfig{}.dt, "--dt"},
        {!c.dataDir.empty(), "--data-dir"},
        {!c.script.empty(), "--script"},
        {c.autoplay, "--autoplay"},
        {!c.record.empty(), "--record"},
    };
    for (const auto& f : fixed)
      if (f.given)
        return std::string("--replay: ") + f.what +
               " cannot be used with a replay: the recording fixes the seed, scene, screen, "
               "frame time, save values and input";
  }
  if (c.levels > 0 && !c.autoplay) return "--levels needs --autoplay";
  if (c.autoplay && !c.script.empty())
    return "--autoplay and --script both drive the input: give one of them";
  if (c.autoplay && c.headless && c.levels == 0 && c.frames == 0)
    return "--autoplay with --headless needs --levels N or --frames N, or it would never end";
  return {};
}

RunSession::RunSession(const GameConfig& config) : config_(config) {}

RunSession::~RunSession() {
  // Save uses only the recorder's own data, so the engine may already be gone. A destructor has no
  // exit code to return, so a failure is just printed.
  if (recorder_ && !saved_) {
    std::string error;
    if (!recorder_->Save(config_.record, &error))
      std::fprintf(stderr, "blockpuzzle: %s\n", error.c_str());
  }
}

// Must come before CreateEngine, because whether player_ exists decides which engine is built
// there.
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
  // On failure engine_ stays null, which makes BeforeStep hand back its dt unchanged and Done
  // return true.
  if (!engine) return engine;
  // Not owned: the caller holds the engine through the returned pointer.
  engine_ = engine.get();
  if (config.autoplay) autoplay_ = std::make_unique<Autoplay>(config.levels);
  if (!config.record.empty()) recorder_ = std::make_unique<Recorder>(*engine, config.dt);
  return engine;
}

void RunSession::Clicked(std::string path) {
  if (recorder_) recorder_->Clicked(std::move(path));
}

float RunSession::BeforeStep(float dt) {
  if (!engine_) return dt;
  // After the first replay error the player is not called again, and `dt` stays as the caller gave
  // it.
  if (player_ && replayError_.empty()) {
    // An empty replayError_ means no error to Done and Finish, so a failure without a message gets
    // a general one.
    if (!player_->BeforeStep(*engine_, dt, &replayError_) && replayError_.empty())
      replayError_ = "the replay no longer follows the recording";
  }
  // The autoplay fills the input before the recorder reads it; swapped, the recorder would miss
  // what drives this frame.
  if (autoplay_) autoplay_->BeforeStep(*engine_);
  if (recorder_) recorder_->BeforeStep(*engine_, dt);
  return dt;
}

void RunSession::AfterStep() {
  if (engine_ && autoplay_) autoplay_->AfterStep(*engine_);
}

bool RunSession::Done() const {
  if (!engine_) return true;
  if (player_ && (!replayError_.empty() || player_->Done(*engine_))) return true;
  return autoplay_ && autoplay_->finished();
}

int RunSession::Finish() {
  int code = 0;
  if (engine_ && autoplay_) {
    std::printf("%s\n", autoplay_->Summary(*engine_).c_str());
    // Flushed so that the summary comes out before the error lines below.
    std::fflush(stdout);
    if (!autoplay_->stuck().empty()) code = 1;
  }
  if (!replayError_.empty()) {
    std::fprintf(stderr, "%s\n", replayError_.c_str());
    code = 1;
  }
  if (recorder_ && !saved_) {
    // Set before the write, so the destructor does not try again after a failed one.
    saved_ = true;
    std::string error;
    if (!recorder_->Save(config_.record, &error)) {
      std::fprintf(stderr, "blockpuzzle: %s\n", error.c_str());
      code = 1;
    }
  }
  return code;
}

}  // namespace app
