// A real program started by a test, and reading its output until a text shows.
#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// A child process started in a session of its own (no controlling terminal) in `dir`.
// `fds` maps child descriptors to the test's descriptors; the child's 0, 1 and 2 that are
// not mapped are /dev/null. AddressSanitizer's leak check is off in the child: a program
// ended by a signal has not freed what it holds. Killed at destruction if still running.
class ChildProcess {
 public:
  ChildProcess(const std::string& dir, const std::vector<std::string>& argv,
               const std::vector<std::pair<int, int>>& fds);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }
  // True once it has ended (reaps it without waiting).
  bool ended();
  // Waits for the end at most `seconds` (then SIGKILL); the exit code, -1 when it was
  // killed by a signal or did not end in time.
  int wait(int seconds = 20);
  void signal(int sig);

 private:
  pid_t pid_ = -1;
  int status_ = -1;
  bool ended_ = false;
};

// Reads from `fd` into `got` until `needle` is in what was read from offset `from` on,
// or `seconds` pass, or the other side closes; true when it was found.
bool read_until(int fd, std::string& got, const std::string& needle, int seconds = 10,
                size_t from = 0);
// Reads what arrives within `ms` into `got`.
void read_for(int fd, std::string& got, int ms);
// Writes all of `bytes` (stops early only when the other side has gone).
void send_all(int fd, const std::string& bytes);
