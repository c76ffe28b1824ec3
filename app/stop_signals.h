// Ctrl-C, SIGTERM and SIGHUP end a run cleanly: the run stops at the end of the frame, writes its
// recording, dump and summary as at any end, and exits with 128 plus the signal's number. A second
// signal while it is stopping ends the game at once.
#pragma once

namespace app {

// Catches SIGINT, SIGTERM and SIGHUP for the rest of the process.
void CatchStopSignals();
// The signal that asked the run to stop, or 0.
int StopSignal();
// The exit code for a run stopped by `signal`.
inline int StopExitCode(int signal) {
  return 128 + signal;
}

}  // namespace app
