// Idle time is given away by blocking in poll on the local keyboard and the caller's line.
#include "door/slice.h"

#include <sched.h>

#include "console/ui.h"
#include "door/clock.h"
#include "door/connection.h"
#include "door/state.h"

int detect_multitasker() {
  // Every Linux system has the POSIX scheduler: the one environment there is to find.
  td.multitasker = sched_getscheduler(0) >= 0 ? 1 : 0;
  return td.multitasker;
}

void timeslice() {
  if (td.connection) td.connection->flush();
  UIRefresh();
  int fds[2] = {ui.backend ? ui.backend->input_fd() : -1,
                td.connection ? td.connection->input_fd() : -1};
  clock_now().wait_input(fds, 2, 100);
}
