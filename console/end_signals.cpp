#include "console/end_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace console {

volatile std::sig_atomic_t end_signal_caught = 0;

namespace {

// The pipe's ends; -1 until the first catch_end_signals. Only the handler writes.
int pipe_read = -1;
int pipe_write = -1;

struct Replaced {
  int signal;
  struct sigaction action;
};
std::vector<Replaced> replaced;

// Async-signal-safe: a store and a write that never blocks (a full pipe is readable
// already). errno is the interrupted code's.
void on_end_signal(int sig) {
  const int saved_errno = errno;
  end_signal_caught = sig;
  const char byte = 1;
  if (::write(pipe_write, &byte, 1) < 0) {
    // Full: the pipe is readable, which is all the byte is for.
  }
  errno = saved_errno;
}

void make_pipe() {
  if (pipe_read >= 0) return;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return;  // the note alone still works
  pipe_read = fds[0];
  pipe_write = fds[1];
}

}  // namespace

void catch_end_signals(std::initializer_list<int> signals, SignalCalls calls) {
  make_pipe();
  struct sigaction action {};
  action.sa_handler = on_end_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = calls == SignalCalls::kRestarted ? SA_RESTART : 0;
  for (int sig : signals) {
    Replaced old{sig, {}};
    if (sigaction(sig, &action, &old.action) == 0) replaced.push_back(old);
  }
}

int end_signal_fd() { return pipe_read; }

void forget_end_signal() {
  end_signal_caught = 0;
  if (pipe_read < 0) return;
  char buf[64];
  while (::read(pipe_read, buf, sizeof buf) > 0) {
  }
}

int take_end_signal() {
  const int sig = end_signal();
  if (sig != 0) forget_end_signal();
  return sig;
}

void release_end_signals() {
  while (!replaced.empty()) {
    sigaction(replaced.back().signal, &replaced.back().action, nullptr);
    replaced.pop_back();
  }
}

}  // namespace console
