/*
 * Turns a recording into text and back. The parser reads line by line: the format line, header
 * lines in a fixed order, save values and the game in progress, numbered frame lines, then one end
 * line. Each parsing step returns an empty string on success or the message of the first problem,
 * which passes straight up to Run, where the line number is added. The writer puts lines out in
 * the order the parser expects, so a change to one needs the same change in the other.
 */
#include "app/recording_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli.h"
#include "platform/input.h"
#include "platform/quote.h"

namespace app {

using platform::PrintablePath;
using platform::Quote;

namespace {

// The game in progress travels as one line: '%', space, and every byte outside printable ASCII
// are written %XX, so any file, even a damaged one, comes back byte for byte.
bool Escaped(unsigned char c) {
  // '%' is included because it starts an escape. Control characters fall under 0x20, so a line end
  // inside the text cannot split the line.
  return c == '%' || c <= 0x20 || c > 0x7e;
}

std::string Escape(std::string_view text) {
  return platform::PercentEscape(text, Escaped);
}

// Only the bytes Escape writes as %XX may stand so, so every game in progress has one text.
std::optional<std::string> Unescape(std::string_view text) {
  // Upper case only, so a byte has one spelling: "%0A" is read and "%0a" is refused.
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // These bytes should have come as %XX, so finding one raw means the text was not written by
    // Escape.
    if (c <= 0x20 || c > 0x7e) return std::nullopt;
    if (c != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be there. "%2" has size 2, so at i = 0 the test 2 >= 2 refuses it; "%20"
    // has size 3 and passes.
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = hex(text[i + 1]), lo = hex(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    const auto d = static_cast<unsigned char>(hi * 16 + lo);
    // "%41" would give 'A', which stands for itself, so it is refused; "%20" gives 2 * 16 + 0 =
    // 32, a space, and is kept.
    if (!Escaped(d)) return std::nullopt;
    out += static_cast<char>(d);
    // Skips the two digits; the loop's own ++i skips the '%'.
    i += 2;
  }
  return out;
}

constexpr int kMaxSide = 8192;  // as for --size

// The shortest text that reads back as exactly `v`.
std::string FloatText(float v) {
  // The shortest form of a float is far below 32 characters, so to_chars cannot run out of room
  // and its error code is not looked at. It writes no terminating zero, which is why the string is
  // built up to r.ptr.
  char buffer[32];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, r.ptr);
}

// A finite float written as FloatText writes it (any decimal or exponent form is accepted).
bool ParseFloat(std::string_view text, float& out) {
  // Also guards the front() below, which needs at least one character.
  if (text.empty()) return false;
  const char c = text.front();
  if (!(c == '-' || c == '.' || (c >= '0' && c <= '9'))) return false;  // no "inf", "nan", "+"
  float v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // The whole text must be used up, so "1.5x" is refused, as is a number out of range. `out` is
  // written only on success.
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// The whole text must be one integer that fits an int: "12a" and "99999999999" are refused, and
// `out` then keeps its value.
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

// Splits at spaces only, and a run of spaces counts as one gap; a tab stays part of its word. The
// views point into `s`, so its text must outlive them.
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && s[i] == ' ') ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ') ++j;
    // j equals i only when trailing spaces ended the line, and then there is no word to add.
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// The text after the first `n` words and the single space that follows them; empty if none.
std::string_view After(std::string_view line, std::size_t n) {
  // Used for text that may hold spaces itself. For "pref 1 my key" and n = 2, the loop stops at
  // index 6, just past the "1", and the result starts at 7: "my key".
  std::size_t i = 0;
  for (std::size_t k = 0; k < n; ++k) {
    while (i < line.size() && line[i] == ' ') ++i;
    while (i < line.size() && line[i] != ' ') ++i;
  }
  // Skips exactly one space, so further spaces belong to the returned text.
  if (i < line.size()) ++i;
  return line.substr(i);
}

// These words must match the ones Parser::Event compares with. The switch has no default, so a
// compiler can point out a new op that lacks a name.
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

// Good for one pass: the position and line number only move forward. It keeps a view, so the text
// must stay alive until Run returns.
class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  ParsedRecording Run() {
    ParsedRecording result;
    std::string problem = Parse(result.recording);
    if (!problem.empty()) {
      // Parse fills the recording as it goes, so after a problem the half-read values are thrown
      // away.
      result.recording = Recording{};
      // line_ is the last line read, which is where the problem showed up.
      result.error = RecordingError{line_, std::move(problem)};
    }
    return result;
  }

 private:
  // The next line without its line end, or none at the end of the text. Sets truncated_ when the
  // text stops inside a line.
  bool NextLine(std::string_view& line) {
    // A final '\n' opens no further line: "a\n" is one line, not two.
    if (pos_ >= text_.size()) return false;
    // Blank and comment lines count too, so the numbers in messages agree with a text editor.
    ++line_;
    const std::size_t nl = text_.find('\n', pos_);
    if (nl == std::string_view::npos) {
      line = text_.substr(pos_);
      pos_ = text_.size();
      // Only the last line can lack its line end. Parse looks at this when it reaches the end
      // line.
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
      // A word has at least one character, so front().front() is valid once `words` is not empty.
      if (!words.empty() && words.front().front() != '#') return true;
    }
    return false;
  }

  std::string Parse(Recording& r) {
    std::string_view line;
    // Takes the very first line, not the first with content: blank or comment lines may not stand
    // above the format line.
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
    if (version == 1)
      return "recording format version 1 is from an older build of the game and has no state "
             "checks, so its replay could not tell where it leaves the recording: this build "
             "reads version " +
             std::to_string(kRecordingVersion) + " only; record it again";
    if (version != static_cast<std::uint64_t>(kRecordingVersion))
      return "recording format version " + std::to_string(version) +
             " is not supported: this build reads version " + std::to_string(kRecordingVersion);

    // The header, in this order.
    auto header = [&](std::string_view key, std::size_t args,
                      std::string_view usage) -> std::string {
      // Leaves the line in `line` for the caller to split again. `args` is the exact number of
      // words after the key, so "screen 1080 1920" passes with 2; 0 means one or more, for a scene
      // name that may hold spaces.
      if (!NextContent(line)) return "the recording ends before its " + Quote(key) + " line";
      const auto w = Words(line);
      if (w.front() != key || (args > 0 && w.size() != args + 1) || (args == 0 && w.size() < 2))
        return "expected " + Quote(std::string(key) + " " + std::string(usage)) + ", got " +
               Quote(line);
      return {};
    };
    if (std::string p = header("build", 1, "ID"); !p.empty()) return p;
    // Index 1 exists because header() has just checked for exactly two words.
    r.build = std::string(Words(line)[1]);
    // Parsed only to check its form; the number is dropped and the text is what the recording
    // keeps.
    if (std::uint64_t digits = 0; r.build != "unknown" && !ParseDigest(r.build, digits))
      return "build: expected 16 hex digits or \"unknown\", got " + Quote(r.build);

    if (std::string p = header("seed", 1, "N"); !p.empty()) return p;
    std::uint64_t seed = 0;
    // Read into 64 bits with the 32-bit maximum as its limit, so the cast below loses nothing.
    if (!ParseUnsigned(Words(line)[1], std::numeric_limits<std::uint32_t>::max(), seed))
      return "seed: expected an integer from 0 to 4294967295, got " + Quote(Words(line)[1]);
    r.seed = static_cast<std::uint32_t>(seed);

    if (std::string p = header("dt", 1, "SECONDS"); !p.empty()) return p;
    if (std::string p = FrameTime(Words(line)[1], r.dt); !p.empty()) return p;
    // A lower bound for the header alone, on top of what FrameTime checks; a frame's own dt event
    // goes without it. The bound is cast to float so that both sides are rounded alike.
    if (r.dt < static_cast<float>(kMinFrameSeconds))
      return "dt: expected seconds from 0.0001 to 1, got " + Quote(Words(line)[1]);

    if (std::string p = header("screen", 2, "WIDTH HEIGHT"); !p.empty()) return p;
    if (std::string p = Size(Words(line), 1, r.width, r.height); !p.empty()) return p;

    if (std::string p = header("scene", 0, "NAME"); !p.empty()) return p;
    r.scene = std::string(After(line, 1));

    // Save values, then the frames.
    std::set<std::string, std::less<>> keys;
    // Events and checks both raise lastFrame. The first frame line sets inFrames for good, and
    // from then on "pref" and "game" lines are refused.
    std::uint64_t lastFrame = 0;
    bool inFrames = false;
    while (NextContent(line)) {
      const auto w = Words(line);
      if (w.front() == "end") {
        std::uint64_t frames = 0;
        if (w.size() != 2 ||
            !ParseUnsigned(w[1], std::numeric_limits<std::uint64_t>::max(), frames))
          return "expected \"end FRAMES\", got " + Quote(line);
        // Ending on the last recorded frame is fine: after a line for frame 20, "end 20" passes
        // and "end 19" is refused.
        if (frames < lastFrame)
          return "end " + std::to_string(frames) + " comes before the last recorded frame " +
                 std::to_string(lastFrame);
        if (!r.checks.empty() && r.checks.back().frame > frames)
          return "end " + std::to_string(frames) + " comes before the last check";
        // Without its line end the number itself may be cut: "end 36" could be the start of "end
        // 3600".
        if (truncated_) return "the last line has no line end: the recording is cut short";
        r.frames = frames;
        // Blank and comment lines may still follow the end line; anything else is refused.
        if (NextContent(line)) return "unexpected text after the end line: " + Quote(line);
        return {};
      }
      if (w.front() == "game") {
        if (inFrames) return "the game in progress belongs before the first frame: " + Quote(line);
        if (r.gameInProgress) return "the game in progress is given twice";
        // A bare "game" line gives an empty text, which is still a game in progress and differs
        // from having no such line.
        std::optional<std::string> text = Unescape(After(line, 1));
        if (!text) return "expected \"game TEXT\" with %XX escapes, got " + Quote(line);
        r.gameInProgress = std::move(text);
        continue;
      }
      if (w.front() == "pref") {
        if (inFrames) return "save values belong before the first frame: " + Quote(line);
        int value = 0;
        // At least three words rather than exactly three, because the key is the rest of the line
        // and may hold spaces.
        if (w.size() < 3 || !ParseInt(w[1], value))
          return "expected \"pref VALUE KEY\" with an integer value, got " + Quote(line);
        std::string key(After(line, 2));
        // Refused because two values for one key would leave the result to the order in which they
        // are applied.
        if (!keys.insert(key).second) return "the save value " + Quote(key) + " is given twice";
        r.prefs.emplace_back(std::move(key), value);
        continue;
      }
      inFrames = true;
      RecordedEvent e;
      // Any line not handled above must start with a frame number. Frames count from 1, so 0 is
      // refused.
      if (!ParseUnsigned(w.front(), std::numeric_limits<std::uint64_t>::max(), e.frame) ||
          e.frame == 0)
        return "expected a frame number (from 1), \"pref\" or \"end\", got " + Quote(line);
      // Equal numbers are allowed, since one frame can have several events, and they keep their
      // order in the file. The player reads the events with one forward index and relies on this
      // order.
      if (e.frame < lastFrame)
        return "frame " + std::to_string(e.frame) + " comes after frame " +
               std::to_string(lastFrame) + ": frames must be in order";
      // After "12 check ..." any other line for frame 12 is refused, a second check included.
      // Frame 13 may follow.
      if (!r.checks.empty() && r.checks.back().frame == e.frame)
        return "frame " + std::to_string(e.frame) +
               ": nothing may follow its check (the check is taken after the frame ran)";
      lastFrame = e.frame;
      if (w.size() >= 2 && w[1] == "check") {
        if (w.size() != 3) return "check takes DIGEST, got " + Quote(line);
        StateCheck check{e.frame, 0};
        if (!ParseDigest(w[2], check.digest))
          return "check: expected a digest of 16 hex digits, got " + Quote(w[2]);
        r.checks.push_back(check);
        // Checks have their own list and never become input events.
        continue;
      }
      if (std::string p = Event(line, w, e); !p.empty()) return p;
      r.events.push_back(std::move(e));
    }
    return "the recording ends without its \"end FRAMES\" line: it is cut short";
  }

  std::string FrameTime(std::string_view text, float& out) {
    float v = 0;
    // 0 and negative times are refused and exactly 1 is allowed. `out` changes only on success.
    if (!ParseFloat(text, v) || !(v > 0) || v > 1)
      return "dt: expected seconds more than 0 and at most 1, got " + Quote(text);
    out = v;
    return {};
  }

  // `at` is the index of the width: 1 in the header's "screen" line and 2 in a "size" event.
  // Callers must have checked that w[at + 1] exists.
  std::string Size(const std::vector<std::string_view>& w, std::size_t at, int& width,
                   int& height) {
    std::uint64_t x = 0, y = 0;
    // The limit also makes both casts to int below safe from overflow.
    if (!ParseUnsigned(w[at], kMaxSide, x) || x < 1 || !ParseUnsigned(w[at + 1], kMaxSide, y) ||
        y < 1)
      return "expected a screen size in pixels, each 1 to 8192, got " +
             Quote(std::string(w[at]) + " " + std::string(w[at + 1]));
    width = static_cast<int>(x);
    height = static_cast<int>(y);
    return {};
  }

  // Word 0 is the frame, word 1 the event's name, and the arguments start at word 2. `e` may be
  // half filled when a message comes back; the caller then stops and does not store it.
  std::string Event(std::string_view line, const std::vector<std::string_view>& w,
                    RecordedEvent& e) {
    if (w.size() < 2) return "frame " + std::to_string(e.frame) + ": no event given";
    const std::string_view name = w[1];
    // "12 down 540 300.5" has four words, so two arguments.
    const std::size_t args = w.size() - 2;
    auto count = [&](std::size_t want, std::string_view usage) -> std::string {
      if (args == want) return {};
      return std::string(name) + " takes " + std::string(usage) + ", got " + Quote(line);
    };
    auto point = [&]() -> std::string {
      // The count comes first because w[2] and w[3] exist only when there are two arguments.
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
      // Taken from the line instead of the words, so a path with spaces such as "Canvas/My Button"
      // stays whole.
      e.path = std::string(After(line, 2));
      if (args == 0 || e.path.empty()) return "click needs the scene path of a button";
      return {};
    }
    if (name == "size") {
      e.op = RecordedOp::Size;
      // Size reads w[2] and w[3] without looking, so the number of words must be settled here.
      if (std::string p = count(2, "WIDTH HEIGHT"); !p.empty()) return p;
      return Size(w, 2, e.width, e.height);
    }
    if (name == "dt") {
      e.op = RecordedOp::Dt;
      if (std::string p = count(1, "SECONDS"); !p.empty()) return p;
      return FrameTime(w[2], e.dt);
    }
    return "unknown event " + Quote(name) +
           " (known: down, move, up, touch, touchmove, untouch, click, size, dt, check)";
  }

  static bool ParseDigest(std::string_view text, std::uint64_t& out) {
    // Exactly the width DigestText writes, and below only its lower-case digits are accepted.
    if (text.size() != 16) return false;
    for (char c : text)
      if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    // 16 hex digits are 64 bits, so after the checks above this can neither fail nor overflow, and
    // its result is not looked at.
    std::from_chars(text.data(), text.data() + text.size(), out, 16);
    return true;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  // Number of the last line read, from 1; 0 before the first.
  std::size_t line_ = 0;
  bool truncated_ = false;
};

}  // namespace

ParsedRecording ParseRecording(std::string_view text) {
  return Parser(text).Run();
}

// Strings other than the game in progress go out as they are, so the caller must keep line breaks
// out of the build, scene, keys and paths: one would split its line.
std::string FormatRecording(const Recording& r) {
  std::string out;
  out += std::string(kRecordingFormat) + " " + std::to_string(kRecordingVersion) + "\n";
  // "unknown" is the one word the parser takes here in place of 16 hex digits.
  out += "build " + (r.build.empty() ? std::string("unknown") : r.build) + "\n";
  out += "seed " + std::to_string(r.seed) + "\n";
  out += "dt " + FloatText(r.dt) + "\n";
  out += "screen " + std::to_string(r.width) + " " + std::to_string(r.height) + "\n";
  out += "scene " + r.scene + "\n";
  for (const auto& [key, value] : r.prefs)
    out += "pref " + std::to_string(value) + " " + key + "\n";
  // An empty game in progress becomes a bare "game", which the parser reads as empty text; with no
  // game there is no line at all.
  if (r.gameInProgress)
    out += "game" + (r.gameInProgress->empty() ? "" : " " + Escape(*r.gameInProgress)) + "\n";
  // A frame's check comes after its events: it is taken once the frame has run.
  std::size_t check = 0;
  // Writes the checks not yet written up to and including `frame`. The index only moves forward,
  // so r.checks must be in frame order.
  const auto checksUpTo = [&](std::uint64_t frame) {
    for (; check < r.checks.size() && r.checks[check].frame <= frame; ++check)
      out += std::to_string(r.checks[check].frame) + " check " +
             DigestText(r.checks[check].digest) + "\n";
  };
  for (const RecordedEvent& e : r.events) {
    // Before an event of frame 12, the checks up to frame 11 go out; frame 12's own check waits
    // until its events are written. Without the guard, 0 - 1 would wrap to the largest number and
    // write every check at once.
    if (e.frame > 0) checksUpTo(e.frame - 1);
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
  // Writes the checks left over, those from the last event's frame on, which must stand before the
  // end line.
  checksUpTo(std::numeric_limits<std::uint64_t>::max());
  out += "end " + std::to_string(r.frames) + "\n";
  return out;
}

std::string DigestText(std::uint64_t digest) {
  // 16 digits and the terminating zero.
  char buffer[17];
  // Padded with zeros because ParseDigest takes exactly 16 digits: 255 becomes "00000000000000ff".
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(digest));
  return buffer;
}

// Handles pointer and touch events only. Click, Size and Dt pass through without effect, so the
// caller has to act on them itself.
void ApplyToInput(const RecordedEvent& e, platform::Input& in) {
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

std::string FormatRecordingError(std::string_view file, const RecordingError& error) {
  return PrintablePath(file) + ":" + std::to_string(error.line) + ": " + error.message;
}

}  // namespace app
