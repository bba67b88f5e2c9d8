// The guard of the terminal: a signal or a terminal that is gone ends the program at the
// next key wait, through end_cfg.
#include "cfg/terminal_guard.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "cfg/state.h"
#include "console/end_signals.h"

namespace cfg {
namespace {

// A terminal whose input is a pipe.
class PipeBackend : public console::HeadlessBackend {
 public:
  PipeBackend() {
    if (pipe(fds) != 0) fds[0] = fds[1] = -1;
  }
  ~PipeBackend() override {
    for (int fd : fds)
      if (fd >= 0) close(fd);
  }
  int input_fd() const override { return fds[0]; }
  void hang_up() {
    close(fds[1]);
    fds[1] = -1;
  }
  int fds[2];
};

// The message end_cfg was called with, or "" when key_waiting returned.
std::string ending(GuardedBackend& guard) {
  try {
    guard.key_waiting();
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.code, 1);
    return end.message;
  }
  return "";
}

TEST(TerminalGuard, KeysPassThrough) {
  PipeBackend terminal;
  GuardedBackend guard(terminal);
  EXPECT_FALSE(guard.key_waiting());
  terminal.push_key('a');
  EXPECT_TRUE(guard.key_waiting());
  EXPECT_EQ(guard.read_key(), 'a');
  EXPECT_EQ(guard.input_fd(), terminal.input_fd());  // the key wait polls the terminal itself
}

TEST(TerminalGuard, ATerminalThatIsGoneEndsTheProgram) {
  PipeBackend terminal;
  GuardedBackend guard(terminal);
  terminal.hang_up();
  EXPECT_EQ(ending(guard), "the terminal has gone; what was not saved yet is lost");
}

TEST(TerminalGuard, ASignalEndsTheProgram) {
  catch_end_signals();
  {
    PipeBackend terminal;
    GuardedBackend guard(terminal);
    terminal.push_key('a');
    raise(SIGTERM);  // only noted by the handler
    EXPECT_EQ(ending(guard), "ended by signal 15 (Terminated); what was not saved yet is lost");
    EXPECT_EQ(guard.read_key(), 'a');  // the signal was taken once
  }
  console::release_end_signals();
}

}  // namespace
}  // namespace cfg
