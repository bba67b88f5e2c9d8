// The tools' key wait: what wakes it, and that an end signal is never missed, also one
// that lands between the wait's last look and its block.
#include "console/key_wait.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <functional>

#include "console/conio.h"
#include "console/end_signals.h"
#include "console/ui.h"

namespace {

using console::KeyWait;

// A keyboard whose input is a pipe nobody writes to: only a hang-up or a signal ends a
// wait on it. `on_look` runs at every look for a key.
class PipeKeyboard : public console::HeadlessBackend {
 public:
  PipeKeyboard() {
    if (pipe(fds) != 0) fds[0] = fds[1] = -1;
  }
  ~PipeKeyboard() override {
    for (int fd : fds)
      if (fd >= 0) close(fd);
  }
  bool key_waiting() override {
    if (on_look) on_look();
    return HeadlessBackend::key_waiting();
  }
  int input_fd() const override { return fds[0]; }
  void hang_up() {
    close(fds[1]);
    fds[1] = -1;
  }
  int fds[2];
  std::function<void()> on_look;
};

class KeyWaitTest : public testing::Test {
 protected:
  void SetUp() override {
    ui.backend = &keyboard;
    UIReset();
    conio::reset();
    console::catch_end_signals({SIGUSR1}, console::SignalCalls::kRestarted);
  }
  void TearDown() override {
    console::release_end_signals();
    console::forget_end_signal();
    ui.backend = nullptr;
  }
  PipeKeyboard keyboard;
};

TEST_F(KeyWaitTest, AKeyThatIsThereEndsTheWait) {
  keyboard.push_key('a');
  EXPECT_EQ(console::wait_for_key(), KeyWait::kKey);
}

TEST_F(KeyWaitTest, AKeyboardThatHasHungUpEndsTheWait) {
  keyboard.hang_up();
  EXPECT_EQ(console::wait_for_key(), KeyWait::kHungUp);
}

TEST_F(KeyWaitTest, NoDescriptorToWaitOnEndsTheWait) {
  console::HeadlessBackend script;  // no descriptor, no key left
  ui.backend = &script;
  EXPECT_EQ(console::wait_for_key(), KeyWait::kNoKeyboard);
}

TEST_F(KeyWaitTest, AnEndSignalThatCameBeforeWinsOverAKey) {
  keyboard.push_key('a');
  raise(SIGUSR1);
  EXPECT_EQ(console::wait_for_key(), KeyWait::kEndSignal);
  EXPECT_EQ(console::end_signal(), SIGUSR1);
}

// The signal lands during the look for a key: after the wait has looked at the note and
// before it blocks. The self-pipe is readable, so the block ends at once.
TEST_F(KeyWaitTest, AnEndSignalJustBeforeTheBlockIsNotMissed) {
  bool raised = false;
  keyboard.on_look = [&raised] {
    if (raised) return;
    raised = true;
    raise(SIGUSR1);
  };
  EXPECT_EQ(console::wait_for_key(), KeyWait::kEndSignal);
  EXPECT_TRUE(raised);
  EXPECT_EQ(console::end_signal(), SIGUSR1);
}

TEST_F(KeyWaitTest, TheSelfPipeIsReadableUntilTheSignalIsForgotten) {
  pollfd p{console::end_signal_fd(), POLLIN, 0};
  ASSERT_GE(p.fd, 0);
  EXPECT_EQ(poll(&p, 1, 0), 0);
  raise(SIGUSR1);
  EXPECT_EQ(poll(&p, 1, 0), 1);
  EXPECT_EQ(poll(&p, 1, 0), 1);  // every later wait sees it too
  EXPECT_EQ(console::take_end_signal(), SIGUSR1);
  EXPECT_EQ(console::end_signal(), 0);
  EXPECT_EQ(poll(&p, 1, 0), 0);
}

}  // namespace
