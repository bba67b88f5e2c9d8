#include "door/fd_connection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "door/exit.h"
#include "door/line_choice.h"

FdConnection::FdConnection(int in_fd, int out_fd)
    : in_fd_(in_fd), out_fd_(out_fd), out_is_socket_(is_socket(out_fd)) {}

void FdConnection::write(const char* data, size_t n) { send_raw(data, n); }

void FdConnection::send_raw(const char* data, size_t n) {
  if (lost_) return;
  out_.append(data, n);
  if (out_.size() >= kFlushAt) flush();
}

void FdConnection::flush() {
  if (!out_.empty() && !lost_ && !write_all(out_.data(), out_.size())) lose_carrier();
  out_.clear();
}

// A write that blocks while the caller's side is full is the flow control of the line;
// SIGHUP interrupts it (the handler is installed without SA_RESTART).
bool FdConnection::write_all(const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = out_is_socket_ ? ::send(out_fd_, data, n, MSG_NOSIGNAL) : ::write(out_fd_, data, n);
    if (w > 0) {
      data += w;
      n -= static_cast<size_t>(w);
    } else if (w < 0 && errno == EINTR && !hangup_signalled) {
      continue;
    } else if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{out_fd_, POLLOUT, 0};
      if (::poll(&p, 1, -1) < 0 && errno != EINTR) return false;
      if (hangup_signalled) return false;
    } else {
      return false;  // EPIPE, EIO, ECONNRESET, a signalled hang-up
    }
  }
  return true;
}

void FdConnection::lose_carrier() {
  lost_ = true;
  out_.clear();
}

void FdConnection::read_waiting() {
  while (!lost_) {
    pollfd p{in_fd_, POLLIN, 0};
    int ready = ::poll(&p, 1, 0);
    if (ready <= 0) return;
    if (!(p.revents & POLLIN)) {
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
