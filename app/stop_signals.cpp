#include "app/stop_signals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace app {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void OnStopSignal(int signal) {
  if (stopSignal != 0) {
    // Asked twice: the frame is not ending, so the game ends now as the signal would end it.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
    return;
  }
  stopSignal = signal;
}

}  // namespace

void CatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

int StopSignal() {
  return stopSignal;
}

}  // namespace app
