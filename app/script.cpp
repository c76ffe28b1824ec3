/*
 * Parses the input script into commands that carry their line numbers, and works out how many
 * frames a wait lasts. ParseScript cuts the text into lines, drops comments and blank lines, and
 * hands the rest to ParseLine, which reports a problem as a non-empty string. The first problem
 * ends the parse. The words in between are views into the caller's text, while the argument a
 * command keeps is a copy.
 */
#include "app/script.h"

#include <cmath>
#include <limits>

#include "app/cli.h"
#include "platform/quote.h"

namespace app {

using platform::PrintablePath;
using platform::Quote;

namespace {

// Screen coordinates beyond this are surely a typo; the limit also keeps the float conversion
// exact in range.
constexpr double kMaxCoordinate = 1e6;

// Matches the engine's tolerance for timed routines, so `wait 0.1` lasts as long as a routine's
// 0.1 s wait.
constexpr double kWaitTolerance = 1e-6;

// Counting '\r' as space lets scripts with CRLF line ends parse; '\n' is absent because
// ParseScript has already split on it.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<std::string_view> Split(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && IsSpace(s[i])) ++i;
    std::size_t j = i;
    while (j < s.size() && !IsSpace(s[j])) ++j;
    // Trailing spaces leave j equal to i, and no empty word is added.
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// Parses one non-empty line into `cmd`; returns the problem, or an empty string.
std::string ParseLine(std::string_view text, ScriptCommand& cmd) {
  const std::vector<std::string_view> words = Split(text);
  // Needs at least one word. ParseScript ensures it by skipping lines that Trim leaves empty, and
  // Trim and Split share IsSpace.
  const std::string_view name = words.front();
  const std::size_t args = words.size() - 1;
  // Checks the number of arguments and builds the message: "down 5" gives "down takes 2 arguments
  // (X Y), got 1".
  auto count = [&](std::size_t want, std::string_view usage) -> std::string {
    if (args == want) return {};
    return std::string(name) + " takes " + std::to_string(want) +
           (want == 1 ? " argument" : " arguments") + (usage.empty() ? "" : " (") +
           std::string(usage) + (usage.empty() ? "" : ")") + ", got " + std::to_string(args);
  };
  auto point = [&]() -> std::string {
    if (std::string problem = count(2, "X Y"); !problem.empty()) return problem;
    double v[2];
    for (int i = 0; i < 2; ++i) {
      const std::string_view w = words[static_cast<std::size_t>(i) + 1];
      if (!ParseNumber(w, v[i]))
        return std::string(name) + ": expected a number of pixels, got " + Quote(w);
      // The limit applies to the magnitude, so negative coordinates down to minus the limit are
      // accepted.
      if (std::fabs(v[i]) > kMaxCoordinate)
        return std::string(name) + ": coordinate " + Quote(w) + " is out of range";
    }
    cmd.point = {static_cast<float>(v[0]), static_cast<float>(v[1])};
    return {};
  };
  // The rest of the line after the command word, for paths and file names with spaces.
  auto rest = [&](std::string_view what) -> std::string {
    // Trimming first puts the command word at position 0, so cutting off its length leaves the
    // argument. Spaces inside it survive: "click  Canvas/My Button " gives "Canvas/My Button".
    cmd.argument = std::string(Trim(Trim(text).substr(name.size())));
    if (cmd.argument.empty()) return std::string(name) + " needs " + std::string(what);
    return {};
  };

  if (name == "frames") {
    cmd.op = ScriptOp::Frames;
    if (std::string problem = count(1, "N"); !problem.empty()) return problem;
    // Tested ahead of ParseUnsigned so that a negative count gets its own message.
    if (words[1].front() == '-') return "frames: the count must not be negative";
    if (!ParseUnsigned(words[1], std::numeric_limits<std::uint64_t>::max(), cmd.frames))
      return "frames: expected a whole number of frames, got " + Quote(words[1]);
    return {};
  }
  if (name == "wait") {
    cmd.op = ScriptOp::Wait;
    if (std::string problem = count(1, "SECONDS"); !problem.empty()) return problem;
    if (!ParseNumber(words[1], cmd.seconds))
      return "wait: expected a number of seconds, got " + Quote(words[1]);
    if (cmd.seconds < 0) return "wait: the time must not be negative";
    return {};
  }
  if (name == "down" || name == "move" || name == "up" || name == "touch") {
    cmd.op = name == "down"   ? ScriptOp::Down
             : name == "move" ? ScriptOp::Move
             : name == "up"   ? ScriptOp::Up
                              : ScriptOp::Touch;
    return point();
  }
  if (name == "untouch") {
    cmd.op = ScriptOp::Untouch;
    return count(0, "");
  }
  if (name == "click") {
    cmd.op = ScriptOp::Click;
    return rest("an object path");
  }
  if (name == "dump") {
    cmd.op = ScriptOp::Dump;
    return rest("a file name");
  }
  if (name == "screenshot") {
    cmd.op = ScriptOp::Screenshot;
    return rest("a file name");
  }
  return "unknown command " + Quote(name);
}

}  // namespace

ParsedScript ParseScript(std::string_view text) {
  ParsedScript result;
  std::size_t lineNo = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t nl = text.find('\n', pos);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl;
    std::string_view line = text.substr(pos, end - pos);
    // Counts blank and comment lines too, so the numbers in messages match the file.
    ++lineNo;
    pos = end + 1;
    // Cuts at the first '#' wherever it stands, so a path or file name cannot contain one.
    if (const auto hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    if (!Trim(line).empty()) {
      ScriptCommand cmd;
      cmd.line = lineNo;
      if (std::string problem = ParseLine(line, cmd); !problem.empty()) {
        // All or nothing: the commands parsed before the bad line are dropped, so a caller never
        // gets half a script.
        result.commands.clear();
        result.error = ScriptError{lineNo, std::move(problem)};
        return result;
      }
      result.commands.push_back(std::move(cmd));
    }
    // Ends the loop after the last line. A text ending in a newline gets one more pass with an
    // empty line, which adds no command.
    if (nl == std::string_view::npos) break;
  }
  return result;
}

std::string FormatScriptError(std::string_view file, const ScriptError& error) {
  return PrintablePath(file) + ":" + std::to_string(error.line) + ": " + error.message;
}

std::uint64_t WaitFrames(double seconds, float dt) {
  // Written as a negation so that a NaN frame time is caught along with zero and negative ones.
  if (!(dt > 0)) return 1;
  // The tolerance absorbs float rounding. As a float, 0.02 is slightly too small, so 0.1 / dt
  // comes out just above 5 and would round up to 6 frames; with the tolerance taken off it is
  // about 4.99995, giving 5.
  const double frames = std::ceil((seconds - kWaitTolerance) / static_cast<double>(dt));
  // A wait of 0 gives a count of zero here and still lasts one frame.
  if (!(frames >= 1)) return 1;
  // Beyond what a 64-bit count holds: as good as forever (converting would be undefined).
  if (!(frames < 1.8e19)) return std::numeric_limits<std::uint64_t>::max();
  // The count is now at least 1 and below 1.8e19, which is under 2^64, so the conversion is
  // defined.
  return static_cast<std::uint64_t>(frames);
}

}  // namespace app
