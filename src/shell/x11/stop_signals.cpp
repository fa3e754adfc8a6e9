#include "shell/x11/stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace lumio {
namespace {

int pipeEnds[2] = {-1, -1};
volatile sig_atomic_t stopRequested = 0;

void OnStopSignal(int) {
  const int savedErrno = errno;
  stopRequested = 1;
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

int CatchStopSignals() {
  if (pipeEnds[0] < 0 && pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) return -1;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  // A stop during a tick must not make its file reads fail part way: the tick ends as usual
  // and the loop sees the request afterwards.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  return pipeEnds[0];
}

bool StopRequested() { return stopRequested != 0; }

}  // namespace lumio
