// Ending zorvcfg in order when a signal comes or its terminal goes away.
//
// SIGINT, SIGTERM and SIGHUP are zorvcfg's end signals (console/end_signals.h); every key
// read waits with console::wait_for_key (console/key_wait.h), which an end signal wakes,
// and then asks the guard backend. At the next key wait after a signal or a hang-up the
// program ends through end_cfg: nothing more is written, and the terminal backend's
// destructor gives the sysop's terminal back (ncurses ended, his screen restored). A
// signal that comes while a file is being written waits until the write is over: its
// handler only notes it, and the system calls of the write carry on.
#pragma once

#include <memory>

#include "console/screen.h"

namespace cfg {

// Catches the three signals; call before anything else starts (before the terminal is
// taken, so that the screen library leaves them to us).
void catch_end_signals();

class GuardedBackend : public console::Backend {
 public:
  // `inner` is the terminal backend; not owned.
  explicit GuardedBackend(console::Backend& inner) : inner_(inner) {}

  void present(const console::Screen& screen) override { inner_.present(screen); }
  // Ends the program (end_cfg) when a signal has come or the terminal has hung up.
  bool key_waiting() override;
  int read_key() override { return key_waiting() ? inner_.read_key() : -1; }
  int input_fd() const override { return inner_.input_fd(); }
  int resize_fd() const override { return inner_.resize_fd(); }
  void bell() override { inner_.bell(); }

 private:
  console::Backend& inner_;
};

}  // namespace cfg
