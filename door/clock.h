// The clock, sleeps and the wait for input, behind one small interface.
//
// Production uses the system clocks and poll(); tests use FakeClock (door/testing/fake_clock.h), on
// which sleeps and waits only move the time forward, so a whole visit with a three-minute idle
// limit runs in milliseconds.
#pragma once

#include <cstdint>
#include <ctime>

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds of a clock that never jumps (idle and time limits).
  virtual int64_t monotonic_ms() = 0;
  // Seconds since the epoch of the wall clock (dates, times of day, random seeds).
  virtual std::time_t wall_seconds() = 0;
  virtual void sleep_ms(int ms) = 0;
  // Blocks until one of the `n` descriptors is readable or `timeout_ms` has passed; an end
  // signal (console/end_signals.h) ends the wait at once.
  virtual void wait_input(const int* fds, int n, int timeout_ms) = 0;
  // Blocks until `fd` has room for output or `timeout_ms` has passed; an end signal ends
  // the wait at once too.
  virtual void wait_output(int fd, int timeout_ms) = 0;

  // Local broken-down time of wall_seconds().
  std::tm local_time();
};

// The clock in use; the system clock unless a test has set another.
Clock& clock_now();
void set_clock(Clock* clock);  // null restores the system clock

class SystemClock : public Clock {
 public:
  int64_t monotonic_ms() override;
  std::time_t wall_seconds() override;
  void sleep_ms(int ms) override;
  void wait_input(const int* fds, int n, int timeout_ms) override;
  void wait_output(int fd, int timeout_ms) override;
};
