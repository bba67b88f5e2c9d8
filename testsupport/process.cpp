#include "testsupport/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "testsupport/command_line.h"

namespace {

// The environment of the child, made before the fork: the child only calls what is safe
// there.
std::vector<std::string> child_environment() {
  std::vector<std::string> env = {"ASAN_OPTIONS=detect_leaks=0"};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.emplace_back(*e);
  return env;
}

int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

}  // namespace

ChildProcess::ChildProcess(const std::string& dir, const std::vector<std::string>& argv,
                           const std::vector<std::pair<int, int>>& fds) {
  std::vector<std::string> rest(argv.begin() + 1, argv.end());
  CommandLine line(rest, argv.at(0));
  std::vector<std::string> env_text = child_environment();
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_ = fork();
  if (pid_ != 0) return;
  setsid();
  const int null_fd = open("/dev/null", O_RDWR);
  // Move the test's descriptors out of the way first, so a mapping never overwrites one
  // that a later mapping still needs.
  std::vector<std::pair<int, int>> moved;
  for (auto [child, parent] : fds) moved.emplace_back(child, fcntl(parent, F_DUPFD_CLOEXEC, 100));
  for (int fd : {0, 1, 2}) dup2(null_fd, fd);
  for (auto [child, parent] : moved) dup2(parent, child);
  if (chdir(dir.c_str()) != 0) _exit(127);
  execve(line.argv()[0], line.argv(), envp.data());
  _exit(127);
}

ChildProcess::~ChildProcess() {
  if (!ended() && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool ChildProcess::ended() {
  if (!ended_ && pid_ > 0 && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
  return ended_;
}

int ChildProcess::wait(int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!ended()) {
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
      ended_ = true;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return exit_code(status_);
}

void ChildProcess::signal(int sig) { kill(pid_, sig); }

namespace {

// One read of what is there within `timeout_ms`: false when the other side has closed.
bool read_some(int fd, std::string& got, int timeout_ms) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return true;
  char buf[65536];
  const ssize_t n = ::read(fd, buf, sizeof buf);
  if (n <= 0) return false;
  got.append(buf, static_cast<size_t>(n));
  return true;
}

int ms_left(std::chrono::steady_clock::time_point deadline) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count());
}

}  // namespace

bool read_until(int fd, std::string& got, const std::string& needle, int seconds, size_t from) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  // Only what arrived since the last look is searched (with room for a needle that
  // straddles two reads), so a megabyte read in small pieces is searched about once.
  size_t look_from = from;
  while (got.find(needle, look_from) == std::string::npos) {
    look_from =
        std::max(from, got.size() >= needle.size() ? got.size() - needle.size() + 1 : size_t{0});
    const int left = ms_left(deadline);
    if (left <= 0 || !read_some(fd, got, left))
      return got.find(needle, look_from) != std::string::npos;
  }
  return true;
}

void read_for(int fd, std::string& got, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (int left; (left = ms_left(deadline)) > 0;)
    if (!read_some(fd, got, left)) return;
}

void send_all(int fd, const std::string& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n <= 0) return;
    at += static_cast<size_t>(n);
  }
}
