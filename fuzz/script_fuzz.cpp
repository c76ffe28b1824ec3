// The headless input script reader on arbitrary text: no crash, no undefined behaviour; either a
// list of commands or one error on an existing line, and every command within its documented
// limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/script.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const app::ParsedScript parsed = app::ParseScript(text);
  std::size_t lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;

  if (parsed.error) {
    FUZZ_CHECK(parsed.commands.empty(), "commands beside an error");
    FUZZ_CHECK(parsed.error->line >= 1 && parsed.error->line <= lines, "error on line %zu of %zu",
               parsed.error->line, lines);
    FUZZ_CHECK(!parsed.error->message.empty(), "an error without a message");
    const std::string shown = app::FormatScriptError("fuzz.txt", *parsed.error);
    FUZZ_CHECK(shown.rfind("fuzz.txt:", 0) == 0, "formatted as %s", shown.c_str());
    return 0;
  }
  std::size_t previous = 0;
  for (const app::ScriptCommand& cmd : parsed.commands) {
    FUZZ_CHECK(cmd.line > previous && cmd.line <= lines, "command on line %zu after %zu", cmd.line,
               previous);
    previous = cmd.line;
    switch (cmd.op) {
      case app::ScriptOp::Wait:
        FUZZ_CHECK(std::isfinite(cmd.seconds) && cmd.seconds >= 0, "wait %g", cmd.seconds);
        // Any accepted wait turns into a frame count, at any frame time the runner takes.
        FUZZ_CHECK(app::WaitFrames(cmd.seconds, 1.0f / 60) >= 1, "a wait of no frames");
        FUZZ_CHECK(app::WaitFrames(cmd.seconds, 1e-6f) >= 1, "a wait of no frames");
        break;
      case app::ScriptOp::Down:
      case app::ScriptOp::Move:
      case app::ScriptOp::Up:
      case app::ScriptOp::Touch:
        FUZZ_CHECK(std::fabs(cmd.point.x) <= 1e6f && std::fabs(cmd.point.y) <= 1e6f,
                   "point (%g, %g)", static_cast<double>(cmd.point.x),
                   static_cast<double>(cmd.point.y));
        break;
      case app::ScriptOp::Click:
      case app::ScriptOp::Dump:
      case app::ScriptOp::Screenshot:
        FUZZ_CHECK(!cmd.argument.empty() && cmd.argument.find('\n') == std::string::npos &&
                       cmd.argument.find('#') == std::string::npos,
                   "argument \"%s\"", cmd.argument.c_str());
        break;
      case app::ScriptOp::Frames:
      case app::ScriptOp::Untouch:
        break;
    }
  }
  return 0;
}
