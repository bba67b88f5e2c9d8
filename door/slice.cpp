// Idle time is given away by blocking in poll on the local keyboard and the caller's line.
#include "door/slice.h"

#include <poll.h>
#include <sched.h>

#include "console/ui.h"
#include "door/clock.h"
#include "door/connection.h"
#include "door/state.h"

namespace {

constexpr int kSliceMs = 100;

// A local terminal that has hung up stays "readable" for ever; waiting on it would turn
// the key wait into a busy loop, so it is left out and the wait runs on the line alone.
int usable_console_fd() {
  int fd = ui.backend ? ui.backend->input_fd() : -1;
  if (fd < 0) return -1;
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 0) > 0 && !(p.revents & POLLIN)) return -1;
  return fd;
}

}  // namespace

int detect_multitasker() {
  // Every Linux system has the POSIX scheduler: the one environment there is to find.
  td.multitasker = sched_getscheduler(0) >= 0 ? 1 : 0;
  return td.multitasker;
}

void timeslice() {
  if (td.connection) td.connection->flush();
  if (ui.dirty) UIRefresh();
  int fds[2] = {usable_console_fd(), td.connection ? td.connection->input_fd() : -1};
  clock_now().wait_input(fds, 2, kSliceMs);
}
