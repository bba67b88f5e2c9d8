#include "door/line/fd_connection.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "door/clock.h"
#include "door/exit.h"
#include "door/line/line_choice.h"
#include "door/state.h"

namespace {

// The call's time left in milliseconds, within 1 second and kSendWaitMaxMs.
int64_t send_wait_limit_ms(int64_t now) {
  int64_t left = td.TDMinutesLeft * 60000LL - (now - td.timeon_ms);
  if (left > FdConnection::kSendWaitMaxMs) left = FdConnection::kSendWaitMaxMs;
  return left < 1000 ? 1000 : left;
}

}  // namespace

// Standard output is shared with the board (the same open file): its own blocking mode
// stays as it is, and the door writes through a second open file of the same pipe or
// terminal that does not block. A socket takes MSG_DONTWAIT instead. (A regular file is
// not opened again: a second open file would not append.)
FdConnection::FdConnection(int in_fd, int out_fd)
    : in_fd_(in_fd), out_fd_(out_fd), out_is_socket_(is_socket(out_fd)) {
  struct stat st;
  const bool pipe_or_terminal =
      out_fd >= 0 && fstat(out_fd, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode));
  // The door sends what it has in one write when it waits for a key: Nagle's algorithm
  // would only hold a key's echo back until the caller's delayed acknowledgement came.
  // (On a socket that is not TCP the call fails and changes nothing.)
  if (out_is_socket_) {
    const int on = 1;
    setsockopt(out_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  }
  if (!out_is_socket_ && pipe_or_terminal) {
    const std::string self = "/proc/self/fd/" + std::to_string(out_fd);
    own_out_fd_ = ::open(self.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  last_flush_ms_ = clock_now().monotonic_ms();
}

FdConnection::~FdConnection() {
  if (own_out_fd_ >= 0) ::close(own_out_fd_);
}

void FdConnection::write(const char* data, size_t n) { send_raw(data, n); }

// The clock is read once per 1024 bytes queued, not for every character. A block that
// would fill the queue by itself (a piece of a screen) goes out from the caller's own
// buffer, just after what is queued, at the moment the queue would have gone with it:
// copying it into the queue first would only cost time.
void FdConnection::send_raw(const char* data, size_t n) {
  if (lost_) return;
  if (n >= kFlushAt) {
    flush();
    if (!lost_ && !write_all(data, n)) lose_carrier();
    return;
  }
  const size_t before = out_.size();
  out_.append(data, n);
  if (out_.size() >= kFlushAt) {
    flush();
  } else if (before / 1024 != out_.size() / 1024 &&
             clock_now().monotonic_ms() - last_flush_ms_ >= kFlushEveryMs) {
    flush();
  }
}

void FdConnection::flush() {
  last_flush_ms_ = clock_now().monotonic_ms();
  if (!out_.empty() && !lost_ && !write_all(out_.data(), out_.size())) lose_carrier();
  out_.clear();
}

ssize_t FdConnection::write_some(const char* data, size_t n) {
  if (out_is_socket_) return ::send(out_fd_, data, n, MSG_NOSIGNAL | MSG_DONTWAIT);
  if (own_out_fd_ >= 0) return ::write(own_out_fd_, data, n);
  // No second open file: wait for room first, then write no more than a pipe takes
  // at once without blocking.
  pollfd p{out_fd_, POLLOUT, 0};
  if (::poll(&p, 1, 0) == 0) {
    errno = EAGAIN;
    return -1;
  }
  return ::write(out_fd_, data, n < 4096 ? n : 4096);
}

// A full line is the caller's flow control: the door waits for room, but not for ever.
// SIGHUP and SIGTERM end the wait: the wait for room watches the end signals, and a write
// they interrupt reports EINTR (their handler is installed without SA_RESTART).
bool FdConnection::write_all(const char* data, size_t n) {
  Clock& clock = clock_now();
  const int64_t start = clock.monotonic_ms();
  const int64_t deadline = start + send_wait_limit_ms(start);
  while (n > 0) {
    ssize_t w = write_some(data, n);
    if (w > 0) {
      data += w;
      n -= static_cast<size_t>(w);
    } else if (w < 0 && errno == EINTR && !hangup_signalled) {
      continue;
    } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const int64_t now = clock.monotonic_ms();
      const int64_t left = deadline - now;
      if (hangup_signalled || left <= 0) return false;  // a caller who stopped reading has gone
      clock.wait_output(
          out_fd_, next_wait_for_room_ms(now - start, static_cast<int>(left < 1000 ? left : 1000)));
    } else {
      return false;  // EPIPE, EIO, ECONNRESET, a signalled hang-up
    }
  }
  return true;
}

void FdConnection::take_keys(const char* data, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const int key = enter_.key(static_cast<unsigned char>(data[i]));
    if (key >= 0) add_key(static_cast<char>(key));
  }
}

void FdConnection::lose_carrier() {
  lost_ = true;
  out_.clear();
}

void FdConnection::read_waiting() {
  // The first look takes in the caller's output as well: a caller who closed only his side
  // of it (the reading end of the pipe, or the other end of the pty) shows as POLLERR or
  // POLLHUP there, with nothing to write yet.
  const int out = out_fd_ != in_fd_ ? out_fd_ : -1;
  for (bool first = true; !lost_; first = false) {
    pollfd p[2] = {{in_fd_, POLLIN, 0}, {first ? out : -1, 0, 0}};
    const int ready = ::poll(p, 2, 0);
    if (p[1].revents & (POLLERR | POLLHUP | POLLNVAL)) {
      lose_carrier();
      return;
    }
    if (ready <= 0 || p[0].revents == 0) return;
    if (!(p[0].revents & POLLIN)) {
      lose_carrier();  // POLLHUP, POLLERR or POLLNVAL without data
      return;
    }
    char buf[4096];
    ssize_t n = ::read(in_fd_, buf, sizeof buf);
    if (n > 0) {
      received(buf, static_cast<size_t>(n));
      if (static_cast<size_t>(n) < sizeof buf) return;
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) {
      return;
    } else {
      lose_carrier();  // end of input, EIO
    }
  }
}

// Called for every character the door writes, so it makes no system call: the end of
// input is noticed where the door reads (the key wait looks for keys on every pass), and
// a caller gone while the door writes shows as EPIPE or EIO when the output goes.
bool FdConnection::carrier() {
  if (hangup_signalled) lose_carrier();
  return !lost_;
}

// New input is read even while keys are queued (up to a limit), so the end of input
// is noticed during a pause in which the caller typed ahead.
bool FdConnection::char_waiting() {
  if (next_key_ >= keys_.size() || next_key_ >= kKeysHeld) {
    keys_.erase(0, next_key_);
    next_key_ = 0;
  }
  if (keys_.size() < kKeysHeld) read_waiting();
  return next_key_ < keys_.size();
}

int FdConnection::get_char() {
  if (!char_waiting()) return -1;
  return static_cast<unsigned char>(keys_[next_key_++]);
}

void FdConnection::close() { flush(); }
