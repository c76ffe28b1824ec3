/*
 * Checks how the game reads its command line, first in process and then through the built binary.
 * The in-process tests hand a list of arguments to the parser together with a small scene
 * registry, then compare the action, the config or the exact error text with a table row. The last
 * test starts the real game in a scratch folder, because exit codes, the output stream and the
 * rules that span several flags can only be seen there. Error texts are compared word for word, so
 * a change of wording in the parser has to be made in these tables too.
 */
#include "app/cli.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/game.h"
#include "platform/scene.h"
#include "tests/app/run_game.h"

namespace {

using app::CliAction;
using app::GameConfig;

// The setup callbacks are empty because these tests need the names alone and load no scene. One
// name holds a space, so values and the list of known scenes are tried with one.
platform::SceneManager KnownScenes() {
  platform::SceneManager m;
  m.Register("Demo", [](platform::Scene&) {});
  m.Register("Main Menu", [](platform::Scene&) {});
  return m;
}

// The arguments start at the first flag, with no program name in front. Each call builds a new
// registry that is gone once the call returns, so the result must not refer back to it.
app::CliResult Parse(const std::vector<std::string>& args) {
  return app::ParseCommandLine(args, KnownScenes());
}

// A row holds a predicate rather than a whole expected config, so it states just the fields its
// flags are about and survives new fields or changed defaults elsewhere.
struct GoodCase {
  std::vector<std::string> args;
  std::function<bool(const GameConfig&)> holds;
};

// Several rows sit exactly on a limit that must still be accepted: 4294967295 is the largest
// 32-bit seed, 18446744073709551615 the largest 64-bit frame count, 0.0001 and 1 are the ends of
// the step range, and 1x8192 uses both ends of the size range. In --dump=out=1.json only the first
// equals sign separates flag from value, so the path keeps the second. When a flag is repeated the
// last one counts, hence seed 2.
TEST(CommandLine, AcceptsEveryFlagInBothSpellings) {
  const GoodCase cases[] = {
      {{}, [](const GameConfig& c) { return !c.headless && c.scene.empty() && !c.seed; }},
      {{"--headless"}, [](const GameConfig& c) { return c.headless; }},
      {{"--scene", "Demo"}, [](const GameConfig& c) { return c.scene == "Demo"; }},
      {{"--scene=Main Menu"}, [](const GameConfig& c) { return c.scene == "Main Menu"; }},
      {{"--seed", "0"}, [](const GameConfig& c) { return c.seed == 0u; }},
      {{"--seed=4294967295"}, [](const GameConfig& c) { return c.seed == 4294967295u; }},
      {{"--frames", "18446744073709551615"},
       [](const GameConfig& c) { return c.frames == 18446744073709551615ull; }},
      {{"--dt=0.5"}, [](const GameConfig& c) { return c.dt == 0.5f; }},
      {{"--dt", "1"}, [](const GameConfig& c) { return c.dt == 1.0f; }},
      {{"--dt", "1e-3"}, [](const GameConfig& c) { return c.dt == 0.001f; }},
      {{"--dt", "0.0001"}, [](const GameConfig& c) { return c.dt == 0.0001f; }},
      {{"--size", "1x8192"}, [](const GameConfig& c) { return c.width == 1 && c.height == 8192; }},
      {{"--size=720x1280"}, [](const GameConfig& c) { return c.width == 720 && c.height == 1280; }},
      {{"--data-dir", "/tmp/x"}, [](const GameConfig& c) { return c.dataDir == "/tmp/x"; }},
      {{"--headless", "--script", "a b.txt", "--dump=out=1.json"},
       [](const GameConfig& c) { return c.script == "a b.txt" && c.dump == "out=1.json"; }},
      {{"--screenshot", "s.png"}, [](const GameConfig& c) { return c.screenshot == "s.png"; }},
      {{"--autoplay", "--levels", "3"},
       [](const GameConfig& c) { return c.autoplay && c.levels == 3; }},
      {{"--record=r.json", "--replay", "p.json"},
       [](const GameConfig& c) { return c.record == "r.json" && c.replay == "p.json"; }},
      {{"--seed", "1", "--seed", "2"}, [](const GameConfig& c) { return c.seed == 2u; }},
  };
  // The joined arguments serve as the label of a failing row, since the predicate itself can print
  // nothing useful.
  for (const GoodCase& t : cases) {
    std::string joined;
    for (const auto& a : t.args) joined += a + " ";
    const app::CliResult r = Parse(t.args);
    // Stops at the first refused row, because the config of a failed parse would tell nothing
    // about the predicate.
    ASSERT_EQ(r.action, CliAction::Run) << joined << ": " << r.error;
    EXPECT_TRUE(t.holds(r.config)) << joined;
  }
}

TEST(CommandLine, HelpStopsParsing) {
  // The next test shows that --bogus alone is an error, so getting Help here proves that nothing
  // after --help is looked at.
  EXPECT_EQ(Parse({"--help", "--bogus"}).action, CliAction::Help);
}

// Many rows lie one step outside a limit: 4294967296 for the seed, 18446744073709551616 for the
// frames, 2147483648 for the levels (one above the largest 32-bit int) and 8193 for a side. A flag
// that follows --script is not swallowed as its value. 0x100 is a width of 0 and a height of 100,
// not a hexadecimal number. The echo keeps 80 characters of an overlong value and then adds three
// dots, so 100000 sevens shrink to 80.
TEST(CommandLine, RejectsBadFlagsAndValuesWithOneLineNamingTheFlag) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--bogus"}, "unknown flag --bogus (see --help)"},
      {{"--bogus=1"}, "unknown flag --bogus (see --help)"},
      {{"game.txt"}, "unexpected argument \"game.txt\" (see --help)"},
      {{"-h"}, "unexpected argument \"-h\" (see --help)"},
      {{"--"}, "unexpected argument \"--\" (see --help)"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--seed"}, "--seed: missing value"},
      {{"--script", "--headless"}, "--script: missing value"},
      {{"--dump="}, "--dump: empty value"},
      {{"--seed", "-1"}, "--seed: expected an integer from 0 to 4294967295, got \"-1\""},
      {{"--seed", "+1"}, "--seed: expected an integer from 0 to 4294967295, got \"+1\""},
      {{"--seed", "4294967296"},
       "--seed: expected an integer from 0 to 4294967295, got \"4294967296\""},
      {{"--seed", "12abc"}, "--seed: expected an integer from 0 to 4294967295, got \"12abc\""},
      {{"--seed", " 1"}, "--seed: expected an integer from 0 to 4294967295, got \" 1\""},
      {{"--frames", "0"}, "--frames: expected a whole number of frames, at least 1, got \"0\""},
      {{"--frames", "18446744073709551616"},
       "--frames: expected a whole number of frames, at least 1, got \"18446744073709551616\""},
      {{"--frames", "1.5"}, "--frames: expected a whole number of frames, at least 1, got \"1.5\""},
      {{"--dt", "0"}, "--dt: expected seconds from 0.0001 to 1, got \"0\""},
      {{"--dt", "-0.5"}, "--dt: expected seconds from 0.0001 to 1, got \"-0.5\""},
      {{"--dt", "1.01"}, "--dt: expected seconds from 0.0001 to 1, got \"1.01\""},
      {{"--dt", "nan"}, "--dt: expected seconds from 0.0001 to 1, got \"nan\""},
      {{"--dt", "inf"}, "--dt: expected seconds from 0.0001 to 1, got \"inf\""},
      {{"--dt", "1e-50"}, "--dt: expected seconds from 0.0001 to 1, got \"1e-50\""},
      {{"--dt", "0.00009"}, "--dt: expected seconds from 0.0001 to 1, got \"0.00009\""},
      {{"--dt", "1e-39"}, "--dt: expected seconds from 0.0001 to 1, got \"1e-39\""},
      {{"--dt", "0.1s"}, "--dt: expected seconds from 0.0001 to 1, got \"0.1s\""},
      {{"--size", "0x100"},
       "--size: expected WIDTHxHEIGHT in pixels, each 1 to 8192, got \"0x100\""},
      {{"--size", "100x8193"},
       "--size: expected WIDTHxHEIGHT in pixels, each 1 to 8192, got \"100x8193\""},
      {{"--size", "100"}, "--size: expected WIDTHxHEIGHT in pixels, each 1 to 8192, got \"100\""},
      {{"--size", "10x10x10"},
       "--size: expected WIDTHxHEIGHT in pixels, each 1 to 8192, got \"10x10x10\""},
      {{"--size", "x10"}, "--size: expected WIDTHxHEIGHT in pixels, each 1 to 8192, got \"x10\""},
      {{"--levels", "0"}, "--levels: expected a whole number of levels, at least 1, got \"0\""},
      {{"--levels", "2147483648"},
       "--levels: expected a whole number of levels, at least 1, got \"2147483648\""},
      // Echoed values cannot steer the terminal or flood it: control bytes escaped, long ones cut.
      {{"--seed", "\x1b]0;owned\x07"},
       "--seed: expected an integer from 0 to 4294967295, got \"\\x1B]0;owned\\x07\""},
      {{"--bogus\x1b[2J"}, "unknown flag --bogus\\x1B[2J (see --help)"},
      {{"--frames", std::string(100000, '7')},
       "--frames: expected a whole number of frames, at least 1, got \"" + std::string(80, '7') +
           "...\""},
      {{"--scene", "Nowhere"}, "--scene: unknown scene \"Nowhere\" (known: Demo, Main Menu)"},
      {{"--scene", "demo"}, "--scene: unknown scene \"demo\" (known: Demo, Main Menu)"},
      {{"--script", "s.txt"}, "--script needs --headless: scripts drive the headless runner only"},
      {{"--dump", "d.json"}, "--dump needs --headless: only the headless runner writes dumps"},
  };
  // Uses EXPECT throughout, so one wrong message does not hide the rows after it. The newline
  // check guards the promise of a single line on stderr.
  for (const auto& [args, message] : cases) {
    const app::CliResult r = Parse(args);
    EXPECT_EQ(r.action, CliAction::Error) << message;
    EXPECT_EQ(r.error, message);
    EXPECT_EQ(r.error.find('\n'), std::string::npos);
  }
}

// The binary itself: the message reaches stderr as one line, the exit code is 2, and the real
// registry decides which scenes exist.
TEST(CommandLine, TheGameExitsWithCodeTwoAndOneLineOnStderr) {
  testrun::ScratchDir dir;
  // A message that ends in a newline gives the whole expected line, the others only its start. The
  // unknown scene row stops before the list of known scenes, so adding a scene to the game does
  // not break this test.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--headless", "--seed=x"},
       "blockpuzzle: --seed: expected an integer from 0 to 4294967295, got \"x\"\n"},
      {{"--headless", "--scene", "NoSuchScene"}, "blockpuzzle: --scene: unknown scene"},
      {{"--script", "s.txt"}, "blockpuzzle: --script needs --headless"},
      {{"--headless", "--autoplay"},
       "blockpuzzle: --autoplay with --headless needs --levels N or --frames N, or it would "
       "never end\n"},
  };
  for (const auto& [args, message] : cases) {
    const testrun::RunResult r = testrun::RunGame(dir, args);
    EXPECT_EQ(r.code, 2) << message;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(r.err.rfind(message, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
  }
  // Help that was asked for is a success: it goes to stdout with code 0, not to stderr with 2.
  const testrun::RunResult help = testrun::RunGame(dir, {"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--script FILE"), std::string::npos);
}

}  // namespace
