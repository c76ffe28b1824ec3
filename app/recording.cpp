#include "app/recording.h"

#include <fcntl.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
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
#include "app/sdl_keys.h"
#include "platform/engine.h"
#include "scenes/registry.h"

namespace app {

namespace {

constexpr int kMaxSide = 8192;  // as for --size

std::string Quote(std::string_view s) {
  return "\"" + std::string(s) + "\"";
}

// The shortest text that reads back as exactly `v`.
std::string FloatText(float v) {
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// A finite float written as FloatText writes it (any decimal or exponent form is accepted).
bool ParseFloat(std::string_view text, float& out) {
  if (text.empty()) return false;
  const char c = text.front();
  if (!(c == '-' || c == '.' || (c >= '0' && c <= '9'))) return false;  // no "inf", "nan", "+"
  float v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseInt(std::string_view text, int& out) {
  if (text.empty() || !(text.front() == '-' || (text.front() >= '0' && text.front() <= '9')))
    return false;
  int v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end) return false;
  out = v;
  return true;
}

bool SameFloat(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// The text after the first `n` words and the single space that follows them; empty if none.
std::string_view After(std::string_view line, std::size_t n) {
  std::size_t i = 0;
  for (std::size_t k = 0; k < n; ++k) {
    while (i < line.size() && line[i] == ' ') ++i;
    while (i < line.size() && line[i] != ' ') ++i;
  }
  if (i < line.size()) ++i;
  return line.substr(i);
}

const char* OpName(RecordedOp op) {
  switch (op) {
    case RecordedOp::Down:
      return "down";
    case RecordedOp::Move:
      return "move";
    case RecordedOp::Up:
      return "up";
    case RecordedOp::Touch:
      return "touch";
    case RecordedOp::TouchMove:
      return "touchmove";
    case RecordedOp::Untouch:
      return "untouch";
    case RecordedOp::Click:
      return "click";
    case RecordedOp::Size:
      return "size";
    case RecordedOp::Dt:
      return "dt";
  }
  return "?";
}

// What a frame's input looks like to the game. The touch's fields count only while it is down.
struct InputState {
  bool down = false, up = false, held = false;
  platform::Vec2 pointer;
  bool touching = false;
  platform::Vec2 touch;
  platform::TouchPhase phase = platform::TouchPhase::Began;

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

// The whole file; a pipe works too, a directory is refused by read().
bool ReadWholeFile(const std::string& path, std::string& out, std::string& why) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  out.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::strerror(errno);
      ::close(fd);
      return false;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return true;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  ParsedRecording Run() {
    ParsedRecording result;
    std::string problem = Parse(result.recording);
    if (!problem.empty()) {
      result.recording = Recording{};
      result.error = RecordingError{line_, std::move(problem)};
    }
    return result;
  }

 private:
  // The next line without its line end, or none at the end of the text. Sets truncated_ when the
  // text stops inside a line.
  bool NextLine(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    ++line_;
    const std::size_t nl = text_.find('\n', pos_);
    if (nl == std::string_view::npos) {
      line = text_.substr(pos_);
      pos_ = text_.size();
      truncated_ = true;
    } else {
      line = text_.substr(pos_, nl - pos_);
      pos_ = nl + 1;
    }
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);  // edited on Windows
    return true;
  }
  // The next line that is neither blank nor a comment.
  bool NextContent(std::string_view& line) {
    while (NextLine(line)) {
      const auto words = Words(line);
      if (!words.empty() && words.front().front() != '#') return true;
    }
    return false;
  }

  std::string Parse(Recording& r) {
    std::string_view line;
    if (!NextLine(line) || Words(line).empty()) {
      line_ = 1;
      return "empty file: not a blockpuzzle recording";
    }
    const auto magic = Words(line);
    if (magic.front() != kRecordingFormat)
      return "not a blockpuzzle recording (it should begin with " +
             Quote(std::string(kRecordingFormat) + " " + std::to_string(kRecordingVersion)) + ")";
    std::uint64_t version = 0;
    if (magic.size() != 2 || !ParseUnsigned(magic[1], 1000000, version))
      return "expected " + Quote(std::string(kRecordingFormat) + " VERSION") + ", got " +
             Quote(line);
    if (version != static_cast<std::uint64_t>(kRecordingVersion))
      return "recording format version " + std::to_string(version) +
             " is not supported: this build reads version " + std::to_string(kRecordingVersion);

    // The header, in this order.
    auto header = [&](std::string_view key, std::size_t args,
                      std::string_view usage) -> std::string {
      if (!NextContent(line)) return "the recording ends before its " + Quote(key) + " line";
      const auto w = Words(line);
      if (w.front() != key || (args > 0 && w.size() != args + 1) || (args == 0 && w.size() < 2))
        return "expected " + Quote(std::string(key) + " " + std::string(usage)) + ", got " +
               Quote(line);
      return {};
    };
    if (std::string p = header("seed", 1, "N"); !p.empty()) return p;
    std::uint64_t seed = 0;
    if (!ParseUnsigned(Words(line)[1], std::numeric_limits<std::uint32_t>::max(), seed))
      return "seed: expected an integer from 0 to 4294967295, got " + Quote(Words(line)[1]);
    r.seed = static_cast<std::uint32_t>(seed);

    if (std::string p = header("dt", 1, "SECONDS"); !p.empty()) return p;
    if (std::string p = FrameTime(Words(line)[1], r.dt); !p.empty()) return p;

    if (std::string p = header("screen", 2, "WIDTH HEIGHT"); !p.empty()) return p;
    if (std::string p = Size(Words(line), 1, r.width, r.height); !p.empty()) return p;

    if (std::string p = header("scene", 0, "NAME"); !p.empty()) return p;
    r.scene = std::string(After(line, 1));

    // Save values, then the frames.
    std::set<std::string, std::less<>> keys;
    std::uint64_t lastFrame = 0;
    bool inFrames = false;
    while (NextContent(line)) {
      const auto w = Words(line);
      if (w.front() == "end") {
        std::uint64_t frames = 0;
        if (w.size() != 2 ||
            !ParseUnsigned(w[1], std::numeric_limits<std::uint64_t>::max(), frames))
          return "expected \"end FRAMES\", got " + Quote(line);
        if (frames < lastFrame)
          return "end " + std::to_string(frames) + " comes before the last recorded frame " +
                 std::to_string(lastFrame);
        if (truncated_) return "the last line has no line end: the recording is cut short";
        r.frames = frames;
        if (NextContent(line)) return "unexpected text after the end line: " + Quote(line);
        return {};
      }
      if (w.front() == "pref") {
        if (inFrames) return "save values belong before the first frame: " + Quote(line);
        int value = 0;
        if (w.size() < 3 || !ParseInt(w[1], value))
          return "expected \"pref VALUE KEY\" with an integer value, got " + Quote(line);
        std::string key(After(line, 2));
        if (!keys.insert(key).second) return "the save value " + Quote(key) + " is given twice";
        r.prefs.emplace_back(std::move(key), value);
        continue;
      }
      inFrames = true;
      RecordedEvent e;
      if (!ParseUnsigned(w.front(), std::numeric_limits<std::uint64_t>::max(), e.frame) ||
          e.frame == 0)
        return "expected a frame number (from 1), \"pref\" or \"end\", got " + Quote(line);
      if (e.frame < lastFrame)
        return "frame " + std::to_string(e.frame) + " comes after frame " +
               std::to_string(lastFrame) + ": frames must be in order";
      lastFrame = e.frame;
      if (std::string p = Event(line, w, e); !p.empty()) return p;
      r.events.push_back(std::move(e));
    }
    return "the recording ends without its \"end FRAMES\" line: it is cut short";
  }

  std::string FrameTime(std::string_view text, float& out) {
    float v = 0;
    if (!ParseFloat(text, v) || !(v > 0) || v > 1)
      return "dt: expected seconds more than 0 and at most 1, got " + Quote(text);
    out = v;
    return {};
  }

  std::string Size(const std::vector<std::string_view>& w, std::size_t at, int& width,
                   int& height) {
    std::uint64_t x = 0, y = 0;
    if (!ParseUnsigned(w[at], kMaxSide, x) || x < 1 || !ParseUnsigned(w[at + 1], kMaxSide, y) ||
        y < 1)
      return "expected a screen size in pixels, each 1 to 8192, got " +
             Quote(std::string(w[at]) + " " + std::string(w[at + 1]));
    width = static_cast<int>(x);
    height = static_cast<int>(y);
    return {};
  }

  std::string Event(std::string_view line, const std::vector<std::string_view>& w,
                    RecordedEvent& e) {
    if (w.size() < 2) return "frame " + std::to_string(e.frame) + ": no event given";
    const std::string_view name = w[1];
    const std::size_t args = w.size() - 2;
    auto count = [&](std::size_t want, std::string_view usage) -> std::string {
      if (args == want) return {};
      return std::string(name) + " takes " + std::string(usage) + ", got " + Quote(line);
    };
    auto point = [&]() -> std::string {
      if (std::string p = count(2, "X Y"); !p.empty()) return p;
      if (!ParseFloat(w[2], e.point.x) || !ParseFloat(w[3], e.point.y))
        return std::string(name) + ": expected two numbers of pixels, got " + Quote(line);
      return {};
    };
    if (name == "down") {
      e.op = RecordedOp::Down;
      return point();
    }
    if (name == "move") {
      e.op = RecordedOp::Move;
      return point();
    }
    if (name == "up") {
      e.op = RecordedOp::Up;
      return point();
    }
    if (name == "touch") {
      e.op = RecordedOp::Touch;
      return point();
    }
    if (name == "touchmove") {
      e.op = RecordedOp::TouchMove;
      return point();
    }
    if (name == "untouch") {
      e.op = RecordedOp::Untouch;
      return count(0, "no arguments");
    }
    if (name == "click") {
      e.op = RecordedOp::Click;
      e.path = std::string(After(line, 2));
      if (args == 0 || e.path.empty()) return "click needs the scene path of a button";
      return {};
    }
    if (name == "size") {
      e.op = RecordedOp::Size;
      if (std::string p = count(2, "WIDTH HEIGHT"); !p.empty()) return p;
      return Size(w, 2, e.width, e.height);
    }
    if (name == "dt") {
      e.op = RecordedOp::Dt;
      if (std::string p = count(1, "SECONDS"); !p.empty()) return p;
      return FrameTime(w[2], e.dt);
    }
    return "unknown event " + Quote(name) +
           " (known: down, move, up, touch, touchmove, untouch, click, size, dt)";
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 0;
  bool truncated_ = false;
};

// Texts that cannot stand on one line of the file.
bool OneLine(std::string_view s) {
  return s.find_first_of("\r\n") == std::string_view::npos;
}

}  // namespace

ParsedRecording ParseRecording(std::string_view text) {
  return Parser(text).Run();
}

std::string FormatRecording(const Recording& r) {
  std::string out;
  out += std::string(kRecordingFormat) + " " + std::to_string(kRecordingVersion) + "\n";
  out += "seed " + std::to_string(r.seed) + "\n";
  out += "dt " + FloatText(r.dt) + "\n";
  out += "screen " + std::to_string(r.width) + " " + std::to_string(r.height) + "\n";
  out += "scene " + r.scene + "\n";
  for (const auto& [key, value] : r.prefs)
    out += "pref " + std::to_string(value) + " " + key + "\n";
  for (const RecordedEvent& e : r.events) {
    out += std::to_string(e.frame) + " " + OpName(e.op);
    switch (e.op) {
      case RecordedOp::Down:
      case RecordedOp::Move:
      case RecordedOp::Up:
      case RecordedOp::Touch:
      case RecordedOp::TouchMove:
        out += " " + FloatText(e.point.x) + " " + FloatText(e.point.y);
        break;
      case RecordedOp::Untouch:
        break;
      case RecordedOp::Click:
        out += " " + e.path;
        break;
      case RecordedOp::Size:
        out += " " + std::to_string(e.width) + " " + std::to_string(e.height);
        break;
      case RecordedOp::Dt:
        out += " " + FloatText(e.dt);
        break;
    }
    out += "\n";
  }
  out += "end " + std::to_string(r.frames) + "\n";
  return out;
}

std::string FormatRecordingError(std::string_view file, const RecordingError& error) {
  return std::string(file) + ":" + std::to_string(error.line) + ": " + error.message;
}

bool LoadRecording(const std::string& path, Recording& out, std::string* error) {
  std::string text, why;
  if (!ReadWholeFile(path, text, why)) {
    if (error) *error = "cannot read recording " + path + ": " + why;
    return false;
  }
  ParsedRecording parsed = ParseRecording(text);
  if (parsed.error) {
    if (error) *error = FormatRecordingError(path, *parsed.error);
    return false;
  }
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
  for (const auto& [key, value] : engine.prefs().values())
    if (!key.empty() && OneLine(key)) recording_.prefs.emplace_back(key, value);
  recording_.frames = engine.frame();
  width_ = recording_.width;
  height_ = recording_.height;
}

void Recorder::Clicked(std::string path) {
  if (OneLine(path) && !path.empty()) clicks_.push_back(std::move(path));
}

void Recorder::Add(std::uint64_t frame, RecordedOp op, platform::Vec2 point) {
  RecordedEvent e;
  e.frame = frame;
  e.op = op;
  e.point = point;
  Apply(e, shadow_);
  recording_.events.push_back(std::move(e));
}

void Recorder::BeforeStep(platform::Engine& engine, float dt) {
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
      Add(frame, RecordedOp::Up, want.pointer);
      Add(frame, RecordedOp::Down, want.pointer);
    } else {
      Add(frame, RecordedOp::Down, want.pointer);
      Add(frame, RecordedOp::Up, want.pointer);
    }
  } else if (want.down) {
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
    if (!was.touching) Add(frame, RecordedOp::Touch, want.touch);
    Add(frame, RecordedOp::TouchMove, want.touch);
  }

  if (!(InputState::Of(shadow_) == want) && !warned_) {
    warned_ = true;
    std::fprintf(stderr,
                 "blockpuzzle: warning: the input of frame %llu cannot be written down exactly; "
                 "its replay may differ\n",
                 static_cast<unsigned long long>(frame));
  }
  shadow_.EndFrame();
  width_ = engine.screenWidth();
  height_ = engine.screenHeight();
  recording_.frames = frame;
}

bool Recorder::Save(const std::string& path, std::string* error) const {
  std::string why;
  if (!WriteFileAtomically(path, FormatRecording(recording_), &why)) {
    if (error) *error = "cannot write recording " + path + ": " + why;
    return false;
  }
  return true;
}

// --- Player ------------------------------------------------------------------------------------

Player::Player(Recording recording, std::string file)
    : recording_(std::move(recording)), file_(std::move(file)) {}

bool Player::Done(const platform::Engine& engine) const {
  return engine.frame() >= recording_.frames;
}

bool Player::BeforeStep(platform::Engine& engine, float& dt, std::string* error) {
  const std::uint64_t frame = engine.frame() + 1;
  dt = recording_.dt;
  const auto& events = recording_.events;
  bool ok = true;
  while (next_ < events.size() && events[next_].frame <= frame) {
    const RecordedEvent& e = events[next_++];
    switch (e.op) {
      case RecordedOp::Click:
        // The rest of the frame is still applied, so the frame runs as recorded otherwise.
        if (!ClickButtonAt(engine, e.path) && ok) {
          ok = false;
          if (error)
            *error = file_ + ": frame " + std::to_string(frame) + ": the button " + Quote(e.path) +
                     " cannot be clicked: the replay no longer follows the recording";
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
  if (player_ && replayError_.empty()) {
    if (!player_->BeforeStep(*engine_, dt, &replayError_) && replayError_.empty())
      replayError_ = "the replay no longer follows the recording";
  }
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
    std::fflush(stdout);
    if (!autoplay_->stuck().empty()) code = 1;
  }
  if (!replayError_.empty()) {
    std::fprintf(stderr, "%s\n", replayError_.c_str());
    code = 1;
  }
  if (recorder_ && !saved_) {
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
