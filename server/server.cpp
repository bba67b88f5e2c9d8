/*
 * Takes callers from the listening sockets, logs them in on threads of their own, and gives a
 * caller's socket to a door process on a free node. The main loop in run() waits for connections
 * and signals; serve() has the caller logged in and hand_over() starts his door. When a door's
 * process ends, SIGCHLD brings the main loop to reap(), which frees the node. The nodes, the
 * counts per address and the set of sockets still logging in are shared by these threads and used
 * under mutex_. open() has to succeed before run().
 */
#include "server/server.h"

#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "server/door_start.h"
#include "server/node_files.h"
#include "server/telnet_caller_line.h"

namespace {

sigset_t handled_signals() {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGCHLD);
  sigaddset(&s, SIGTERM);
  sigaddset(&s, SIGINT);
  return s;
}

// With MSG_NOSIGNAL a caller who has already gone gives an error, ignored here, and not a SIGPIPE
// that would end the server.
void send_text(int fd, const std::string& text) {
  ::send(fd, text.data(), text.size(), MSG_NOSIGNAL);
}

}  // namespace

Server::Server(const ServerSettings& settings, ServerLog& log, LoginDesk& desk)
    : settings_(settings), log_(log), desk_(desk), nodes_(settings.players) {}

Server::~Server() {
  for (const Listener& l : listeners_) close(l.fd);
  if (signal_fd_ >= 0) close(signal_fd_);
}

bool Server::open(std::string& err) {
  // Blocked in every thread (they inherit the mask) and read from the signal descriptor in
  // the main loop only; each door gets a fresh mask.
  sigset_t signals = handled_signals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // Non-blocking, so the loops that read it dry end when no signal is left.
  signal_fd_ = signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
  if (signal_fd_ < 0) {
    err = std::string("signalfd: ") + std::strerror(errno);
    return false;
  }
  if (settings_.telnet_port != 0 && !open_listeners(ListenerKind::kTelnet, settings_.listen,
                                                    settings_.telnet_port, listeners_, err))
    return false;
  if (listeners_.empty()) {
    err = "nothing to listen on (--telnet 0)";
    return false;
  }
  return true;
}

int Server::run() {
  for (const Listener& l : listeners_)
    log_.line("listening for telnet callers on " + l.where + ", " +
              std::to_string(settings_.players) + " nodes");
  for (;;) {
    // The signal descriptor is entry 0, so entry i belongs to listeners_[i - 1].
    std::vector<pollfd> fds{{signal_fd_, POLLIN, 0}};
    for (const Listener& l : listeners_) fds.push_back({l.fd, POLLIN, 0});
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      log_.line(std::string("poll: ") + std::strerror(errno));
      return 1;
    }
    if (fds[0].revents & POLLIN) {
      signalfd_siginfo info;
      bool stop_now = false;
      while (read(signal_fd_, &info, sizeof info) == sizeof info)
        if (info.ssi_signo == SIGTERM || info.ssi_signo == SIGINT) stop_now = true;
      reap();
      if (stop_now) {
        stop();
        return 0;
      }
    }
    for (size_t i = 1; i < fds.size(); ++i)
      if (fds[i].revents & POLLIN) accept_from(listeners_[i - 1]);
  }
}

void Server::accept_from(const Listener& listener) {
  // Close-on-exec, so a door started meanwhile for another caller does not inherit this socket and
  // keep it open.
  int fd = accept4(listener.fd, nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return;  // gone before it was taken, or out of descriptors for a moment
  std::string address = peer_address(fd);
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // Counted first and taken back if over: with a limit of 2 the third connection makes 3, is
    // refused and leaves 2. An accepted one keeps its count through login and play, until serve()
    // or reap() drops it.
    if (++per_address_[address] <= settings_.per_address) {
      logging_in_.insert(fd);
      ++threads_;
      log_.line("connection from " + address);
      std::thread(&Server::serve, this, fd, address).detach();
      return;
    }
    --per_address_[address];
  }
  log_.line("refused " + address + ": " + std::to_string(settings_.per_address) +
            " connections from it already");
  send_text(fd, "Too many connections from your address right now. Please try again later.\r\n");
  close(fd);
}

void Server::serve(int fd, const std::string& address) {
  bool handed = false;
  {
    TelnetCallerLine line(fd);
    if (std::optional<LoginDesk::Caller> caller = desk_.log_in(line, address))
      handed = hand_over(fd, address, *caller, line);
  }
  std::lock_guard<std::mutex> hold(mutex_);
  // Erased before the close and under the same lock: the number may be reused at once, and stop()
  // must not shut down another caller's socket by it.
  logging_in_.erase(fd);
  if (!handed) {
    --per_address_[address];
    log_.line("connection from " + address + " closed");
  }
  // The door has its own copy of the socket: this one is only the server's.
  close(fd);
  if (--threads_ == 0) threads_done_.notify_all();
}

bool Server::hand_over(int fd, const std::string& address, const LoginDesk::Caller& caller,
                       CallerLine& line) {
  std::string err;
  int node = 0;
  {
    // Held until the door's pid is in the table. A door that ends at once is then still found,
    // because reap() waits for this lock before it looks the pid up.
    std::lock_guard<std::mutex> hold(mutex_);
    if (stopping_) return false;
    node = nodes_.claim(caller.name, address);
    if (node != 0) {
      NodeCaller nc{node, settings_.players, caller.name, caller.number, caller.accessible};
      std::string door_cfg;
      pid_t pid = -1;
      if (write_node_files(settings_.game_dir, nc, door_cfg, err))
        pid = start_door(settings_.zorv, settings_.game_dir, door_cfg, fd,
                         node_dir(settings_.game_dir, node) + "door-errors.log", err);
      if (pid > 0) {
        nodes_.started(node, pid);
        // From now on the socket is the door's: a stop no longer shuts it down.
        logging_in_.erase(fd);
        log_.line("node " + std::to_string(node) + ": " + caller.name + " from " + address +
                  " started (process " + std::to_string(pid) + ")");
        return true;
      }
      nodes_.release(node);
    }
  }
  // Told outside the lock, so a slow caller does not hold up the others.
  if (node == 0) {
    log_.line("game full: " + caller.name + " from " + address + " turned away");
    line.send("\r\nThe game is full: " + std::to_string(settings_.players) +
              " callers are playing right now. Please come back later.\r\n");
  } else {
    log_.line("node " + std::to_string(node) + ": the door did not start: " + err);
    line.send("\r\nThe game could not be started. Please tell the sysop.\r\n");
  }
  return false;
}

void Server::log_end(int node, const NodeTable::Node& was, int status) {
  std::string how = WIFEXITED(status) ? "exit code " + std::to_string(WEXITSTATUS(status))
                                      : "signal " + std::to_string(WTERMSIG(status));
  log_.line("node " + std::to_string(node) + ": " + was.account + " from " + was.address +
            " ended (" + how + ")");
}

void Server::reap() {
  int status = 0;
  pid_t pid;
  // Several ended doors can share one SIGCHLD, so this takes every child that has ended; WNOHANG
  // stops it when the rest are still running.
  while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (auto ended = nodes_.ended(pid)) {
      --per_address_[ended->second.address];
      log_end(ended->first, ended->second, status);
    }
  }
}

void Server::stop() {
  log_.line("stopping: hanging up every node");
  for (const Listener& l : listeners_) close(l.fd);
  listeners_.clear();
  std::vector<pid_t> pids;
  {
    std::lock_guard<std::mutex> hold(mutex_);
    // Set under the lock that hand_over() holds while it starts a door: a door is either in `pids`
    // below or is never started.
    stopping_ = true;
    // Wakes the threads waiting for a caller's input, without closing descriptors they still use.
    for (int fd : logging_in_) shutdown(fd, SHUT_RDWR);
    pids = nodes_.pids();
  }
  for (pid_t pid : pids) kill(pid, SIGHUP);

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(settings_.stop_seconds);
  auto nodes_left = [this] {
    std::lock_guard<std::mutex> hold(mutex_);
    return nodes_.held();
  };
  while (nodes_left() > 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd p{signal_fd_, POLLIN, 0};
    // Waits at most 100 ms at a time, so the deadline is noticed even if no door ends.
    poll(&p, 1, 100);
    signalfd_siginfo info;
    // The signals are thrown away: reap() asks waitpid itself, and a further SIGTERM changes
    // nothing now.
    while (read(signal_fd_, &info, sizeof info) == sizeof info) {
    }
    reap();
  }
  {
    std::lock_guard<std::mutex> hold(mutex_);
    pids = nodes_.pids();
  }
  for (pid_t pid : pids) {
    log_.line("process " + std::to_string(pid) + " did not end after its hang-up: killed");
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    std::lock_guard<std::mutex> hold(mutex_);
    if (auto ended = nodes_.ended(pid)) log_end(ended->first, ended->second, status);
  }
  // The callers still logging in have had their sockets shut down: their threads end now.
  std::unique_lock<std::mutex> hold(mutex_);
  // The threads are detached and use this Server, so it waits for the last of them, but 10 s at
  // most.
  threads_done_.wait_for(hold, std::chrono::seconds(10), [this] { return threads_ == 0; });
  log_.line("stopped");
}
