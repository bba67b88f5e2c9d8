#include "cfg/terminal_guard.h"

#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "cfg/state.h"

namespace cfg {

namespace {

sigset_t end_signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  return set;
}

void watch(int epoll_fd, int fd) {
  if (epoll_fd < 0 || fd < 0) return;
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = fd;
  epoll_ctl(epoll_fd, EPOLL_CTL_ADD, fd, &ev);
}

}  // namespace

void block_end_signals() {
  const sigset_t set = end_signals();
  sigprocmask(SIG_BLOCK, &set, nullptr);
}

GuardedBackend::GuardedBackend(console::Backend& inner) : inner_(inner) {
  const sigset_t set = end_signals();
  signal_fd_ = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  epoll_fd_ = epoll_create1(EPOLL_CLOEXEC);
  watch(epoll_fd_, signal_fd_);
  watch(epoll_fd_, inner_.input_fd());
}

GuardedBackend::~GuardedBackend() {
  if (epoll_fd_ >= 0) close(epoll_fd_);
  if (signal_fd_ >= 0) close(signal_fd_);
}

bool GuardedBackend::key_waiting() {
  signalfd_siginfo info{};
  if (signal_fd_ >= 0 && read(signal_fd_, &info, sizeof info) == sizeof info) {
    const int sig = static_cast<int>(info.ssi_signo);
    end_cfg(1, "ended by signal " + std::to_string(sig) + " (" + strsignal(sig) +
                   "); what was not saved yet is lost");
  }
  if (inner_.key_waiting()) return true;
  pollfd p{inner_.input_fd(), POLLIN, 0};
  if (p.fd >= 0 && poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
    end_cfg(1, "the terminal has gone; what was not saved yet is lost");
  return false;
}

}  // namespace cfg
