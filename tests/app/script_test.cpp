/*
 * Checks how script text turns into commands, how a bad line turns into a message, and how a wait
 * in seconds turns into a number of frames. ParseScript hands back commands and an optional error
 * together: a good script leaves the error unset, a bad one sets it and leaves the command list
 * empty. FormatScriptError then joins a file name given by the caller to the line and message of
 * that error. WaitFrames stands apart from parsing and needs only the seconds and the length of a
 * frame.
 */
#include "app/script.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using app::ScriptOp;

TEST(ScriptParser, ReadsEveryCommandSkippingCommentsAndBlankLines) {
  const app::ParsedScript s = app::ParseScript(
      "# a walk through the menu\n"
      "\n"
      "frames 3\r\n"
      "  wait 0.25   # a quarter second\n"
      "down 10 20.5\n"
      "move -4 1e2\n"
      "up 0 0\n"
      "click Canvas/Main Menu/Start  \n"
      "touch 5 6\n"
      "untouch\n"
      "dump out dir/scene.json\n"
      "screenshot shot.png");
  // The message is streamed only when the assertion fails, so the error is dereferenced only when
  // it is set.
  ASSERT_FALSE(s.error) << s.error->message;
  ASSERT_EQ(s.commands.size(), 10u);
  const auto& c = s.commands;
  EXPECT_EQ(c[0].op, ScriptOp::Frames);
  EXPECT_EQ(c[0].frames, 3u);
  EXPECT_EQ(c[0].line, 3u);
  EXPECT_EQ(c[1].op, ScriptOp::Wait);
  EXPECT_EQ(c[1].seconds, 0.25);
  EXPECT_EQ(c[2].op, ScriptOp::Down);
  EXPECT_EQ(c[2].point, (platform::Vec2{10, 20.5f}));
  EXPECT_EQ(c[3].op, ScriptOp::Move);
  EXPECT_EQ(c[3].point, (platform::Vec2{-4, 100}));
  EXPECT_EQ(c[4].op, ScriptOp::Up);
  EXPECT_EQ(c[5].op, ScriptOp::Click);
  // A path runs to the end of the line: the space inside it stays and the trailing ones go.
  EXPECT_EQ(c[5].argument, "Canvas/Main Menu/Start");
  EXPECT_EQ(c[6].op, ScriptOp::Touch);
  EXPECT_EQ(c[7].op, ScriptOp::Untouch);
  EXPECT_EQ(c[8].op, ScriptOp::Dump);
  EXPECT_EQ(c[8].argument, "out dir/scene.json");
  EXPECT_EQ(c[9].op, ScriptOp::Screenshot);
  EXPECT_EQ(c[9].argument, "shot.png");
  EXPECT_EQ(c[9].line, 12u);
}

TEST(ScriptParser, AnEmptyScriptHasNoCommands) {
  for (const char* text : {"", "\n\n", "# only a comment\n   \t\n"}) {
    const app::ParsedScript s = app::ParseScript(text);
    EXPECT_FALSE(s.error);
    EXPECT_TRUE(s.commands.empty());
  }
}

TEST(ScriptParser, TheFirstBadLineIsReportedAsFileColonLine) {
  // The count 18446744073709551616 is 2^64, one more than 64 bits hold, so it must be refused and
  // not wrap to 0.
  const std::pair<const char*, const char*> cases[] = {
      {"frames 1\njump 3\n", "s.txt:2: unknown command \"jump\""},
      {"Frames 1\n", "s.txt:1: unknown command \"Frames\""},
      {"frames\n", "s.txt:1: frames takes 1 argument (N), got 0"},
      {"frames 1 2\n", "s.txt:1: frames takes 1 argument (N), got 2"},
      {"frames -3\n", "s.txt:1: frames: the count must not be negative"},
      {"frames 2.5\n", "s.txt:1: frames: expected a whole number of frames, got \"2.5\""},
      {"frames 7x\n", "s.txt:1: frames: expected a whole number of frames, got \"7x\""},
      {"frames 18446744073709551616\n",
       "s.txt:1: frames: expected a whole number of frames, got \"18446744073709551616\""},
      {"wait\n", "s.txt:1: wait takes 1 argument (SECONDS), got 0"},
      {"wait -1\n", "s.txt:1: wait: the time must not be negative"},
      {"wait soon\n", "s.txt:1: wait: expected a number of seconds, got \"soon\""},
      {"wait nan\n", "s.txt:1: wait: expected a number of seconds, got \"nan\""},
      {"wait 1e999\n", "s.txt:1: wait: expected a number of seconds, got \"1e999\""},
      {"\n\ndown 1\n", "s.txt:3: down takes 2 arguments (X Y), got 1"},
      {"move 1 2 3\n", "s.txt:1: move takes 2 arguments (X Y), got 3"},
      {"up 1 y\n", "s.txt:1: up: expected a number of pixels, got \"y\""},
      {"touch inf 0\n", "s.txt:1: touch: expected a number of pixels, got \"inf\""},
      {"down 1e30 0\n", "s.txt:1: down: coordinate \"1e30\" is out of range"},
      {"untouch now\n", "s.txt:1: untouch takes 0 arguments, got 1"},
      {"click\n", "s.txt:1: click needs an object path"},
      {"click   # nothing\n", "s.txt:1: click needs an object path"},
      {"dump\n", "s.txt:1: dump needs a file name"},
      {"screenshot \t\n", "s.txt:1: screenshot needs a file name"},
  };
  for (const auto& [text, message] : cases) {
    const app::ParsedScript s = app::ParseScript(text);
    ASSERT_TRUE(s.error) << text;
    EXPECT_EQ(app::FormatScriptError("s.txt", *s.error), message);
    // This matters most for the first case, where "frames 1" is good and only the line after it
    // fails.
    EXPECT_TRUE(s.commands.empty()) << "nothing may run from a script that does not parse";
  }
}

// The result is the smallest n, at least 1, for which n frames last the given time: 1.01 s at 60
// frames a second is 60.6 frames, so 61.
TEST(ScriptParser, WaitLastsTheFewestFramesThatReachTheTimeAndAtLeastOne) {
  const struct {
    double seconds;
    float dt;
    std::uint64_t frames;
  } cases[] = {
      {0, 1.0f / 60, 1},
      {0.001, 1.0f / 60, 1},
      {1.0 / 60, 1.0f / 60, 1},
      {0.1, 1.0f / 60, 6},
      {1, 1.0f / 60, 60},
      {1.01, 1.0f / 60, 61},
      {1, 0.01f, 100},  // 0.01f is a little less than
                        // 0.01: rounding must not add a
                        // frame
      {2.5, 1, 3},
  };
  for (const auto& t : cases)
    EXPECT_EQ(app::WaitFrames(t.seconds, t.dt), t.frames) << t.seconds << " at " << t.dt;
  // About 1e330 frames overflows even a double, so the count must stop at the largest 64-bit
  // value.
  EXPECT_EQ(app::WaitFrames(1e300, 1e-30f), std::numeric_limits<std::uint64_t>::max());
}

}  // namespace
