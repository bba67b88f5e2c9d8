/*
 * Turns a screen into wire bytes up front, then forks a child that answers each key with them
 * until the line ends or the destructor kills it.
 */
#include "bench/ideal_door.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "records/text_file.h"

std::string door_wire_bytes(const std::string& dos_text, bool telnet) {
  std::string wire;
  for (char c : from_dos_text(dos_text)) {
    wire.push_back(c);
    if (c == '\n') wire.push_back('\r');
    // On telnet a lone 0xFF would start a command, so FF goes out as FF FF.
    if (telnet && c == '\xff') wire.push_back(c);
  }
  return wire;
}

namespace {

void make_blocking_and_raw(int fd) {
  // Left non-blocking, a full line would fail with EAGAIN and end serve with status 1.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  termios t;
  if (tcgetattr(fd, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
  }
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // fails harmlessly off TCP
}

[[noreturn]] void serve(int fd, const std::string& wire) {
  make_blocking_and_raw(fd);
  char key;
  while (read(fd, &key, 1) == 1) {
    for (size_t at = 0; at < wire.size();) {
      const ssize_t w = write(fd, wire.data() + at, wire.size() - at);
      if (w > 0) {
        at += static_cast<size_t>(w);
      } else if (w < 0 && errno != EINTR) {
        _exit(1);
      }
    }
  }
  _exit(0);
}

}  // namespace

IdealDoor::IdealDoor(int fd, std::string wire) {
  pid_ = fork();
  if (pid_ == 0) {
    setsid();
    serve(fd, wire);
  }
}

IdealDoor::~IdealDoor() {
  // After a failed fork pid_ is -1, and kill(-1) would signal every process the user may signal.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}
