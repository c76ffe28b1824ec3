/*
 * Turns the argument list into a CliResult in one left-to-right pass: each argument is split into
 * a name and an optional inline value, looked up in a table that says whether it takes a value,
 * and handed to Apply, which checks the value and stores it in the config. The first problem ends
 * the pass with an Error result. Checks that involve two flags wait until the pass is over, so
 * flags may come in any order. The number parsers write their output only on success.
 */
#include "app/cli.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/quote.h"
#include "platform/scene.h"

namespace app {

using platform::Printable;
using platform::Quote;

namespace {

// takesValue decides whether the parser consumes the following argument, so a wrong entry would
// shift the reading of everything after it.
struct FlagInfo {
  std::string_view name;
  bool takesValue;
};

// A flag needs both an entry here and a branch in Apply. Without the entry it is rejected as
// unknown; without the branch it is accepted and does nothing, since Apply then falls through to
// its empty result.
constexpr FlagInfo kFlags[] = {
    {"--headless", false}, {"--scene", true},      {"--seed", true},      {"--frames", true},
    {"--dt", true},        {"--size", true},       {"--data-dir", true},  {"--script", true},
    {"--dump", true},      {"--screenshot", true}, {"--autoplay", false}, {"--levels", true},
    {"--record", true},    {"--replay", true},     {"--help", false},
};

// The size and frame time limits are also spelled out in Apply's messages and in the usage text,
// so a change here has to be repeated there.
constexpr int kMaxSide = 8192;

// Matches the whole name, case included. The result points into the static table, so it stays
// valid; null means unknown.
const FlagInfo* FindFlag(std::string_view name) {
  for (const FlagInfo& f : kFlags)
    if (f.name == name) return &f;
  return nullptr;
}

std::string KnownScenes(const platform::SceneManager& scenes) {
  std::string out;
  for (const std::string& name : scenes.Names()) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out.empty() ? "none" : out;
}

// The cap keeps the cast to int lossless, and zero needs its own test because ParseUnsigned has no
// lower bound: "8192" passes, "0" and "8193" fail.
bool ParseSide(std::string_view text, int& out) {
  std::uint64_t v = 0;
  if (!ParseUnsigned(text, kMaxSide, v) || v < 1) return false;
  out = static_cast<int>(v);
  return true;
}

// Applies one flag with its value; returns the problem, or an empty string when it is fine.
std::string Apply(std::string_view flag, const std::string& value, CliResult& result,
                  const platform::SceneManager& scenes) {
  GameConfig& c = result.config;
  if (flag == "--headless") {
    c.headless = true;
  } else if (flag == "--autoplay") {
    c.autoplay = true;
  } else if (flag == "--help") {
    result.action = CliAction::Help;
  } else if (flag == "--scene") {
    if (!scenes.Has(value))
      return "unknown scene " + Quote(value) + " (known: " + KnownScenes(scenes) + ")";
    c.scene = value;
  } else if (flag == "--seed") {
    std::uint64_t v = 0;
    if (!ParseUnsigned(value, std::numeric_limits<std::uint32_t>::max(), v))
      return "expected an integer from 0 to 4294967295, got " + Quote(value);
    c.seed = static_cast<std::uint32_t>(v);
  } else if (flag == "--frames") {
    std::uint64_t v = 0;
    if (!ParseUnsigned(value, std::numeric_limits<std::uint64_t>::max(), v) || v == 0)
      return "expected a whole number of frames, at least 1, got " + Quote(value);
    c.frames = v;
  } else if (flag == "--dt") {
    // ParseNumber accepts negative numbers, so it is the range test that turns down "-1".
    double v = 0;
    // Shorter frames would take days to reach any timed event, and near zero the frame time
    // rounds to a float denormal that never adds up: the run would never end.
    if (!ParseNumber(value, v) || !(v >= kMinFrameSeconds) || v > 1)
      return "expected seconds from 0.0001 to 1, got " + Quote(value);
    c.dt = static_cast<float>(v);
  } else if (flag == "--size") {
    // Splits at the first 'x', so "10x20x30" fails on the height "20x30". The npos test matters:
    // npos + 1 wraps to 0, and "500" would otherwise be read as 500 by 500.
    const auto x = value.find('x');
    int w = 0, h = 0;
    if (x == std::string::npos || !ParseSide(std::string_view(value).substr(0, x), w) ||
        !ParseSide(std::string_view(value).substr(x + 1), h))
      return "expected WIDTHxHEIGHT in pixels, each 1 to 8192, got " + Quote(value);
    c.width = w;
    c.height = h;
  } else if (flag == "--levels") {
    std::uint64_t v = 0;
    if (!ParseUnsigned(value, INT_MAX, v) || v == 0)
      return "expected a whole number of levels, at least 1, got " + Quote(value);
    c.levels = static_cast<int>(v);
  } else if (flag == "--data-dir") {
    c.dataDir = value;
  } else if (flag == "--script") {
    c.script = value;
  } else if (flag == "--dump") {
    c.dump = value;
  } else if (flag == "--screenshot") {
    c.screenshot = value;
  } else if (flag == "--record") {
    c.record = value;
  } else if (flag == "--replay") {
    c.replay = value;
  }
  return {};
}

}  // namespace

bool ParseUnsigned(std::string_view text, std::uint64_t max, std::uint64_t& out) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  std::uint64_t v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // from_chars stops at the first character it cannot use, so "12a" leaves ptr short of end. A
  // number too big for 64 bits sets ec; one that fits but exceeds the caller's limit is caught by
  // the last test.
  if (ec != std::errc() || ptr != end || v > max) return false;
  out = v;
  return true;
}

bool ParseNumber(std::string_view text, double& out) {
  if (text.empty()) return false;
  const char c = text.front();
  // from_chars also reads "inf" and "nan"; only digits, a point or a minus sign may start a number.
  if (!(c == '-' || c == '.' || (c >= '0' && c <= '9'))) return false;
  double v = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, v);
  // "-inf" gets past the first-character test because of its minus sign and parses as infinity, so
  // the finite check is still needed.
  if (ec != std::errc() || ptr != end || !std::isfinite(v)) return false;
  out = v;
  return true;
}

CliResult ParseCommandLine(const std::vector<std::string>& args,
                           const platform::SceneManager& scenes) {
  CliResult result;
  // Returns a copy of the result, whose config still holds the flags applied before the problem.
  auto fail = [&result](std::string message) {
    result.action = CliAction::Error;
    result.error = std::move(message);
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // The size test also turns down a bare "--", which names no flag.
    if (arg.size() <= 2 || arg.substr(0, 2) != "--")
      return fail("unexpected argument " + Quote(arg) + " (see --help)");
    std::string_view name = arg;
    std::optional<std::string> inlineValue;
    // Only the first '=' splits, so "--script=a=b" gives the value "a=b".
    if (const auto eq = arg.find('='); eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = std::string(arg.substr(eq + 1));
    }
    const FlagInfo* flag = FindFlag(name);
    if (!flag) return fail("unknown flag " + Printable(name) + " (see --help)");
    const std::string flagName(name);
    std::string value;
    if (!flag->takesValue) {
      // Tests for the presence of an inline value, not its content, so "--headless=" fails too.
      if (inlineValue) return fail(flagName + " takes no value");
    } else if (inlineValue) {
      value = *inlineValue;
    } else {
      // A following flag is not taken as the value: "--script --headless" is a missing value.
      if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
        return fail(flagName + ": missing value");
      // Moves past the value so that the loop does not read it as a flag. A value that itself
      // starts with "--" can only be given in the inline form.
      value = args[++i];
    }
    // Catches both "--script=" and an empty separate argument. Apply stores paths unchecked, and
    // the checks after the loop read an empty path as a flag that was not given.
    if (flag->takesValue && value.empty()) return fail(flagName + ": empty value");
    std::string problem = Apply(name, value, result, scenes);
    if (!problem.empty()) return fail(flagName + ": " + problem);
    // Help ends the pass at once: later arguments are not examined and the two-flag checks are
    // skipped, but a problem before --help is still reported.
    if (result.action == CliAction::Help) return result;
  }
  const GameConfig& c = result.config;
  if (!c.headless && !c.script.empty())
    return fail("--script needs --headless: scripts drive the headless runner only");
  if (!c.headless && !c.dump.empty())
    return fail("--dump needs --headless: only the headless runner writes dumps");
  return result;
}

std::string UsageText() {
  return R"(Usage: blockpuzzle [flags]

Opens the game in a window, or with --headless runs it without one at a fixed frame time.

  --headless          run without a window, as fast as possible
  --scene NAME        the scene to open (default: the game's main scene)
  --seed N            seed of every random draw, 0 to 4294967295 (default: a fresh one)
  --frames N          stop after N frames (headless without --script: default 1)
  --dt SECONDS        headless frame time, from 0.0001 to 1 (default 1/60)
  --size WxH          screen size in pixels, each 1 to 8192
                      (default 1080x1920 headless, 540x960 window)
  --data-dir DIR      folder of the save file (default: the XDG data directory)
  --script FILE       headless: drive input from a script
  --dump FILE         headless: write the scene as JSON when the run ends
  --screenshot FILE   write a PNG of the last frame when the run ends
  --autoplay          let the game play itself
  --levels N          with --autoplay: stop after N completed levels
  --record FILE       write a recording of the run
  --replay FILE       play a recording back
  --help              show this text

Flags take their value as `--flag value` or `--flag=value`. A bad flag or value exits with code 2.
)";
}

}  // namespace app
