// The system clock's waits: an end signal that came before a wait began ends it at once,
// so the door never blocks on a caller's line after SIGHUP or SIGTERM. The waits here
// have no timeout: only the end signal can end them.
#include "door/clock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "console/end_signals.h"

namespace {

class SystemClockWaits : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(pipe2(fds, O_NONBLOCK), 0);
    console::catch_end_signals({SIGUSR1}, console::SignalCalls::kInterrupted);
  }
  void TearDown() override {
    console::release_end_signals();
    console::forget_end_signal();
    close(fds[0]);
    close(fds[1]);
  }
  int fds[2] = {-1, -1};  // a line nobody writes to
  SystemClock clock;
};

TEST_F(SystemClockWaits, AnEndSignalBeforeAWaitForInputEndsIt) {
  raise(SIGUSR1);
  clock.wait_input(&fds[0], 1, -1);
  EXPECT_EQ(console::end_signal(), SIGUSR1);
}

TEST_F(SystemClockWaits, AnEndSignalBeforeAWaitForRoomEndsIt) {
  const char block[4096] = {};
  while (write(fds[1], block, sizeof block) > 0) {  // the line is full
  }
  raise(SIGUSR1);
  clock.wait_output(fds[1], -1);
  EXPECT_EQ(console::end_signal(), SIGUSR1);
}

}  // namespace
