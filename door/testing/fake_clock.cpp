/*
 * Polls without blocking; an unready wait passes in fake time only.
 */
#include "door/testing/fake_clock.h"

#include <poll.h>

void FakeClock::wait_output(int fd, int timeout_ms) {
  pollfd p{fd, POLLOUT, 0};
  if (::poll(&p, 1, 0) <= 0) now_ms += timeout_ms;
}
