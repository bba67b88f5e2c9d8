// The clock, sleeps and the wait for input, behind one small interface.
//
// Production uses the system clocks and poll(); tests use FakeClock, on which sleeps and
// waits only move the time forward, so a whole visit with a three-minute idle limit runs
// in milliseconds.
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
  // Blocks until one of the `n` descriptors is readable or `timeout_ms` has passed.
  virtual void wait_input(const int* fds, int n, int timeout_ms) = 0;
  // Blocks until `fd` has room for output or `timeout_ms` has passed (a signal ends the
  // wait early too).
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

// Time stands still until a sleep or a wait moves it on.
class FakeClock : public Clock {
 public:
  explicit FakeClock(std::time_t start_wall = 0) : start_wall_(start_wall) {}
  int64_t monotonic_ms() override { return now_ms; }
  std::time_t wall_seconds() override { return start_wall_ + static_cast<std::time_t>(now_ms / 1000); }
  void sleep_ms(int ms) override { now_ms += ms; }
  // Scripted keys are no descriptors to wake a wait: a wait for input lasts at most
  // kInputStepMs, so a key scripted for a moment is taken within that much after it.
  void wait_input(const int*, int, int timeout_ms) override { now_ms += timeout_ms < kInputStepMs ? timeout_ms : kInputStepMs; }
  static constexpr int kInputStepMs = 100;
  // A descriptor with room returns at once; one without has the whole wait pass.
  void wait_output(int fd, int timeout_ms) override;
  void advance_ms(int64_t ms) { now_ms += ms; }
  int64_t now_ms = 0;

 private:
  std::time_t start_wall_;
};
