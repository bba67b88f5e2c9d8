/*
 * Turns a noted end signal or a hung-up terminal into end_cfg's exception at the next key check,
 * outside the signal handler.
 */
#include "cfg/terminal_guard.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "cfg/state.h"
#include "console/end_signals.h"

namespace cfg {

void catch_end_signals() {
  console::catch_end_signals({SIGINT, SIGTERM, SIGHUP}, console::SignalCalls::kRestarted);
}

bool GuardedBackend::key_waiting() {
  if (const int sig = console::take_end_signal(); sig != 0) {
    end_cfg(1, "ended by signal " + std::to_string(sig) + " (" + strsignal(sig) +
                   "); what was not saved yet is lost");
  }
  // Waiting keys come first: a hang-up is looked for only when there are none.
  if (inner_.key_waiting()) return true;
  pollfd p{inner_.input_fd(), POLLIN, 0};
  if (p.fd >= 0 && poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
    end_cfg(1, "the terminal has gone; what was not saved yet is lost");
  return false;
}

}  // namespace cfg
