// Idle time is given away by blocking in poll on the local keyboard and the caller's line.
#include "door/slice.h"

#include <poll.h>
#include <sched.h>

#include <algorithm>

#include "console/ui.h"
#include "door/clock.h"
#include "door/line/connection.h"
#include "door/local/local_console.h"
#include "door/local/window_backlog.h"
#include "door/state.h"

namespace {

constexpr int kSliceMs = 100;
constexpr int kLongestSliceMs = 1000;

void wait_ms(int timeout_ms) {
  if (td.connection) td.connection->flush();
  // A window that is behind is drawn first, unless a key comes: that is answered first.
  if (window_draw_until_key()) return;
  if (ui.dirty) UIRefresh();
  // The caller's output as well: a reader that closes it wakes the wait (POLLERR).
  int fds[3] = {local_console_wait_fd(), td.connection ? td.connection->input_fd() : -1,
                td.connection ? td.connection->output_fd() : -1};
  if (fds[2] == fds[1]) fds[2] = -1;
  clock_now().wait_input(fds, 3, timeout_ms);
}

}  // namespace

int detect_multitasker() {
  // Every Linux system has the POSIX scheduler: the one environment there is to find.
  td.multitasker = sched_getscheduler(0) >= 0 ? 1 : 0;
  return td.multitasker;
}

void timeslice() { wait_ms(kSliceMs); }

void timeslice_until(int64_t deadline_ms) {
  int64_t longest = kLongestSliceMs;
  const int watch = td.connection ? td.connection->carrier_watch_ms() : -1;
  if (watch >= 0) longest = std::min<int64_t>(longest, watch);
  const int64_t left = deadline_ms - clock_now().monotonic_ms();
  wait_ms(static_cast<int>(std::clamp<int64_t>(left, 0, longest)));
}
