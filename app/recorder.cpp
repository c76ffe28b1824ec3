/*
 * Turns a running game into a list of events from which a replay can rebuild each frame's input.
 * BeforeStep compares the engine's input with shadow_, which has received only the recorded
 * events, and adds the events that bridge the gap. AfterStep and Close add state digests to check
 * a replay against. The order for a frame is Clicked, BeforeStep, the engine's step, AfterStep;
 * Close comes after the last frame and before Save.
 */
#include "app/recorder.h"

#include <bit>
#include <cstdio>

#include "app/state_digest.h"
#include "flow/game_in_progress.h"
#include "platform/engine.h"
#include "platform/file_io.h"
#include "platform/quote.h"

namespace app {

namespace {

// Compares bits, not values: 0.0 and -0.0 differ, and a NaN equals an identical NaN, so
// "unchanged" means exactly the same number.
bool SameFloat(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

// What a frame's input looks like to the game. The touch's fields count only while it is down.
struct InputState {
  bool down = false, up = false, held = false;
  platform::Vec2 pointer;
  bool touching = false;
  platform::Vec2 touch;
  platform::TouchPhase phase = platform::TouchPhase::Began;

  // Looks at mouse button 0 and touch 0 only; other buttons and fingers do not reach the
  // recording.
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
    return !a.touching || (same(a.touch, b.touch) && a.phase == b.phase);
  }
};

// Texts that cannot stand on one line of the file.
bool OneLine(std::string_view s) {
  return s.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

Recorder::Recorder(platform::Engine& engine, float dt) {
  recording_.build = ThisBuild();
  recording_.seed = engine.random().seed();
  recording_.dt = dt;
  recording_.width = engine.screenWidth();
  recording_.height = engine.screenHeight();
  recording_.scene = engine.scenes().activeSceneName();
  // A key that is empty or contains a line break is left out.
  for (const auto& [key, value] : engine.prefs().values())
    if (!key.empty() && OneLine(key)) recording_.prefs.emplace_back(key, value);
  recording_.gameInProgress = engine.files().Read(game_in_progress::kFile);
  recording_.frames = engine.frame();
  width_ = recording_.width;
  height_ = recording_.height;
  lastCheck_ = engine.time().unscaledTime();
}

void Recorder::Clicked(std::string path) {
  if (OneLine(path) && !path.empty()) clicks_.push_back(std::move(path));
}

void Recorder::Add(std::uint64_t frame, RecordedOp op, platform::Vec2 point) {
  RecordedEvent e;
  e.frame = frame;
  e.op = op;
  e.point = point;
  // The shadow must get each input event that is listed, or the next comparison would start from a
  // state the replay does not have.
  ApplyToInput(e, shadow_);
  recording_.events.push_back(std::move(e));
}

void Recorder::BeforeStep(platform::Engine& engine, float dt) {
  // The counter still shows the last finished frame, so the coming one is one higher: before the
  // first step it is 0 and the events belong to frame 1.
  const std::uint64_t frame = engine.frame() + 1;
  for (std::string& path : clicks_) {
    RecordedEvent e;
    e.frame = frame;
    e.op = RecordedOp::Click;
    e.path = std::move(path);
    recording_.events.push_back(std::move(e));
  }
  clicks_.clear();
  if (engine.screenWidth() != width_ || engine.screenHeight() != height_) {
    RecordedEvent e;
    e.frame = frame;
    e.op = RecordedOp::Size;
    e.width = engine.screenWidth();
    e.height = engine.screenHeight();
    recording_.events.push_back(e);
  }
  // Compared with the run's usual frame time, not the previous frame's: three slow frames in a row
  // get three events, and the return to normal needs none.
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
      // Still held at the end, so the press came last.
      Add(frame, RecordedOp::Up, want.pointer);
      Add(frame, RecordedOp::Down, want.pointer);
    } else {
      Add(frame, RecordedOp::Down, want.pointer);
      Add(frame, RecordedOp::Up, want.pointer);
    }
  } else if (want.down) {
    // Button events carry the pointer position, so a move in the same frame needs no event of its
    // own.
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
    // A touch can already be in its Moved phase when first seen here; the shadow has none yet, so
    // it is put down before it is moved.
    if (!was.touching) Add(frame, RecordedOp::Touch, want.touch);
    Add(frame, RecordedOp::TouchMove, want.touch);
  }

  // Catches states that no branch above can express, such as a button held without a press edge
  // while the shadow has it up. Warns once per run.
  if (!(InputState::Of(shadow_) == want) && !warned_) {
    warned_ = true;
    std::fprintf(stderr,
                 "blockpuzzle: warning: the input of frame %llu cannot be written down exactly; "
                 "its replay may differ\n",
                 static_cast<unsigned long long>(frame));
  }
  // Must follow the comparison, which still needs this frame's edges in the shadow.
  shadow_.EndFrame();
  width_ = engine.screenWidth();
  height_ = engine.screenHeight();
  recording_.frames = frame;
}

void Recorder::Check(platform::Engine& engine) {
  recording_.checks.push_back({engine.frame(), StateDigest(engine)});
  // Restarts the interval, so the next periodic digest is timed from this one.
  lastCheck_ = engine.time().unscaledTime();
}

void Recorder::AfterStep(platform::Engine& engine) {
  if (engine.time().unscaledTime() - lastCheck_ >= kCheckEverySeconds) Check(engine);
}

void Recorder::Close(platform::Engine& engine) {
  if (engine.frame() == 0) return;  // nothing ran: nothing to check
  // A final frame that already has its digest gets no second one: with the last check at frame
  // 600, closing at 600 adds nothing and closing at 601 adds one.
  if (recording_.checks.empty() || recording_.checks.back().frame != engine.frame()) Check(engine);
}

bool Recorder::Save(const std::string& path, std::string* error) const {
  std::string why;
  if (!platform::WriteFileAtomically(path, FormatRecording(recording_), &why)) {
    if (error) *error = "cannot write recording " + platform::PrintablePath(path) + ": " + why;
    return false;
  }
  return true;
}

}  // namespace app
