#include "door/line/connect_back.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "door/exit.h"
#include "door/line/connection_telnet.h"
#include "door/line/fd_connection.h"

namespace {

// A line on a socket the door made itself: the socket is closed with the line (the board
// then sees the end of the call at once, as with a hang-up).
template <class Line>
class OwnedSocketLine final : public Line {
 public:
  template <class... Args>
  explicit OwnedSocketLine(int fd, Args... args) : Line(args...), fd_(fd) {}
  ~OwnedSocketLine() override { ::close(fd_); }

 private:
  int fd_;
};

// A connect that waits at most kConnectWaitMs: a board's port that never answers must
// not hold the door before its time limits run. errno is set on failure.
bool connect_within(int fd, const addrinfo& a) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  int rc = ::connect(fd, a.ai_addr, a.ai_addrlen);
  if (rc != 0 && errno == EINPROGRESS) {
    // SIGHUP and SIGTERM end the wait (their handler interrupts the poll).
    pollfd p{fd, POLLOUT, 0};
    int ready = poll(&p, 1, kConnectWaitMs);
    while (ready < 0 && errno == EINTR && !hangup_signalled) ready = poll(&p, 1, kConnectWaitMs);
    int soerr = ready == 0 ? ETIMEDOUT : ready < 0 ? errno : 0;
    socklen_t len = sizeof soerr;
    if (ready > 0) getsockopt(fd, SOL_SOCKET, SO_ERROR, &soerr, &len);
    errno = soerr;
    rc = soerr == 0 ? 0 : -1;
  }
  const int saved = errno;
  fcntl(fd, F_SETFL, flags);
  errno = saved;
  return rc == 0;
}

// The first address of `host`:`port` that takes a connection; -1 with `error` set.
int connect_to(const std::string& host, const std::string& port, std::string& error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); rc != 0) {
    error = gai_strerror(rc);
    return -1;
  }
  int fd = -1;
  for (const addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) {
      error = std::strerror(errno);
    } else if (!connect_within(fd, *a)) {
      error = std::strerror(errno);
      ::close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  return fd;
}

}  // namespace

std::unique_ptr<Connection> connect_back(const LineChoice& line, std::string& error) {
  std::string host, port;
  if (!split_address(line.address, host, port)) {
    error = "not HOST:PORT";
    return nullptr;
  }
  const int fd = connect_to(host, port, error);
  if (fd < 0) return nullptr;
  if (line.telnet) return std::make_unique<OwnedSocketLine<TelnetConnection>>(fd, fd);
  return std::make_unique<OwnedSocketLine<FdConnection>>(fd, fd, fd);
}
