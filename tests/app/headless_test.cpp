/*
 * Runs the game without a window and checks what scripts, dumps and exit codes come out of it. The
 * first group starts the real binary in a scratch folder and looks at its exit code, its stderr
 * and the files it leaves. The second group calls the script runner in process on a hand-made
 * scene, where a probe component records the input of each frame and a counter records the clicks.
 * Exit code 2 goes with a run refused before it starts, code 1 with a failure on the way.
 */
#include "app/headless.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/engine.h"
#include "platform/preferences.h"
#include "platform/ui.h"
#include "scenes/registry.h"
#include "tests/app/json_read.h"
#include "tests/app/run_game.h"

namespace {

using testrun::RunGame;
using testrun::ScratchDir;

testjson::Value ReadDump(const std::string& path) {
  return testjson::Parse(testrun::ReadFile(path));
}

TEST(HeadlessGame, AScriptClicksTheDemoButtonByItsPath) {
  ScratchDir dir;
  testrun::WriteFile(dir / "s.txt", "frames 1\nclick Canvas/Button\nclick Canvas/Button\n");
  const auto r = RunGame(dir, {"--headless", "--scene", "Demo", "--seed", "3", "--script", "s.txt",
                               "--dump", "d.json"});
  ASSERT_EQ(r.code, 0) << r.err;
  const testjson::Value d = ReadDump(dir / "d.json");
  EXPECT_EQ(d["frame"].number, 5);  // one frame, then a press frame and a release frame per click
  EXPECT_EQ(d["seed"].number, 3);
  const auto& counter = testjson::ComponentOf(testjson::Object(d, "Canvas"), "DemoCounter");
  // Both clicks hit the same button, so a count of 2 shows that the first release was complete
  // before the second press.
  EXPECT_EQ(counter["clicks"].number, 2);
}

TEST(HeadlessGame, TheSameSeedAndScriptGiveTheSameDump) {
  ScratchDir dir;
  testrun::WriteFile(dir / "s.txt",
                     "down 540 960\nmove 300 700\nmove 200 400\nup 200 400\n"
                     "touch 500 500\ntouch 520 510\nuntouch\nwait 2.5\n");
  // Both runs share one scratch folder, so nothing that the first leaves behind may change the
  // second's dump.
  for (const char* out : {"a.json", "b.json"}) {
    const auto r =
        RunGame(dir, {"--headless", "--seed", "12345", "--script", "s.txt", "--dump", out});
    ASSERT_EQ(r.code, 0) << r.err;
  }
  const std::string a = testrun::ReadFile(dir / "a.json");
  // Without this, two empty files would pass as equal.
  EXPECT_FALSE(a.empty());
  EXPECT_EQ(a, testrun::ReadFile(dir / "b.json"));
  // No --scene was given, so the run must have fallen back to the registry's default.
  EXPECT_EQ(testjson::Parse(a)["scene"].string, scenes::DefaultScene());
}

// The third case sets a limit of 10 against a script of 100 frames. The limit wins and the run
// still succeeds and writes its final dump, but the script never gets as far as its own dump line.
TEST(HeadlessGame, FramesStopsTheRunAndDefaultsToOneWithoutAScript) {
  ScratchDir dir;
  testrun::WriteFile(dir / "s.txt", "frames 100\ndump mid.json\n");
  const struct {
    std::vector<std::string> args;
    double frame;
  } cases[] = {
      {{"--headless", "--dump", "d.json"}, 1},
      {{"--headless", "--frames", "7", "--dump", "d.json"}, 7},
      {{"--headless", "--frames=10", "--script", "s.txt", "--dump", "d.json"}, 10},
  };
  for (const auto& t : cases) {
    const auto r = RunGame(dir, t.args);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(ReadDump(dir / "d.json")["frame"].number, t.frame);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "mid.json")) << "the frame limit came first";
}

TEST(HeadlessGame, ScriptDumpsAndScreenshotsAreWrittenWhereTheyStand) {
  ScratchDir dir;
  // The path of a script's dump is the rest of the line, so it may hold a space.
  testrun::WriteFile(dir / "s.txt",
                     "frames 2\ndump one two.json\nwait 0.5\nscreenshot shot.png\nframes 1\n");
  const auto r =
      RunGame(dir, {"--headless", "--dt", "0.25", "--script", "s.txt", "--dump", "end.json"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(ReadDump(dir / "one two.json")["frame"].number, 2);
  // With a step of 0.25 the wait of 0.5 seconds takes 2 frames, so the run has 2 + 2 + 1 = 5
  // frames and ends at 5 * 0.25 = 1.25 seconds.
  EXPECT_EQ(ReadDump(dir / "end.json")["frame"].number, 5);
  EXPECT_EQ(ReadDump(dir / "end.json")["time"].number, 1.25);
  // A PNG file starts with a byte that is not text, followed by these three letters.
  EXPECT_EQ(testrun::ReadFile(dir / "shot.png").substr(1, 3), "PNG");
}

TEST(HeadlessGame, AScriptThatDoesNotParseRunsNothingAndExitsTwo) {
  ScratchDir dir;
  testrun::WriteFile(dir / "bad.txt", "frames 1\ndump early.json\n\nhop 3\n");
  const auto r = RunGame(dir, {"--headless", "--script", "bad.txt", "--dump", "d.json"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.err, "bad.txt:4: unknown command \"hop\"\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "early.json"));
  EXPECT_FALSE(std::filesystem::exists(dir / "d.json"));

  const auto missing = RunGame(dir, {"--headless", "--script", "nowhere.txt"});
  EXPECT_EQ(missing.code, 2);
  EXPECT_EQ(missing.err,
            "blockpuzzle: cannot read script nowhere.txt: No such file or directory\n");

  // What is not a regular file under the cap is refused at once, never waited on or swallowed.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  std::filesystem::create_directory(dir / "folder");
  { std::ofstream(dir / "huge"); }
  // One byte more than the cap: 64 shifted left by 20 is 67108864. Growing the empty file by a
  // resize avoids writing that much data.
  std::filesystem::resize_file(dir / "huge", (std::uintmax_t{64} << 20) + 1);  // sparse
  const std::pair<std::string, std::string> unreadable[] = {
      {"fifo", "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {"folder", "it is a folder"},
      {"huge", "larger than 67108864 bytes"},
  };
  // Scripts and recordings must refuse the same files with the same reasons; only the noun in the
  // message differs.
  for (const char* flag : {"--script", "--replay"}) {
    const std::string what = flag == std::string("--script") ? "script" : "recording";
    for (const auto& [file, why] : unreadable) {
      const auto r = RunGame(dir, {"--headless", flag, file}, flag == std::string("--script"));
      EXPECT_EQ(r.code, 2) << file;
      EXPECT_EQ(r.err.rfind("blockpuzzle: cannot read " + what + " " + file + ": " + why, 0), 0u)
          << r.err;
      EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
  }
}

// What the user wrote is echoed with its control bytes escaped and cut short: an escape sequence
// cannot retitle the terminal, a NUL cannot cut the message, a huge number cannot flood it.
TEST(HeadlessGame, EchoedScriptTextIsEscapedAndCut) {
  ScratchDir dir;
  const struct {
    std::string line, message;
  } cases[] = {
      {"hop\x1b]0;owned\x07", "s.txt:1: unknown command \"hop\\x1B]0;owned\\x07\""},
      {std::string("hop\0x", 5), "s.txt:1: unknown command \"hop\\x00x\""},
      {"frames " + std::string(100000, '9'),
       "s.txt:1: frames: expected a whole number of frames, got \"" + std::string(80, '9') +
           "...\""},
      {"click Canvas/\x1b[2J", "s.txt:1: click: no object at \"Canvas/\\x1B[2J\""},
  };
  for (const auto& c : cases) {
    testrun::WriteFile(dir / "s.txt", c.line + "\n");
    const auto r = RunGame(dir, {"--headless", "--scene", "Demo", "--script", "s.txt"});
    // The rows mix two kinds of failure: an unknown command or a bad number is found while parsing
    // and exits with 2, while a missing click target is found only during the run and exits with
    // 1.
    EXPECT_GE(r.code, 1);
    EXPECT_EQ(r.err, c.message + "\n");
  }
}

TEST(HeadlessGame, RunTimeFailuresExitOneWithAMessage) {
  ScratchDir dir;
  testrun::WriteFile(dir / "s.txt", "frames 1\nclick Canvas/Nope\n");
  const auto click = RunGame(dir, {"--headless", "--scene", "Demo", "--script", "s.txt"});
  EXPECT_EQ(click.code, 1);
  EXPECT_EQ(click.err, "s.txt:2: click: no object at \"Canvas/Nope\"\n");

  const auto dump = RunGame(dir, {"--headless", "--dump", "no/such/dir/d.json"});
  EXPECT_EQ(dump.code, 1);
  EXPECT_EQ(dump.err,
            "blockpuzzle: cannot write dump no/such/dir/d.json: No such file or directory\n");

  // Past a file-size limit the write fails and says so; the game is not killed by SIGXFSZ.
  testrun::WriteFile(dir / "old.json", "old");
  // The last argument is shell text that runs before the game and caps the size of the files it
  // may write. The dump does not fit, and the old content must survive, so the target may be
  // replaced only once the new file is complete.
  const auto full = RunGame(dir, {"--headless", "--dump", "old.json"}, true, "ulimit -f 1 && ");
  EXPECT_EQ(full.code, 1);
  EXPECT_EQ(full.err.rfind("blockpuzzle: cannot write dump old.json: File too large", 0), 0u)
      << full.err;
  EXPECT_EQ(testrun::ReadFile(dir / "old.json"), "old");
}

// A second copy of the game on a data folder in use is refused before it reads or writes a thing.
TEST(HeadlessGame, ASecondCopyOnTheSameDataFolderIsRefused) {
  ScratchDir dir;
  // This first run creates the save file, so there is something to compare against afterwards.
  ASSERT_EQ(RunGame(dir, {"--headless"}).code, 0);
  const std::string save = dir / "data/prefs";
  const std::string before = testrun::ReadFile(save);
  {
    // Holds the save for as long as the object lives. The enclosing block matters: it has to end
    // before the last run below, which expects the folder to be free again.
    platform::Preferences running(save);  // the first copy, still running
    ASSERT_FALSE(running.inUseElsewhere());
    const auto second = RunGame(dir, {"--headless", "--dump", "d.json"});
    EXPECT_EQ(second.code, 2);
    EXPECT_EQ(second.err, "blockpuzzle: another copy of the game is running on the save " + save +
                              "; close it first, or give this one another --data-dir\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "d.json"));
  }
  EXPECT_EQ(testrun::ReadFile(save), before);
  EXPECT_EQ(RunGame(dir, {"--headless"}).code, 0) << "free again once the first copy is gone";
}

// A stored level below 1 is played as level 1, with one warning.
TEST(HeadlessGame, AStoredLevelBelowOneIsReportedOnce) {
  ScratchDir dir;
  std::filesystem::create_directories(dir / "data");
  // A preferences file is a header line followed by one key=value line per entry.
  testrun::WriteFile(dir / "data/prefs", "blockpuzzle-preferences 1\n_level=-3\n");
  const auto r = RunGame(dir, {"--headless", "--autoplay", "--levels", "1", "--seed", "2"});
  EXPECT_EQ(r.code, 0) << r.err;
  // Compares all of stderr, so a warning printed twice would fail here.
  EXPECT_EQ(r.err, "preferences file " + (dir / "data/prefs") +
                       ": \"_level\" holds -3, below 1; level 1 is played\n");
}

// In-process: a scene with buttons that cannot be clicked, and a probe of the input each frame.
class InputProbe : public platform::Component {
 public:
  // A copy of the input as one frame saw it. The values have to be taken during the frame, because
  // the next one changes them.
  struct Seen {
    bool down, up, held;
    platform::Vec3 pointer;
    int touches;
    platform::TouchPhase phase;
  };
  // One entry per update, so the index is the number of frames that ran before it.
  std::vector<Seen> frames;
  std::string_view Kind() const override { return "InputProbe"; }

 protected:
  void Update() override {
    const platform::Input& in = engine().input();
    // The touch is asked for only when there is one. Canceled merely fills the field otherwise, so
    // it means nothing while the touch count is 0.
    frames.push_back({in.GetMouseButtonDown(0), in.GetMouseButtonUp(0), in.GetMouseButton(0),
                      in.mousePosition(), in.touchCount(),
                      in.touchCount() ? in.GetTouch(0).phase : platform::TouchPhase::Canceled});
  }
};

struct ScriptRunFixture : ::testing::Test {
  // At 1080 x 1920 the screen has the UI's reference size, so layout units and pixels are the
  // same.
  platform::Engine engine{platform::EngineConfig{1080, 1920, 1, {}, false}};
  // Belongs to the scene and is set while the scene is being built, so it is valid only after
  // SetUp has loaded it.
  InputProbe* probe = nullptr;
  // Shared by all the buttons that the scene's helper makes, so a click that reaches the wrong one
  // is counted too.
  int clicks = 0;

  // Builds one button that works and, around it, one widget for each reason a click can be
  // refused. The order of creation matters, because a later sibling lies on top of an earlier one.
  void SetUp() override {
    engine.scenes().Register("Buttons", [this](platform::Scene& scene) {
      probe = &scene.CreateRoot("Probe").AddComponent<InputProbe>();
      platform::SceneObject& canvas = scene.CreateRoot("Canvas");
      canvas.AddComponent<platform::UICanvas>();
      float y = 0;
      auto button = [&](const char* name) -> platform::SceneObject& {
        platform::SceneObject& o = canvas.AddChild(name);
        // Moves y up by 200 with each button. They are 100 high, so they stay clear of each other
        // unless a line below overlaps them on purpose.
        platform::PlaceUI(o, {0.5f, 0}, {0, y += 200}, {200, 100});
        o.AddComponent<platform::Image>();
        o.AddComponent<platform::Button>().onClick.AddListener(platform::LifeOf(*probe),
                                                               [this] { ++clicks; });
        return o;
      };
      button("Ok");
      button("Off").SetActive(false);
      button("Grey").GetComponent<platform::Button>()->interactable = false;
      canvas.AddChild("Plain").AddComponent<platform::UIRect>();
      // Has a Button but no UIRect, the reverse of Plain, which has the rect and no Button.
      canvas.AddChild("Loose").AddComponent<platform::Button>();
      button("Under");
      // Uses the y that Under was just given and a larger size, so it hides that button
      // completely. It has an Image but no Button.
      platform::PlaceUI(canvas.AddChild("Cover"), {0.5f, 0}, {0, y}, {400, 300})
          .object()
          .AddComponent<platform::Image>();
      button("Low");
      // High is placed 200 above Low. Pulling its lower edge down by the same 200 brings it level
      // with the lower edge of Low, so all of Low is underneath.
      button("High").GetComponent<platform::UIRect>()->offsetMin.y -= 200;  // over "Low"
      // A Button without an Image has nothing for a press to hit. The extra 600 puts it at y =
      // 1800, away from the others and still on the 1920 high screen.
      platform::PlaceUI(canvas.AddChild("Bare"), {0.5f, 0}, {0, y += 600}, {200, 100})
          .object()
          .AddComponent<platform::Button>();
    });
    ASSERT_TRUE(engine.LoadSceneNow("Buttons"));
  }

  // Runs a script from memory; "t.txt" is only the name shown in messages. A limit of 0 means that
  // the script runs to its end.
  bool RunText(const char* text, std::string* error, std::uint64_t limit = 0) {
    const app::ParsedScript s = app::ParseScript(text);
    EXPECT_FALSE(s.error);
    return app::RunScript(engine, s.commands, "t.txt", 1.0f / 60, limit, error);
  }
};

TEST_F(ScriptRunFixture, ClickRefusesWhatAPersonCouldNotClick) {
  // Under and Low are both covered but get different reasons: the Cover image has no Button and is
  // not named, while High is a button and is.
  const std::pair<const char*, const char*> cases[] = {
      {"frames 1\nclick Canvas/Missing\n", "t.txt:2: click: no object at \"Canvas/Missing\""},
      {"click Canvas/Plain\n", "t.txt:1: click: \"Canvas/Plain\" has no Button"},
      {"click Canvas/Loose\n", "t.txt:1: click: \"Canvas/Loose\" has no UIRect"},
      {"click Canvas/Off\n", "t.txt:1: click: the button \"Canvas/Off\" is inactive"},
      {"click Canvas/Grey\n", "t.txt:1: click: the button \"Canvas/Grey\" is not interactable"},
      {"click Canvas/Under\n",
       "t.txt:1: click: the button \"Canvas/Under\" does not receive a press at its centre "
       "(another widget is on top, or it has no raycast-target Image)"},
      {"click Canvas/Low\n",
       "t.txt:1: click: the button \"Canvas/Low\" does not receive a press at its centre "
       "(\"Canvas/High\" is on top)"},
      {"click Canvas/Bare\n",
       "t.txt:1: click: the button \"Canvas/Bare\" does not receive a press at its centre "
       "(another widget is on top, or it has no raycast-target Image)"},
  };
  // All rows use the same engine, so a refused click must leave it in a state in which the next
  // script still works.
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(RunText(text, &error));
    EXPECT_EQ(error, message);
  }
  EXPECT_EQ(clicks, 0);
  std::string error;
  // Shows that the counter does work, so the 0 above means that no refused click got through.
  EXPECT_TRUE(RunText("click Canvas/Ok\n", &error)) << error;
  EXPECT_EQ(clicks, 1);
}

TEST_F(ScriptRunFixture, EachInputCommandAppliesToTheFrameItRuns) {
  std::string error;
  ASSERT_TRUE(RunText("frames 1\ndown 10 20\nmove 30 40\nup 50 60\ntouch 1 2\ntouch 3 4\nuntouch\n",
                      &error))
      << error;
  const auto& f = probe->frames;
  // The wait and the six input lines take one frame each. Entry 0 is the wait, entry 1 the press,
  // and so on in script order.
  ASSERT_EQ(f.size(), 7u);
  EXPECT_FALSE(f[0].down || f[0].held);
  EXPECT_TRUE(f[1].down && f[1].held);
  EXPECT_EQ(f[1].pointer, (platform::Vec3{10, 20, 0}));
  EXPECT_TRUE(!f[2].down && f[2].held);
  EXPECT_EQ(f[2].pointer, (platform::Vec3{30, 40, 0}));
  // In the frame of the release the button no longer counts as held, although it was in the frame
  // before.
  EXPECT_TRUE(f[3].up && !f[3].held);
  EXPECT_EQ(f[3].pointer, (platform::Vec3{50, 60, 0}));
  EXPECT_EQ(f[4].touches, 1);
  EXPECT_EQ(f[4].phase, platform::TouchPhase::Began);
  // A second touch line moves the finger that is already down instead of adding another, so the
  // phase goes from Began to Moved.
  EXPECT_EQ(f[5].phase, platform::TouchPhase::Moved);
  EXPECT_EQ(f[6].touches, 0);
}

TEST_F(ScriptRunFixture, TheFrameLimitEndsTheScriptEvenInsideAClick) {
  std::string error;
  // Two frames and the press make 3, which is the limit, so the release that would have been the
  // fourth is left out. Reaching the limit is a normal end, not an error, and the run returns
  // true.
  EXPECT_TRUE(RunText("frames 2\nclick Canvas/Ok\nframes 50\n", &error, 3)) << error;
  EXPECT_EQ(engine.frame(), 3u);
  EXPECT_EQ(clicks, 0) << "the release frame never ran";
}

}  // namespace
