#include "cfg/terminal_guard.h"

#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "cfg/state.h"
#include "console/end_signals.h"

namespace cfg {

namespace {

void watch(int epoll_fd, int fd) {
  if (epoll_fd < 0 || fd < 0) return;
  epoll_event ev{};
  ev.events = EPOLLIN;
  ev.data.fd = fd;
  epoll_ctl(epoll_fd, EPOLL_CTL_ADD, fd, &ev);
}

}  // namespace

void catch_end_signals() {
  console::catch_end_signals({SIGINT, SIGTERM, SIGHUP}, console::SignalCalls::kRestarted);
}

GuardedBackend::GuardedBackend(console::Backend& inner) : inner_(inner) {
  epoll_fd_ = epoll_create1(EPOLL_CLOEXEC);
  watch(epoll_fd_, console::end_signal_fd());
  watch(epoll_fd_, inner_.input_fd());
}

GuardedBackend::~GuardedBackend() {
  if (epoll_fd_ >= 0) close(epoll_fd_);
}

bool GuardedBackend::key_waiting() {
  if (const int sig = console::take_end_signal(); sig != 0) {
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
