// The sysop's terminal under the screen library, with output that never blocks.
//
// A terminal nobody reads (a stalled session, a pane nobody looks at) must never hold the
// door up: the caller would wait for the sysop's screen. The screen library, though,
// retries a write that would block for as long as it takes. So the library writes into a
// pipe of ours, and the link passes what it wrote on to the terminal without blocking.
// What the terminal cannot take is held up to a limit, beyond that dropped; the screen is
// then drawn afresh once the terminal takes output again.
//
// The terminal's mode is the link's to set (the library sees only the pipe): raw while
// the screen is shown, the mode it had before while a shell runs and at the end.
#pragma once

#include <sys/ioctl.h>
#include <termios.h>

#include <cstdio>
#include <memory>
#include <string>

namespace console {

class TerminalLink {
 public:
  // Takes the terminal open on `in_fd` and `out_fd` (owned; the same terminal); null
  // with `err` set when the pipe cannot be made.
  static std::unique_ptr<TerminalLink> take(int in_fd, int out_fd, std::string& err);
  // Gives the terminal its mode back and closes everything.
  ~TerminalLink();
  TerminalLink(const TerminalLink&) = delete;
  TerminalLink& operator=(const TerminalLink&) = delete;

  // Where the screen library writes, and where it reads keys from.
  std::FILE* library_output() const { return library_out_; }
  std::FILE* library_input() const { return library_in_; }
  int in_fd() const { return in_fd_; }
  int out_fd() const { return out_fd_; }
  // The terminal's size, or 80 x 25 when it does not say.
  winsize size() const;

  // Raw keys, no echo, no output processing; and back to the mode it had before.
  void make_raw();
  void restore_mode();

  // Passes on what the library has written, as far as the terminal takes it now.
  void pump();
  // The same, waiting up to `ms` for the terminal to take it all.
  void drain(int ms);
  // True once after output was dropped, when the terminal takes output again: the
  // screen must be drawn afresh.
  bool take_damage();

  // What is held for the terminal before it is dropped.
  static constexpr size_t kHeldMax = 65536;

 private:
  TerminalLink() = default;
  void read_pipe();

  int in_fd_ = -1, out_fd_ = -1;
  int pipe_in_ = -1;  // the read end; the write end is library_out_
  std::FILE* library_out_ = nullptr;
  std::FILE* library_in_ = nullptr;
  termios saved_{};
  bool have_saved_ = false;
  std::string held_;
  bool damaged_ = false;
};

}  // namespace console
