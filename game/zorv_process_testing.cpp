/*
 * Runs a program as a child process with its stdin and stdout on pipes, so a test can type keys
 * and watch the screen output. Output is collected only while a waiting call runs, and it
 * accumulates in one buffer that the searches use. Whichever call reaps the child sets ended_,
 * which keeps the others from waiting on or killing that pid again.
 */
#include "game/zorv_process_testing.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#ifndef ZORV_BINARY
// execve does no PATH search and runs after the chdir, so a relative path is resolved inside dir.
#define ZORV_BINARY "zorv"
#endif

ZorvProcess::ZorvProcess(const std::string& dir, const std::vector<std::string>& args) {
  int in[2], out[2];
  // dup2 clears close-on-exec on its copies, so the child keeps just 0 and 1. Were in[1]
  // inherited, it would never see end of file on its stdin.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) std::abort();
  std::vector<std::string> argv_text = {ZORV_BINARY};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers reach into argv_text, which must not change before the execve.
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  // The environment is made before the fork: the child only calls what is safe there.
  std::vector<std::string> env_text = {"ASAN_OPTIONS=detect_leaks=0"};
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) env_text.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    setsid();
    dup2(in[0], 0);
    dup2(out[1], 1);
    int null_fd = open("/dev/null", O_WRONLY);
    if (null_fd >= 0) dup2(null_fd, 2);
    if (chdir(dir.c_str()) != 0) _exit(127);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  to_zorv_ = in[1];
  from_zorv_ = out[0];
}

ZorvProcess::~ZorvProcess() {
  if (!ended_ && pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close(to_zorv_);
  close(from_zorv_);
}

void ZorvProcess::send(const std::string& keys) {
  size_t done = 0;
  while (done < keys.size()) {
    ssize_t n = write(to_zorv_, keys.data() + done, keys.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

void ZorvProcess::read_available(int timeout_ms) {
  pollfd p{from_zorv_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0) return;
  char buf[65536];
  ssize_t n = read(from_zorv_, buf, sizeof buf);
  if (n > 0) output_.append(buf, static_cast<size_t>(n));
}

bool ZorvProcess::wait_for(const std::string& text, int seconds) {
  // Only output arriving after this call counts: with 500 bytes already held, a match must start
  // at offset 500 or later.
  const size_t from = output_.size();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (output_.find(text, from) == std::string::npos) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    const size_t before = output_.size();
    read_available(50);
    // The child is reaped only after a pass that read nothing; the extra read then catches output
    // written just before it exited.
    if (output_.size() == before && waitpid(pid_, &status_, WNOHANG) == pid_) {
      ended_ = true;
      read_available(0);
      return output_.find(text, from) != std::string::npos;
    }
  }
  return true;
}

bool ZorvProcess::answer_ansi() {
  if (!wait_for("\x1b[6n")) return false;
  send("\x1b[24;80R");
  return wait_for("ZORV");
}

void ZorvProcess::signal(int sig) { kill(pid_, sig); }

bool ZorvProcess::ended() {
  if (!ended_ && waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
  return ended_;
}

int ZorvProcess::wait_exit(int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!ended_) {
    // Draining on each pass keeps the child from blocking on a full pipe and never exiting.
    read_available(0);
    if (waitpid(pid_, &status_, WNOHANG) == pid_) {
      ended_ = true;
      break;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status_, 0);
      ended_ = true;
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  read_available(0);
  // Exit code 3 gives 3; death by a signal gives -1, as a timeout does.
  return WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}
