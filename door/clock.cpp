#include "door/clock.h"

#include <poll.h>

#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "console/end_signals.h"
#include "door/state.h"

namespace {
SystemClock system_clock;
}  // namespace

std::tm Clock::local_time() {
  std::time_t t = wall_seconds();
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

Clock& clock_now() { return td.clock ? *td.clock : system_clock; }
void set_clock(Clock* clock) { td.clock = clock; }

int64_t SystemClock::monotonic_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::time_t SystemClock::wall_seconds() { return std::time(nullptr); }

void SystemClock::sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Every wait watches the end signals' descriptor too: SIGHUP or SIGTERM ends it at once,
// also when the signal came just before the wait began. EINTR ends a wait early the same
// way; either way the caller looks again and finds the signal noted.
void SystemClock::wait_input(const int* fds, int n, int timeout_ms) {
  std::vector<pollfd> p;
  for (int i = 0; i < n; ++i)
    if (fds[i] >= 0) p.push_back({fds[i], POLLIN, 0});
  if (console::end_signal_fd() >= 0) p.push_back({console::end_signal_fd(), POLLIN, 0});
  ::poll(p.data(), p.size(), timeout_ms);
}

void SystemClock::wait_output(int fd, int timeout_ms) {
  pollfd p[2] = {{fd, POLLOUT, 0}, {console::end_signal_fd(), POLLIN, 0}};
  ::poll(p, 2, timeout_ms);
}
