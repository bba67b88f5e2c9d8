// A clock for tests: time stands still until a sleep or a wait moves it on, so a whole
// visit with a three-minute idle limit runs in milliseconds. Only the tests link it.
#pragma once

#include <cstdint>
#include <ctime>

#include "door/clock.h"

class FakeClock : public Clock {
 public:
  explicit FakeClock(std::time_t start_wall = 0) : start_wall_(start_wall) {}
  int64_t monotonic_ms() override { return now_ms; }
  std::time_t wall_seconds() override {
    return start_wall_ + static_cast<std::time_t>(now_ms / 1000);
  }
  void sleep_ms(int ms) override { now_ms += ms; }
  // Scripted keys are no descriptors to wake a wait: a wait for input lasts at most
  // kInputStepMs, so a key scripted for a moment is taken within that much after it.
  void wait_input(const int*, int, int timeout_ms) override {
    now_ms += timeout_ms < kInputStepMs ? timeout_ms : kInputStepMs;
  }
  static constexpr int kInputStepMs = 100;
  // A descriptor with room returns at once; one without has the whole wait pass.
  void wait_output(int fd, int timeout_ms) override;
  void advance_ms(int64_t ms) { now_ms += ms; }
  int64_t now_ms = 0;

 private:
  std::time_t start_wall_;
};
