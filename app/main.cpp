// The game's entry point: the command line decides between the window and the headless runner.
#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/game.h"
#include "app/headless.h"
#include "app/run_flags.h"
#include "app/sdl_frontend.h"
#include "app/stop_signals.h"
#include "platform/scene.h"
#include "scenes/registry.h"

int main(int argc, char** argv) {
  // Past a file-size limit a write fails with EFBIG, which every writer reports as a file that
  // cannot be written; the signal's default would end the game without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  app::CatchStopSignals();
  const std::vector<std::string> args(argv + 1, argv + argc);
  platform::SceneManager known;
  scenes::RegisterAll(known);
  const app::CliResult cli = app::ParseCommandLine(args, known);
  if (cli.action == app::CliAction::Help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  if (cli.action == app::CliAction::Error) {
    std::fprintf(stderr, "blockpuzzle: %s\n", cli.error.c_str());
    return 2;
  }
  if (const std::string missing = app::CheckRunFlags(cli.config); !missing.empty()) {
    std::fprintf(stderr, "blockpuzzle: %s\n", missing.c_str());
    return 2;
  }
  try {
    return cli.config.headless ? app::RunHeadless(cli.config) : app::RunWindowed(cli.config);
  } catch (const std::exception& e) {
    // An exception escaping game code (a timed routine rethrows it from the frame).
    std::fprintf(stderr, "blockpuzzle: error: %s\n", e.what());
    return 1;
  }
}
