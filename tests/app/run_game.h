// Helpers for the app tests that run the real game binary: a scratch folder per test and a run
// that captures the exit code and both output streams.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/file_helpers.h"

namespace testrun {

// The binary: BP_GAME (set by CTest), else the build folder's blockpuzzle.
inline std::string GamePath() {
  if (const char* env = std::getenv("BP_GAME"); env && *env) return env;
  return std::string(BP_BINARY_DIR) + "/blockpuzzle";
}

using testfiles::ReadFile;
using testfiles::WriteFile;

inline std::string Shell(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

using testfiles::ScratchDir;

struct RunResult {
  int code = -1;
  std::string out, err;
};

// Runs the game with `args` inside `dir` (so relative files land there), saving into `dir`/data.
// `shellPrefix` runs in the same shell first (a `ulimit`, say).
inline RunResult RunGame(const ScratchDir& dir, const std::vector<std::string>& args,
                         bool withDataDir = true, const std::string& shellPrefix = {}) {
  std::string cmd =
      "cd " + Shell(dir.path().string()) + " && " + shellPrefix + "exec " + Shell(GamePath());
  if (withDataDir) cmd += " --data-dir " + Shell(dir / "data");
  for (const std::string& a : args) cmd += " " + Shell(a);
  cmd += " >" + Shell(dir / "stdout.txt") + " 2>" + Shell(dir / "stderr.txt");
  const int status = std::system(cmd.c_str());
  RunResult r;
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = ReadFile(dir.path() / "stdout.txt");
  r.err = ReadFile(dir.path() / "stderr.txt");
  return r;
}

// Starts the game with `args` inside `dir` without waiting for it, its output going to
// `dir`/stdout.txt and stderr.txt, with `env` ("NAME=value") added to the environment and DISPLAY
// removed. The pid is the game's own, for signals.
inline pid_t StartGame(const ScratchDir& dir, const std::vector<std::string>& args,
                       const std::vector<std::string>& env = {}) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (::chdir(dir.path().c_str()) != 0) ::_exit(126);
  if (!std::freopen("stdout.txt", "w", stdout) || !std::freopen("stderr.txt", "w", stderr))
    ::_exit(126);
  ::unsetenv("DISPLAY");
  for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
  const std::string game = GamePath();
  std::vector<char*> argv{const_cast<char*>(game.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  ::execv(game.c_str(), argv.data());
  ::_exit(127);
}

// Waits for a game started by StartGame: its exit code, or -signal when a signal ended it.
inline RunResult WaitGame(const ScratchDir& dir, pid_t pid) {
  int status = 0;
  RunResult r;
  if (::waitpid(pid, &status, 0) == pid)
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  r.out = ReadFile(dir.path() / "stdout.txt");
  r.err = ReadFile(dir.path() / "stderr.txt");
  return r;
}

}  // namespace testrun
