#include "console/terminal_link.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace console {

namespace {

constexpr int kPipeSize = 1 << 20;  // a whole redraw many times over

void set_nonblocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

std::unique_ptr<TerminalLink> TerminalLink::take(int in_fd, int out_fd, std::string& err) {
  std::unique_ptr<TerminalLink> link(new TerminalLink());
  link->in_fd_ = in_fd;
  link->out_fd_ = out_fd;
  int p[2];
  if (pipe2(p, O_CLOEXEC) != 0) {
    err = std::string("cannot make a pipe: ") + std::strerror(errno);
    return nullptr;
  }
  fcntl(p[1], F_SETPIPE_SZ, kPipeSize);  // the default 64 KB will do where this fails
  set_nonblocking(p[0]);  // the library's end blocks, but never fills: it is read after each write
  link->pipe_in_ = p[0];
  link->library_out_ = fdopen(p[1], "w");
  int keys = fcntl(in_fd, F_DUPFD_CLOEXEC, 0);
  link->library_in_ = keys >= 0 ? fdopen(keys, "r") : nullptr;
  if (link->library_out_ == nullptr || link->library_in_ == nullptr) {
    err = std::string("cannot open the terminal: ") + std::strerror(errno);
    if (link->library_out_ == nullptr) close(p[1]);
    if (link->library_in_ == nullptr && keys >= 0) close(keys);
    return nullptr;
  }
  // The descriptors are the link's own open files, so the flag changes nobody else's.
  set_nonblocking(in_fd);
  set_nonblocking(out_fd);
  link->have_saved_ = tcgetattr(out_fd, &link->saved_) == 0;
  return link;
}

TerminalLink::~TerminalLink() {
  restore_mode();
  if (library_out_ != nullptr) std::fclose(library_out_);
  if (library_in_ != nullptr) std::fclose(library_in_);
  for (int fd : {pipe_in_, in_fd_, out_fd_})
    if (fd >= 0) close(fd);
}

winsize TerminalLink::size() const {
  winsize ws{};
  if (ioctl(out_fd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) {
    ws.ws_row = 25;
    ws.ws_col = 80;
  }
  return ws;
}

void TerminalLink::make_raw() {
  if (!have_saved_) return;
  termios raw = saved_;
  cfmakeraw(&raw);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(out_fd_, TCSANOW, &raw);
}

void TerminalLink::restore_mode() {
  if (have_saved_) tcsetattr(out_fd_, TCSANOW, &saved_);
}

void TerminalLink::read_pipe() {
  std::fflush(library_out_);
  char buf[65536];
  for (ssize_t n; (n = read(pipe_in_, buf, sizeof buf)) > 0;)
    held_.append(buf, static_cast<size_t>(n));
}

void TerminalLink::pump() {
  read_pipe();
  while (!held_.empty()) {
    ssize_t n = write(out_fd_, held_.data(), held_.size());
    if (n > 0) {
      held_.erase(0, static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // full (EAGAIN), or gone (EIO): kept for later, within the limit
    }
  }
  if (held_.size() > kHeldMax) {
    held_.clear();
    damaged_ = true;
  }
}

void TerminalLink::drain(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (pump(); !held_.empty(); pump()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    // A signal that comes meanwhile (an end signal while the terminal is given back)
    // does not cut the last output short: the wait goes on to its deadline.
    pollfd p{out_fd_, POLLOUT, 0};
    const int ready = poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL))) return;
  }
}

bool TerminalLink::take_damage() {
  if (!damaged_ || !held_.empty()) return false;
  pollfd p{out_fd_, POLLOUT, 0};
  if (poll(&p, 1, 0) <= 0 || !(p.revents & POLLOUT)) return false;
  damaged_ = false;
  return true;
}

}  // namespace console
