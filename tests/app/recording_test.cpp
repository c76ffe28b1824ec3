/*
 * Proves that a run of the game can be written down as text and played back to the same result.
 * The tests climb from the text alone, through a recorder and a player working on engines in
 * memory, to whole runs of the game and of its window. In each, input goes from Recorder to
 * FormatRecording, back through ParseRecording, and into a Player or a replay run. Recorder and
 * player both act between a frame's input and its Step, so that order matters. The later tests
 * talk through files in a scratch directory and compare dumps, saves, exit codes or screenshots.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "app/recorder.h"
#include "app/recording_format.h"
#include "app/replay.h"
#include "app/run_flags.h"
#include "app/sdl_frontend.h"
#include "platform/engine.h"
#include "scenes/registry.h"
#include "tests/app/json_read.h"
#include "tests/app/run_game.h"

namespace {

using app::ParseRecording;
using app::RecordedEvent;
using app::RecordedOp;
using app::Recording;
using testrun::RunGame;
using testrun::ScratchDir;

// Fills only the fields that point events need. Click, Size and Dt carry their values in other
// fields, which the caller sets afterwards; until then those keep their defaults.
RecordedEvent Event(std::uint64_t frame, RecordedOp op, platform::Vec2 p = {}) {
  RecordedEvent e;
  e.frame = frame;
  e.op = op;
  e.point = p;
  return e;
}

// Compares the bit patterns because == is too lenient here: it takes -0.0f and 0.0f as equal, so a
// sign lost in the text would go unnoticed.
bool SameBits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

const char* kHeader =
    "blockpuzzle-recording 2\nbuild unknown\nseed 7\ndt 0.016666668\nscreen 1080 1920\n"
    "scene Main\n";

TEST(RecordingText, EveryEventAndAwkwardFloatReadsBackExactly) {
  Recording r;
  r.build = "0123456789abcdef";
  // The largest 32-bit unsigned value, 2^32 - 1. Reading it through a signed 32-bit integer would
  // fail or change it.
  r.seed = 4294967295u;
  r.dt = 1.0f / 60.0f;
  r.width = 1080;
  r.height = 1920;
  r.scene = "My Scene";
  // A negative value, the largest int and a key with a space. On a pref line the value comes
  // before the key, so the key can run to the end of the line, spaces included.
  r.prefs = {{"_level", 5}, {"_totalGems", -3}, {"odd key", 2147483647}};
  // Frames must not go backwards, though several events may share one. The points try a negative
  // zero, a small exponent, the largest float, the smallest normal float with a minus sign, and
  // thirds that have no exact decimal form.
  r.events = {Event(1, RecordedOp::Down, {540.25f, 0.1f}),
              Event(1, RecordedOp::Up, {-0.0f, 1e-7f}),
              Event(2, RecordedOp::Move, {3.4028235e38f, -1.17549435e-38f}),
              Event(2, RecordedOp::Touch, {1.0f / 3.0f, 2.0f / 3.0f}),
              Event(5, RecordedOp::TouchMove, {7, 8}),
              Event(5, RecordedOp::Untouch)};
  RecordedEvent click = Event(6, RecordedOp::Click);
  click.path = "Canvas/Main Menu/Theme";
  RecordedEvent size = Event(6, RecordedOp::Size);
  size.width = 1000;
  size.height = 1800;
  RecordedEvent dt = Event(9, RecordedOp::Dt);
  dt.dt = 0.1f;
  // Appended after the frame 5 events so that the list stays in frame order: 5, 6, 6, 9. The
  // parser refuses an earlier frame after a later one.
  r.events.insert(r.events.end(), {click, size, dt});
  // Digests are read only as exactly 16 hex digits, so 0 and 0x0123456789abcdef must be written
  // with their leading zeros. The all-ones value needs the full 64 bits.
  r.checks = {{1, 0}, {5, 0xffffffffffffffffULL}, {12, 0x0123456789abcdefULL}};
  // The end may lie past the last event, here frame 9, but not before the last recorded line, here
  // the check at frame 12.
  r.frames = 12;

  const std::string text = app::FormatRecording(r);
  const app::ParsedRecording back = ParseRecording(text);
  ASSERT_FALSE(back.error) << back.error->line << ": " << back.error->message;
  const Recording& b = back.recording;
  EXPECT_EQ(b.build, r.build);
  EXPECT_EQ(b.seed, r.seed);
  EXPECT_TRUE(SameBits(b.dt, r.dt));
  EXPECT_EQ(b.width, 1080);
  EXPECT_EQ(b.height, 1920);
  EXPECT_EQ(b.scene, "My Scene");
  EXPECT_EQ(b.prefs, r.prefs);
  EXPECT_EQ(b.frames, 12u);
  ASSERT_EQ(b.events.size(), r.events.size());
  // Compares every field whatever the op, so a value that strays into a field its op does not use
  // is caught too.
  for (std::size_t i = 0; i < r.events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(b.events[i].frame, r.events[i].frame);
    EXPECT_EQ(b.events[i].op, r.events[i].op);
    EXPECT_TRUE(SameBits(b.events[i].point.x, r.events[i].point.x));
    EXPECT_TRUE(SameBits(b.events[i].point.y, r.events[i].point.y));
    EXPECT_EQ(b.events[i].path, r.events[i].path);
    EXPECT_EQ(b.events[i].width, r.events[i].width);
    EXPECT_EQ(b.events[i].height, r.events[i].height);
    EXPECT_TRUE(SameBits(b.events[i].dt, r.events[i].dt));
  }
  ASSERT_EQ(b.checks.size(), r.checks.size());
  for (std::size_t i = 0; i < r.checks.size(); ++i) {
    EXPECT_EQ(b.checks[i].frame, r.checks[i].frame);
    EXPECT_EQ(b.checks[i].digest, r.checks[i].digest);
  }
  // Writing the parsed recording again must give the same text, which also covers the order in
  // which events and checks are woven together.
  EXPECT_EQ(app::FormatRecording(b), text);
  // A frame's check follows its events: it is taken after the frame ran.
  EXPECT_NE(text.find("5 untouch\n5 check ffffffffffffffff\n6 click"), std::string::npos) << text;
}

TEST(RecordingText, CommentsBlankLinesAndWindowsLineEndsAreRead) {
  const auto parsed = ParseRecording(
      "blockpuzzle-recording 2\r\nbuild unknown\r\n# made by hand\r\nseed 1\r\n\r\ndt "
      "0.5\r\nscreen 10 20\r\n"
      "scene Main\r\npref 3 _level\r\n# the press\r\n4 down 1 2\r\nend 4\r\n");
  ASSERT_FALSE(parsed.error) << parsed.error->line << ": " << parsed.error->message;
  // With Windows line ends a carriage return left on the line would show up here as part of the
  // scene's name.
  EXPECT_EQ(parsed.recording.scene, "Main");
  EXPECT_EQ(parsed.recording.prefs.size(), 1u);
  ASSERT_EQ(parsed.recording.events.size(), 1u);
  EXPECT_EQ(parsed.recording.events[0].point.y, 2.0f);
}

TEST(RecordingText, AForeignTruncatedOrBrokenFileNamesItsLineAndProblem) {
  const std::string h = kHeader;
  const struct {
    std::string text;
    std::size_t line;
    const char* message;  // the start of the message
  } cases[] = {
      {"", 1, "empty file: not a blockpuzzle recording"},
      {"{\"scene\": \"Main\"}\n", 1, "not a blockpuzzle recording"},
      {"frames 10\ndown 1 2\n", 1, "not a blockpuzzle recording"},
      {"blockpuzzle-recording 3\n", 1,
       "recording format version 3 is not supported: this build reads version 2"},
      // A recording from before the state checks is refused, not replayed unchecked.
      {"blockpuzzle-recording 1\nseed 7\n", 1,
       "recording format version 1 is from an older build of the game and has no state checks"},
      {"blockpuzzle-recording one\n", 1, "expected \"blockpuzzle-recording VERSION\""},
      {"blockpuzzle-recording 2\n", 1, "the recording ends before its \"build\" line"},
      {"blockpuzzle-recording 2\nbuild 12ab\n", 2, "build: expected 16 hex digits"},
      {"blockpuzzle-recording 2\nbuild unknown\n", 2,
       "the recording ends before its \"seed\" line"},
      {"blockpuzzle-recording 2\nbuild unknown\nseed -1\n", 3, "seed: expected an integer"},
      {"blockpuzzle-recording 2\nbuild unknown\nseed 1\ndt 0\n", 4,
       "dt: expected seconds more than 0"},
      {"blockpuzzle-recording 2\nbuild unknown\nseed 1\ndt nan\n", 4, "dt: expected seconds"},
      {"blockpuzzle-recording 2\nbuild unknown\nseed 1\ndt 0.00009\n", 4,
       "dt: expected seconds from 0.0001 to 1"},
      {"blockpuzzle-recording 2\nbuild unknown\nseed 1\ndt 0.1\nscreen 0 10\n", 5,
       "expected a screen size"},
      {"blockpuzzle-recording 2\nbuild unknown\nseed 1\ndt 0.1\nscene Main\n", 5,
       "expected \"screen"},
      {h + "3 down 1 2\n4 up 1 2\n", 8, "the recording ends without its \"end FRAMES\" line"},
      {h + "3 down 1 2\nend 5", 8, "the last line has no line end: the recording is cut short"},
      {h + "3 down 1 2\n4 up 1", 8, "up takes X Y"},
      {h + "3 dow", 7, "unknown event \"dow\""},
      // What is echoed from the file cannot steer the terminal.
      {h + "3 dow\x1b]0;x\x07\nend 4\n", 7, "unknown event \"dow\\x1B]0;x\\x07\""},
      {h + "3 down 1 inf\nend 4\n", 7, "down: expected two numbers"},
      {h + "5 down 1 2\n4 up 1 2\nend 6\n", 8, "frame 4 comes after frame 5"},
      {h + "0 down 1 2\nend 6\n", 7, "expected a frame number (from 1)"},
      {h + "3 down 1 2\npref 1 _level\nend 6\n", 8, "save values belong before the first frame"},
      {h + "pref 1 _level\npref 2 _level\nend 0\n", 8, "the save value \"_level\" is given twice"},
      {h + "pref x _level\nend 0\n", 7, "expected \"pref VALUE KEY\""},
      {h + "9 down 1 2\nend 8\n", 8, "end 8 comes before the last recorded frame 9"},
      {h + "end 8\n3 down 1 2\n", 8, "unexpected text after the end line"},
      {h + "3 click\nend 8\n", 7, "click needs the scene path of a button"},
      {h + "3 size 10 99999\nend 8\n", 7, "expected a screen size"},
      {h + "3 dt 2\nend 8\n", 7, "dt: expected seconds"},
      {h + "3 untouch 1\nend 8\n", 7, "untouch takes no arguments"},
      {h + "3 check 12\nend 8\n", 7, "check: expected a digest of 16 hex digits"},
      {h + "3 check 0123456789ABCDEF\nend 8\n", 7, "check: expected a digest of 16 hex digits"},
      {h + "3 check 0123456789abcdef\n3 up 1 2\nend 8\n", 8,
       "frame 3: nothing may follow its check"},
      {h + "9 check 0123456789abcdef\nend 8\n", 8, "end 8 comes before the last"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parsed = ParseRecording(c.text);
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.error->line, c.line);
    // rfind with position 0 can match only at the very start, so this is a "starts with" test. The
    // table can then leave out the tail of a long message.
    EXPECT_EQ(parsed.error->message.rfind(c.message, 0), 0u) << parsed.error->message;
    // A failed parse hands back no events, even those read before the bad line. In the case where
    // frame 4 follows frame 5, the press at frame 5 was well formed and must still be gone.
    EXPECT_TRUE(parsed.recording.events.empty());
  }
}

// What a frame's input looks like to the game, from the engine's public readers.
std::string Seen(const platform::Input& in) {
  // Holds both edges as well as the held state, because a release and a press in one frame leave
  // the button held just as it was. Positions go through std::to_string, which keeps six decimals;
  // the points used below are exact within that.
  std::string s = std::to_string(in.GetMouseButtonDown(0)) +
                  std::to_string(in.GetMouseButtonUp(0)) + std::to_string(in.GetMouseButton(0)) +
                  " " + std::to_string(in.mousePosition().x) + "," +
                  std::to_string(in.mousePosition().y);
  // The touch is asked for only when there is one, so a frame without a touch gives a shorter
  // string that cannot equal one with a touch.
  if (in.touchCount() > 0) {
    const platform::Touch t = in.GetTouch(0);
    s += " touch " + std::to_string(t.position.x) + "," + std::to_string(t.position.y) + " " +
         std::to_string(static_cast<int>(t.phase));
  }
  return s;
}

TEST(Recorder, WritesEachFramesInputAsEventsThatReproduceItExactly) {
  // Frames of backend calls, the awkward ones included: both edges in one frame in either order,
  // a touch that begins and moves in one frame, a move while nothing else changes, a resize.
  using In = platform::Input;
  // Indices here count from 0 while recorded frames count from 1, so entry 3 is frame 4 in
  // messages. The entries build on each other: the press in entry 1 is still held when entry 3
  // releases it.
  const std::vector<std::function<void(platform::Engine&)>> frames = {
      [](platform::Engine& e) {
        // A move with no button held still changes the pointer's position, so it has to be
        // recorded.
        e.input().PointerMove({10, 20});
      },
      [](platform::Engine& e) {
        e.input().PointerDown({11, 21});
      },
      [](platform::Engine&) {},
      [](platform::Engine& e) {
        // Released and pressed again within one frame: the button is held before and after, and
        // only the two edges tell that anything happened.
        e.input().PointerUp({12, 22});
        e.input().PointerDown({13.5f, 23.25f});
      },
      [](platform::Engine& e) {
        // Starts held and ends released, with a whole extra press between. The last point, (16,
        // 26), is the one that must remain.
        e.input().PointerUp({14, 24});
        e.input().PointerDown({15, 25});
        e.input().PointerUp({16, 26});
      },
      [](platform::Engine& e) {
        e.input().TouchDown({1, 2});
        e.input().TouchMove({3, 4});
      },
      [](platform::Engine&) {},
      [](platform::Engine& e) {
        e.input().TouchMove({5, 6});
      },
      [](platform::Engine& e) {
        // One touch ends and the next begins in the same frame.
        e.input().TouchUp();
        e.input().TouchDown({7, 8});
      },
      [](platform::Engine& e) {
        e.input().TouchUp();
        e.SetScreenSize(500, 900);
      },
      [](platform::Engine& e) {
        In& in = e.input();
        in.PointerDown({1, 1});
        in.PointerMove({2, 2});
      },
  };
  // Both engines have to start from the same state, so they are made the same way. The check is an
  // EXPECT because an ASSERT returns void and cannot be used in a lambda that returns a value.
  auto demo = [] {
    auto engine = std::make_unique<platform::Engine>();
    scenes::RegisterAll(engine->scenes());
    EXPECT_TRUE(engine->LoadSceneNow("Demo"));
    return engine;
  };
  auto original = demo();
  // Built once the scene is loaded and before the first frame, since it takes the starting scene,
  // screen, seed and save values from the engine.
  app::Recorder recorder(*original, 1.0f / 60);
  std::vector<std::string> seen;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    frames[i](*original);
    // Told of the click before BeforeStep, which puts it in the frame about to run: index 3, so
    // frame 4.
    if (i == 3) recorder.Clicked("Canvas/NoSuchButton");
    // One longer frame in the middle. The recording must note the change at index 7 and also the
    // return to the usual step at index 8.
    const float dt = i == 7 ? 0.05f : 1.0f / 60;
    // Runs after the frame's input has arrived and before Step. The input is noted at the same
    // point, so it is what the step is about to work with.
    recorder.BeforeStep(*original, dt);
    seen.push_back(Seen(original->input()));
    original->Step(dt);
  }
  // Through the text, as a replay reads it.
  const auto parsed = ParseRecording(app::FormatRecording(recorder.recording()));
  ASSERT_FALSE(parsed.error) << parsed.error->message;
  // Frames without input count too: entries 2 and 6 do nothing, yet the total is 11.
  EXPECT_EQ(parsed.recording.frames, frames.size());

  auto copy = demo();
  app::Player player(parsed.recording, "r.txt");
  std::size_t clicks = 0;
  // Exactly one click may be in the recording, the one reported by hand; the raw presses above
  // must not be turned into clicks.
  for (const auto& e : parsed.recording.events) clicks += e.op == RecordedOp::Click ? 1 : 0;
  EXPECT_EQ(clicks, 1u);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE(i);
    // The player must not be done before any of the recorded frames, and must be done straight
    // after the last one, as checked below the loop.
    ASSERT_FALSE(player.Done(*copy));
    float dt = 0;
    std::string error;
    // The recorded click finds no such button here: the replay says so.
    const bool ok = player.BeforeStep(*copy, dt, &error);
    // Only frame 4 fails. The input and step length are compared for that frame as well, so the
    // player must still apply the rest of the frame when its click cannot be made.
    EXPECT_EQ(ok, i != 3) << error;
    if (i == 3) {
      EXPECT_EQ(
          error.rfind("r.txt: diverged at frame 4: a recorded click cannot be made: no object "
                      "at \"Canvas/NoSuchButton\"",
                      0),
          0u)
          << error;
    }
    EXPECT_EQ(Seen(copy->input()), seen[i]);
    EXPECT_FLOAT_EQ(dt, i == 7 ? 0.05f : 1.0f / 60);
    // The screen keeps its starting width of 1080 until the resize recorded with entry 9, which
    // has to be in force before that frame's step.
    EXPECT_EQ(copy->screenWidth(), i >= 9 ? 500 : 1080);
    copy->Step(dt);
  }
  EXPECT_TRUE(player.Done(*copy));
}

TEST(Recorder, TheHeaderTakesTheEnginesSeedScreenSceneAndSaveValues) {
  platform::EngineConfig config;
  config.screenWidth = 300;
  config.screenHeight = 500;
  config.seed = 99;
  platform::Engine engine(config);
  // Set before the recorder is built, since the header holds the save values as they were at that
  // moment.
  engine.prefs().SetInt("_level", 9);
  scenes::RegisterAll(engine.scenes());
  ASSERT_TRUE(engine.LoadSceneNow("Demo"));
  app::Recorder recorder(engine, 0.02f);
  const Recording& r = recorder.recording();
  EXPECT_EQ(r.seed, 99u);
  EXPECT_EQ(r.width, 300);
  EXPECT_EQ(r.height, 500);
  EXPECT_EQ(r.scene, "Demo");
  EXPECT_EQ(r.dt, 0.02f);
  EXPECT_EQ(r.prefs, (std::vector<std::pair<std::string, int>>{{"_level", 9}}));
  // Building a recorder counts no frame; no BeforeStep has been called.
  EXPECT_EQ(r.frames, 0u);

  // The replay's engine starts from those values in memory only.
  std::string error;
  auto replay = app::CreateReplayGame(r, &error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->prefs().path(), "");
  EXPECT_EQ(replay->prefs().GetInt("_level"), 9);
  EXPECT_EQ(replay->random().seed(), 99u);
  EXPECT_EQ(replay->screenWidth(), 300);
  EXPECT_EQ(replay->scenes().activeSceneName(), "Demo");

  // Works on a copy, because r refers to the recorder's own recording. Only the scene differs, so
  // the refusal can come from nothing else.
  Recording unknown = r;
  unknown.scene = "NoSuchScene";
  EXPECT_FALSE(app::CreateReplayGame(unknown, &error));
  EXPECT_EQ(error, "the recording's scene \"NoSuchScene\" is not in this build");
}

TEST(RunFlags, ConflictsAreRefusedBeforeTheRun) {
  // Starts each case from a default config, so only the flags it sets can conflict. An empty
  // answer means the flags go together; otherwise the answer is the message.
  auto with = [](const std::function<void(app::GameConfig&)>& set) {
    app::GameConfig c;
    set(c);
    return app::CheckRunFlags(c);
  };
  EXPECT_EQ(with([](auto&) {}), "");
  EXPECT_EQ(with([](auto& c) { c.autoplay = true; }), "");  // the window plays on until closed
  EXPECT_EQ(with([](auto& c) {
              c.replay = "r.txt";
              c.frames = 10;
              c.headless = true;
            }),
            "");
  EXPECT_EQ(with([](auto& c) {
              c.record = "r.txt";
              c.headless = true;
              c.script = "s.txt";
            }),
            "");
  const struct {
    std::function<void(app::GameConfig&)> set;
    const char* message;
  } refused[] = {
      {[](auto& c) {
         c.replay = "r";
         c.seed = 3;
       },
       "--replay: --seed cannot be used with a replay"},
      {[](auto& c) {
         c.replay = "r";
         c.dt = 0.5f;
       },
       "--replay: --dt cannot be used with a replay"},
      {[](auto& c) {
         c.replay = "r";
         c.dataDir = "d";
       },
       "--replay: --data-dir cannot be used with a replay"},
      {[](auto& c) {
         c.replay = "r";
         c.record = "w";
       },
       "--replay: --record cannot be used with a replay"},
      {[](auto& c) {
         c.replay = "r";
         c.autoplay = true;
       },
       "--replay: --autoplay cannot be used with a replay"},
      {[](auto& c) { c.levels = 2; }, "--levels needs --autoplay"},
      {[](auto& c) {
         // These flags break two rules, as a headless autoplay also needs a limit. The clash with
         // the script must be the one reported, so the order of the checks in CheckRunFlags
         // matters.
         c.autoplay = true;
         c.headless = true;
         c.script = "s";
       },
       "--autoplay and --script both drive the input"},
      {[](auto& c) {
         c.autoplay = true;
         c.headless = true;
       },
       "--autoplay with --headless needs --levels N or --frames N"},
  };
  for (const auto& r : refused) EXPECT_EQ(with(r.set).rfind(r.message, 0), 0u) << with(r.set);
}

// --- The binary --------------------------------------------------------------------------------

TEST(RecordingGame, AnAutoplayedGameReplaysToTheSameDumpWithoutTouchingTheSave) {
  ScratchDir dir;
  const auto played = RunGame(dir, {"--headless", "--autoplay", "--levels", "1", "--seed", "21",
                                    "--record", "r.txt", "--dump", "a.json"});
  ASSERT_EQ(played.code, 0) << played.err;
  const std::string save = testrun::ReadFile(dir.path() / "data" / "prefs");
  // Guards the comparison at the end of the replay: two empty reads would be equal and prove
  // nothing.
  ASSERT_FALSE(save.empty());

  const auto replayed =
      RunGame(dir, {"--headless", "--replay", "r.txt", "--dump", "b.json"}, false);
  ASSERT_EQ(replayed.code, 0) << replayed.err;
  const std::string a = testrun::ReadFile(dir.path() / "a.json");
  // Makes sure the run got as far as a completed level, so the equal dumps cover real play and not
  // just the menu.
  EXPECT_NE(a.find("\"isLevelComplete\":true"), std::string::npos);
  EXPECT_EQ(a, testrun::ReadFile(dir.path() / "b.json"));
  EXPECT_EQ(testrun::ReadFile(dir.path() / "data" / "prefs"), save);

  // --frames stops a replay early, at the frame a bug shows, exactly as the run was then.
  const auto early = RunGame(
      dir, {"--headless", "--replay", "r.txt", "--frames", "120", "--dump", "c.json"}, false);
  ASSERT_EQ(early.code, 0) << early.err;
  // Plays the same seed again from the start and stops at frame 120. It uses a data directory of
  // its own because the first run left its save in the usual one, and starting from that would be
  // a different game.
  const auto cut = RunGame(dir,
                           {"--headless", "--autoplay", "--levels", "1", "--seed", "21", "--frames",
                            "120", "--data-dir", "fresh", "--dump", "d.json"},
                           false);
  ASSERT_EQ(cut.code, 0) << cut.err;
  EXPECT_EQ(testrun::ReadFile(dir.path() / "c.json"), testrun::ReadFile(dir.path() / "d.json"));
}

TEST(RecordingGame, ARecordedScriptFromAPlayedSaveReplaysToTheSameDump) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.path() / "data");
  testrun::WriteFile(dir.path() / "data" / "prefs",
                     "blockpuzzle-preferences 1\n_level=6\n_highScore=120\nmusic=0\n");
  // Starts the game, then drags the pointer from (540, 273) in two moves and lets go where the
  // last move ended.
  testrun::WriteFile(dir / "s.txt",
                     "frames 2\nclick Canvas/MainMenu/Start/ButtonStart\nframes 3\n"
                     "down 540 273\nmove 500 700\nmove 450 1100\nup 450 1100\nwait 1\n");
  const auto played = RunGame(dir, {"--headless", "--seed", "5", "--dt", "0.02", "--script",
                                    "s.txt", "--record", "r.txt", "--dump", "a.json"});
  ASSERT_EQ(played.code, 0) << played.err;
  const std::string text = testrun::ReadFile(dir.path() / "r.txt");
  EXPECT_NE(text.find("\npref 6 _level\n"), std::string::npos) << text;
  // The step length is written as the short decimal given on the command line, not as the longer
  // digits of the nearest float.
  EXPECT_NE(text.find("\ndt 0.02\n"), std::string::npos) << text;
  const auto replayed =
      RunGame(dir, {"--headless", "--replay", "r.txt", "--dump", "b.json"}, false);
  ASSERT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_EQ(testrun::ReadFile(dir.path() / "a.json"), testrun::ReadFile(dir.path() / "b.json"));
}

TEST(RecordingGame, ARecordingStartsFromTheKeptGameInProgressAndReplaysItExactly) {
  ScratchDir dir;
  std::filesystem::create_directories(dir.path() / "data");
  testrun::WriteFile(dir.path() / "data" / "prefs", "blockpuzzle-preferences 1\n_level=1\n");
  // A game under way, with squares on the board and one line done of a goal of 3. The dump is
  // checked for these, which a freshly started game would not give.
  const std::string kept =
      "blockpuzzle-game 1\nlevel 1\nmode Lines\ngoal 3\ndone 1\nscore 10\nrunning 10\n"
      "square 12 Square2\nsquare 13 Square2\ntray Single - Line3Lying\nend\n";
  testrun::WriteFile(dir.path() / "data" / "game", kept);
  testrun::WriteFile(dir / "s.txt",
                     "frames 2\nclick Canvas/MainMenu/Start/ButtonStart\nframes 30\n");
  const auto played = RunGame(dir, {"--headless", "--seed", "3", "--script", "s.txt", "--record",
                                    "r.txt", "--dump", "a.json"});
  ASSERT_EQ(played.code, 0) << played.err;
  // The kept game spans several lines but has to fit on one line of the recording, so a space
  // becomes %20 and a line end %0A: "blockpuzzle-game 1", then "level", is written
  // blockpuzzle-game%201%0Alevel.
  EXPECT_NE(testrun::ReadFile(dir.path() / "r.txt").find("\ngame blockpuzzle-game%201%0Alevel"),
            std::string::npos);
  const std::string a = testrun::ReadFile(dir.path() / "a.json");
  EXPECT_NE(a.find("\"Modes/LinesGame/Board/Square2\""), std::string::npos) << "resumed";
  // The goal of 3 less the 1 line already done.
  EXPECT_NE(a.find("\"linesCounter\":2"), std::string::npos);

  // The replay resumes the recorded game, not the one in the save, which it leaves alone.
  testrun::WriteFile(dir.path() / "data" / "game", "damaged");
  const auto replayed =
      RunGame(dir, {"--headless", "--replay", "r.txt", "--dump", "b.json"}, false);
  ASSERT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_EQ(a, testrun::ReadFile(dir.path() / "b.json"));
  // The file still holds the text written above, so the replay did not write a game of its own
  // over it.
  EXPECT_EQ(testrun::ReadFile(dir.path() / "data" / "game"), "damaged");
}

// A recording checks the game's state every few seconds and at its end: an edited recording stops
// its replay at the first check it fails, and a recording from another build says so.
TEST(RecordingGame, AnEditedRecordingStopsItsReplayAtTheFrameItDiverges) {
  ScratchDir dir;
  const auto played = RunGame(
      dir, {"--headless", "--autoplay", "--frames", "1200", "--seed", "8", "--record", "r.txt"});
  ASSERT_EQ(played.code, 0) << played.err;
  const std::string text = testrun::ReadFile(dir.path() / "r.txt");
  // The frames of the checks, in order.
  std::vector<std::string> checks;
  // From each " check " it goes back to the line end before it and takes what lies between. For
  // "\n300 check ab" the line end is at 0 and the match at 4, so substr(1, 3) gives "300".
  for (std::size_t at = text.find(" check "); at != std::string::npos;
       at = text.find(" check ", at + 1))
    checks.push_back(text.substr(text.rfind('\n', at) + 1, at - text.rfind('\n', at) - 1));
  // The first two checks are used by the cases below and the last is the one at the end, so at
  // least three are needed to keep them apart.
  ASSERT_GE(checks.size(), 3u) << text;
  EXPECT_EQ(checks.back(), "1200") << "the state at the end is checked";

  // The first press (on Start) moved off its button: the game never starts.
  std::string moved = text;
  const std::size_t down = moved.find(" down ");
  ASSERT_NE(down, std::string::npos);
  // Replaces the rest of the line but keeps the frame number before it: "12 down 540 900" becomes
  // "12 down 1 1". The text still parses, so the replay fails by its state and not by its form.
  moved.replace(down, moved.find('\n', down) - down, " down 1 1");
  testrun::WriteFile(dir / "moved.txt", moved);
  // A check's digest changed by hand: that check fails.
  std::string forged = text;
  // " check " is 7 characters long, so adding 7 after the frame number lands on the first digit of
  // the digest.
  const std::size_t second = forged.find(checks[1] + " check ") + checks[1].size() + 7;
  // The new character is always a different one and still a hex digit, so the line stays well
  // formed and only the comparison can fail.
  forged[second] = forged[second] == '0' ? '1' : '0';
  testrun::WriteFile(dir / "forged.txt", forged);
  // The same, recorded by another build: the message names the likely cause.
  std::string foreign = moved;
  // Swaps 16 characters for 16, so the recording must carry a real build id. If it said "unknown",
  // the replacement would also eat into the seed line.
  foreign.replace(foreign.find("build ") + 6, 16, "00000000000000ff");
  testrun::WriteFile(dir / "foreign.txt", foreign);

  const struct {
    const char* file;
    std::string frame;  // where it diverges
    std::string message;
  } cases[] = {
      {"moved.txt", checks[0], "moved.txt: diverged at frame " + checks[0] + "\n"},
      {"forged.txt", checks[1], "forged.txt: diverged at frame " + checks[1] + "\n"},
      {"foreign.txt", checks[0],
       "foreign.txt: diverged at frame " + checks[0] +
           " (the recording was made by another build of the game: build 00000000000000ff, this "
           "is "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto r = RunGame(dir, {"--headless", "--replay", c.file, "--dump", "d.json"}, false);
    // Code 1 means that the replay ran and diverged; a recording that cannot be used at all gives
    // code 2, as the next test shows.
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // It stopped where it diverged, and the dump shows that frame.
    EXPECT_EQ(testjson::Parse(testrun::ReadFile(dir.path() / "d.json"))["frame"].number,
              std::stod(c.frame));
  }
  // Only the build differs: the replay still follows the recording to its end.
  std::string rebuilt = text;
  // Made from the untouched text, not from the moved press, so the build id is the only
  // difference. A different build alone must not stop a replay.
  rebuilt.replace(rebuilt.find("build ") + 6, 16, "00000000000000ff");
  testrun::WriteFile(dir / "rebuilt.txt", rebuilt);
  const auto same = RunGame(dir, {"--headless", "--replay", "rebuilt.txt"}, false);
  EXPECT_EQ(same.code, 0) << same.err;
}

TEST(RecordingGame, AForeignTruncatedOrMissingRecordingIsRefusedWithCodeTwo) {
  ScratchDir dir;
  const auto played = RunGame(
      dir, {"--headless", "--autoplay", "--frames", "200", "--seed", "2", "--record", "r.txt"});
  ASSERT_EQ(played.code, 0) << played.err;
  const std::string text = testrun::ReadFile(dir.path() / "r.txt");
  // Cut inside the events: the end line is missing.
  const std::string cut = text.substr(0, text.find('\n', text.size() / 2) + 1);
  // The cut falls just after a line end, so the number of line ends is also the number of the last
  // line, which is where the parser reports the missing end.
  const std::size_t cutLines = static_cast<std::size_t>(std::count(cut.begin(), cut.end(), '\n'));
  testrun::WriteFile(dir / "cut.txt", cut);
  testrun::WriteFile(dir / "foreign.txt", "frames 10\nclick Canvas/Button\n");
  std::string future = text;
  // Changes the first line only. The rest is still a good version 2 recording, so the version
  // number alone must get it refused.
  future.replace(0, future.find('\n'), "blockpuzzle-recording 7");
  testrun::WriteFile(dir / "future.txt", future);

  const std::pair<std::string, std::string> cases[] = {
      {"cut.txt", "blockpuzzle: cut.txt:" + std::to_string(cutLines) +
                      ": the recording ends without its \"end FRAMES\" line: it is cut short\n"},
      {"foreign.txt", "blockpuzzle: foreign.txt:1: not a blockpuzzle recording"},
      {"future.txt",
       "blockpuzzle: future.txt:1: recording format version 7 is not supported: this build reads "
       "version 2\n"},
      {"missing.txt", "blockpuzzle: cannot read recording missing.txt: "},
  };
  for (const auto& [file, message] : cases) {
    const auto r = RunGame(dir, {"--headless", "--replay", file, "--dump", "d.json"}, false);
    EXPECT_EQ(r.code, 2) << file;
    EXPECT_EQ(r.err.rfind(message, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    // Refused before any frame ran, so not even a dump is left behind. A replay that diverges does
    // write one.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "d.json"));
  }
}

// The window: the autoplay plays there too, its real frame times are recorded, and the headless
// replay of that recording ends on the very same frame, as the window's replay does.
TEST(RecordingWindow, AWindowRunReplaysHeadlessAndInTheWindowToTheSameLastFrame) {
  // The dummy drivers let SDL run without a display or a sound device. They have to be chosen
  // before RunWindowed starts SDL.
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  ScratchDir dir;
  app::GameConfig config;
  config.autoplay = true;
  // In a window the autoplay has no limit of its own and would go on until the window is closed,
  // so the frame count is what ends this run.
  config.frames = 90;
  config.seed = 4;
  config.width = 270;
  config.height = 480;
  config.dataDir = dir / "data";
  config.record = dir / "r.txt";
  config.screenshot = dir / "window.png";
  ASSERT_EQ(app::RunWindowed(config), 0);
  const std::string text = testrun::ReadFile(dir.path() / "r.txt");
  // Matches only a step length recorded at a frame, as in "5 dt 0.02". The header's dt stands at
  // the start of its line, with no space before it.
  EXPECT_NE(text.find(" dt "), std::string::npos) << "real frame times are recorded";
  EXPECT_NE(text.find(" down "), std::string::npos);

  // Sets no size, seed or data directory: the replay takes the screen and seed from the recording,
  // and a seed or data directory given along with a replay is refused.
  app::GameConfig replay;
  replay.replay = dir / "r.txt";
  replay.screenshot = dir / "replay-window.png";
  ASSERT_EQ(app::RunWindowed(replay), 0);
  const auto headless =
      RunGame(dir, {"--headless", "--replay", "r.txt", "--screenshot", "replay.png"}, false);
  ASSERT_EQ(headless.code, 0) << headless.err;
  const std::string shot = testrun::ReadFile(dir.path() / "window.png");
  ASSERT_FALSE(shot.empty());
  // Compares the PNG files byte for byte, so the window and the headless run must both draw and
  // encode the last frame alike.
  EXPECT_EQ(testrun::ReadFile(dir.path() / "replay.png"), shot);
  EXPECT_EQ(testrun::ReadFile(dir.path() / "replay-window.png"), shot);
}

}  // namespace
