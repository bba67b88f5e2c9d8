/*
 * Forks socat to make two linked pseudo-terminals, waits for both links, then opens the caller's
 * end; the destructor closes that end and reaps socat.
 */
#include "tests/e2e/null_modem.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

bool NullModem::available() { return system("command -v socat >/dev/null") == 0; }

NullModem::NullModem(const std::string& dir) {
  std::string a = dir + "door_end", b = dir + "caller_end";
  std::string pty_a = "pty,raw,echo=0,link=" + a, pty_b = "pty,raw,echo=0,link=" + b;
  socat_ = fork();
  if (socat_ == 0) {
    execlp("socat", "socat", pty_a.c_str(), pty_b.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // The links appear some time after the fork: 500 tries of 10 ms wait about five seconds.
  for (int i = 0; i < 500 && (access(a.c_str(), F_OK) != 0 || access(b.c_str(), F_OK) != 0); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // readlink writes no terminating NUL, so the zeroed last byte is kept out of its reach.
  char real[256] = {};
  if (readlink(a.c_str(), real, sizeof real - 1) <= 0) return;
  door_device = real;  // the door takes a device under /dev
  // O_CLOEXEC keeps a program started later from holding this end open after the cable is cut.
  caller = open(b.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
}

NullModem::~NullModem() {
  if (caller >= 0) close(caller);
  // After a failed fork socat_ is -1, and kill(-1) would signal every process the user may signal.
  if (socat_ > 0) {
    kill(socat_, SIGTERM);
    waitpid(socat_, nullptr, 0);
  }
}
