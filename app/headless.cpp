/*
 * Plays one run without a window and turns its outcome into an exit code. RunHeadless parses the
 * script before it creates the engine, so a malformed one ends the run early. It then either hands
 * the commands to RunCommands or steps the session until it is done or the frame limit is reached.
 * Script commands advance frames through Stepper alone, which tests the limit and the stop signal
 * before each frame. The session is finished before the final dump and screenshot are written.
 */
#include "app/headless.h"

#include <cstdio>
#include <cstring>

#include "app/dump.h"
#include "app/game.h"
#include "app/input_file.h"
#include "app/run_session.h"
#include "app/sdl_frontend.h"
#include "app/stop_signals.h"
#include "platform/engine.h"
#include "platform/press.h"

namespace app {

namespace {

// Runs frames for the script and knows when the frame limit is reached or a stop signal came.
// With a session, every frame goes through it (recording).
class Stepper {
 public:
  Stepper(platform::Engine& engine, float dt, std::uint64_t limit, RunSession* session)
      : engine_(engine), dt_(dt), limit_(limit), session_(session) {}
  // The limit is compared with the engine's own frame counter, not with frames run through this
  // object: with a limit of 100 and the engine already at frame 90, ten are left.
  bool done() const { return (limit_ != 0 && engine_.frame() >= limit_) || StopSignal() != 0; }
  // Runs up to `n` frames; false when the limit stopped it.
  bool Run(std::uint64_t n) {
    for (std::uint64_t i = 0; i < n; ++i) {
      if (done()) return false;
      if (session_)
        session_->StepFrame(dt_);
      else
        engine_.Step(dt_);
    }
    // Tested again after the loop, so reaching the limit on the very last frame also gives false:
    // at frame 9 with a limit of 10, Run(1) runs its frame and returns false.
    return !done();
  }

 private:
  platform::Engine& engine_;
  float dt_;
  std::uint64_t limit_;
  RunSession* session_;
};

}  // namespace

// Each pointer or touch command sets the input and then runs one frame, so that the game sees that
// state before the next command changes it. Being stopped by the limit or a signal is not a script
// error and returns true; false means that a command failed.
static bool RunCommands(platform::Engine& engine, const std::vector<ScriptCommand>& commands,
                        const std::string& file, float dt, std::uint64_t frameLimit,
                        std::string* error, RunSession* session) {
  Stepper step(engine, dt, frameLimit, session);
  platform::Input& input = engine.input();
  for (const ScriptCommand& cmd : commands) {
    if (step.done()) return true;
    auto fail = [&](const std::string& message) {
      if (error) *error = FormatScriptError(file, ScriptError{cmd.line, message});
      return false;
    };
    switch (cmd.op) {
      case ScriptOp::Frames:
        step.Run(cmd.frames);
        break;
      case ScriptOp::Wait:
        step.Run(WaitFrames(cmd.seconds, dt));
        break;
      case ScriptOp::Down:
        input.PointerDown(cmd.point);
        step.Run(1);
        break;
      case ScriptOp::Move:
        input.PointerMove(cmd.point);
        step.Run(1);
        break;
      case ScriptOp::Up:
        input.PointerUp(cmd.point);
        step.Run(1);
        break;
      case ScriptOp::Touch:
        // One script command serves for both first contact and dragging: it becomes a move when a
        // touch is already down.
        if (input.touchCount() > 0)
          input.TouchMove(cmd.point);
        else
          input.TouchDown(cmd.point);
        step.Run(1);
        break;
      case ScriptOp::Untouch:
        input.TouchUp();
        step.Run(1);
        break;
      case ScriptOp::Click: {
        // The target is looked up once, and the release uses the same point even if the object
        // moves during the frame between. Press and release get a frame each, so they do not fall
        // into the same one.
        const platform::PressPoint press = platform::FindPressPoint(engine, cmd.argument);
        if (!press.ok()) return fail("click: " + press.problem);
        const platform::Vec2 at = press.at;
        input.PointerDown(at);
        // Stopped between press and release: the release is dropped and the run still counts as a
        // success.
        if (!step.Run(1)) return true;
        input.PointerUp(at);
        step.Run(1);
        break;
      }
      case ScriptOp::Dump: {
        // Runs no frame, so the dump shows the state the previous command left.
        std::string why;
        if (!WriteDump(engine, cmd.argument, &why)) return fail(why);
        break;
      }
      case ScriptOp::Screenshot: {
        std::string why;
        if (!SaveScreenshot(engine, cmd.argument, &why)) return fail(why);
        break;
      }
    }
  }
  return true;
}

bool RunScript(platform::Engine& engine, const std::vector<ScriptCommand>& commands,
               const std::string& file, float dt, std::uint64_t frameLimit, std::string* error) {
  // Without a session the engine is stepped directly and nothing is recorded.
  return RunCommands(engine, commands, file, dt, frameLimit, error, nullptr);
}

int RunHeadless(const GameConfig& config) {
  std::vector<ScriptCommand> commands;
  if (!config.script.empty()) {
    std::string text, why;
    if (!ReadInputFile(config.script, "script", text, &why)) {
      std::fprintf(stderr, "blockpuzzle: %s\n", why.c_str());
      return 2;
    }
    ParsedScript parsed = ParseScript(text);
    if (parsed.error) {
      std::fprintf(stderr, "%s\n", FormatScriptError(config.script, *parsed.error).c_str());
      return 2;
    }
    commands = std::move(parsed.commands);
  }

  std::string error;
  // A replay, the autoplay and the recorder drive or watch every frame.
  RunSession session(config);
  if (!session.Prepare(&error)) {
    std::fprintf(stderr, "blockpuzzle: %s\n", error.c_str());
    return 2;
  }
  std::unique_ptr<platform::Engine> engine =
      session.CreateEngine(config, kHeadlessWidth, kHeadlessHeight, &error);
  if (!engine) {
    std::fprintf(stderr, "blockpuzzle: %s\n", error.c_str());
    return 2;
  }

  if (!config.script.empty()) {
    if (!RunCommands(*engine, commands, config.script, config.dt, config.frames, &error,
                     &session)) {
      // The message already starts with the script's name and line, so it gets no program prefix.
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
  } else {
    // A replay runs its recorded frames, the autoplay until it is done; --frames stops either.
    // Otherwise --frames says how long to run; with neither, one frame, so that a dump or a
    // screenshot shows the scene after its first start and update hooks.
    const std::uint64_t frames = config.frames ? config.frames : session.drivesInput() ? 0 : 1;
    while (!session.Done() && !(frames && engine->frame() >= frames)) session.StepFrame(config.dt);
  }

  int code = session.Finish();
  // A failed dump sets the code to 1 but does not keep the screenshot from being tried.
  if (!config.dump.empty() && !WriteDump(*engine, config.dump, &error)) {
    std::fprintf(stderr, "blockpuzzle: %s\n", error.c_str());
    code = 1;
  }
  if (!config.screenshot.empty() && !SaveScreenshot(*engine, config.screenshot, &error)) {
    std::fprintf(stderr, "blockpuzzle: %s\n", error.c_str());
    code = 1;
  }
  return code;
}

}  // namespace app
